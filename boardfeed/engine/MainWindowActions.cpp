/*
 * Carries out the main window's actions on the shared module_ state and gives back the texts to
 * show. Load fills the stream table and starts on stream 1, SelectStream moves the log and flat
 * file names to another stream together, and DisplayLog opens the log file name set by either of
 * them in a text editor.
 */
#include "MainWindowActions.h"

#include "SettingsFile.h"
#include "boardfeed/core/Module1.h"

#include "platform/core/DriveMapping.h"
#include "platform/core/PlatformError.h"
#include "platform/core/ProgramControl.h"
#include "platform/qt/QtText.h"

#include <QProcess>
#include <QSettings>
#include <QStringList>

namespace boardfeed {

LoadShown MainWindowActions::Load()
{
    std::string failure;
    try {
        module_.LoadStreamTable();
    } catch (const platform::PlatformError& error) {
        // A table that cannot be loaded does not stop the start: the count goes to 0, the message
        // travels back in the result, and the state below is still set.
        module_.StreamCount = 0;
        failure = platform::errorMessage(error);
    }
    module_.StreamIndex = 1;
    module_.Running = false;
    module_.CycleDone = false;
    module_.FlatFileName = module_.StreamFile.at(module_.StreamIndex);
    module_.LogFileName = module_.StreamFile.at(module_.StreamIndex);
    module_.StreamCaption = module_.FlatFileName;
    return {{"1", module_.StreamCaption}, failure};
}

StreamShown MainWindowActions::SelectStream(int16_t n)
{
    module_.StreamIndex = n;
    module_.LogFileName = module_.StreamFile.at(n);
    module_.FlatFileName = module_.StreamFile.at(n);
    return {std::to_string(n), module_.FlatFileName};
}

void MainWindowActions::DisplayLog() const
{
    EditorCommand command = textEditorCommand();
    // A stream without a path opens the editor on no file.
    if (!module_.LogFileName.empty())
        command.Arguments.push_back(platform::toNativePath(module_.LogFileName));
    platform::startProgram(command.Program, command.Arguments);
}

EditorCommand textEditorCommand()
{
#ifdef Q_OS_WIN
    return {"notepad", {}};
#else
    const auto settings = openSettings();
    // The user's own setting may carry options ("gedit --new-window"); it is split into words,
    // never handed to a shell.
    const QStringList words = QProcess::splitCommand(settings->value(QStringLiteral("Editor")).toString());
    if (words.isEmpty())
        return {"xdg-open", {}};
    // The first word is the program, the rest its arguments: "gedit --new-window" gives gedit with
    // one argument, and DisplayLog adds the file after it.
    EditorCommand command{platform::fromQt(words.first()), {}};
    for (qsizetype i = 1; i < words.size(); ++i)
        command.Arguments.push_back(platform::fromQt(words.at(i)));
    return command;
#endif
}

} // namespace boardfeed
