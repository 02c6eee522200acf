// RosterManager: edits roster files, the line-based files of numbered entries that the wall
// board programs share.
#include "Form1.h"

#include "platform/widgets/QtFileOpenDialog.h"
#include "platform/widgets/QtMessageBoxes.h"
#include "rostermanager/core/Module1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RosterManager"));

    // The real seams behind the logic: message boxes and the file dialog.
    platform::QtMessageBoxes boxes;
    platform::setMessageBoxes(&boxes);
    platform::QtFileOpenDialogs dialogs;
    platform::setFileOpenDialogs(&dialogs);

    rostermanager::Module1 module;
    rostermanager::Form1 editor(module);
    editor.show();
    return QApplication::exec();
}
