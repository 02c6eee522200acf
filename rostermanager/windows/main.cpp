// RosterManager: edits roster files, the line-based files of numbered entries that the wall
// board programs share.
#include "CommandLine.h"
#include "Form1.h"

#include "platform/qt/DisplayCheck.h"
#include "platform/qt/ProgramCommandLine.h"
#include "platform/qt/ProgramEndRequests.h"
#include "platform/widgets/ContrastStyle.h"
#include "platform/widgets/DesktopSeams.h"
#include "platform/widgets/ProgramIcon.h"
#include "rostermanager/core/Module1.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    const rostermanager::CommandLineResult commandLine =
        rostermanager::CommandLine(QStringLiteral(WALLBOARD_VERSION)).parse(platform::argumentsOf(argc, argv));
    if (!commandLine.runEditor) {
        std::fputs(commandLine.message.c_str(), commandLine.exitCode == 0 ? stdout : stderr);
        return commandLine.exitCode;
    }
    // Without a display the toolkit would abort with a list of plugins.
    if (!platform::hasDisplay(platform::argumentsOf(argc, argv))) {
        std::fputs("RosterManager: no display: set DISPLAY (or WAYLAND_DISPLAY) to the display to show the editor on\n",
                   stderr);
        return platform::kNoDisplayExitCode;
    }

    // Named before the application object: the windows' class (X) and application id (Wayland)
    // match the menu entry (StartupWMClass=).
    QApplication::setApplicationName(QStringLiteral("RosterManager"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.wallboard.RosterManager"));
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(WALLBOARD_VERSION));
    QApplication::setWindowIcon(platform::programIcon(QStringLiteral("org.wallboard.RosterManager")));
    platform::useContrastStyle();
    platform::endProgramOnRequest(application); // signals and the end of the session end it as Quit

    // The real seams behind the logic: message boxes and the file dialog.
    const platform::DesktopSeams desktop;

    rostermanager::Module1 module;
    rostermanager::Form1 editor(module, commandLine.rosterPath);
    editor.show();
    return QApplication::exec();
}
