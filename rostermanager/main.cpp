// RosterManager: edits roster files, the line-based files of numbered entries that the wall
// board programs share.
#include "Form1.h"
#include "Module1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RosterManager"));

    rostermanager::Module1 module;
    rostermanager::Form1 editor(module);
    editor.Show();
    return QApplication::exec();
}
