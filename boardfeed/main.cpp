// Boardfeed: runs the activity query on a timer, writes the open problems into the flat file of
// the current stream and encodes it into the packet file the wall board reads.
#include "Form1.h"
#include "Module1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Boardfeed"));

    boardfeed::Module1 module;
    boardfeed::Form1 form(module);
    form.Show();
    return QApplication::exec();
}
