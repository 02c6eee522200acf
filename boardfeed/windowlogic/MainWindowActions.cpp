#include "boardfeed/windowlogic/MainWindowActions.h"

#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/settings/SettingsFile.h"

#include "platform/core/DriveMapping.h"
#include "platform/core/MessageBoxes.h"
#include "platform/core/PlatformError.h"
#include "platform/core/ProgramControl.h"
#include "platform/qt/QtText.h"

#include <QProcess>
#include <QSettings>
#include <QStringList>

#include <filesystem>

namespace boardfeed {

LoadShown MainWindowActions::Load()
{
    std::string failure;
    try {
        module_.LoadStreamTable();
    } catch (const platform::PlatformError& error) {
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

namespace {

std::string quotedWord(const std::string& word)
{
    return word.find_first_of(" \t") == std::string::npos ? word : '"' + word + '"';
}

// The command line as a user would type it again, a word with blanks in double quotes.
std::string commandLineOf(const EditorCommand& command)
{
    std::string line = quotedWord(command.Program);
    for (const std::string& word : command.Arguments)
        line += ' ' + quotedWord(word);
    return line;
}

// What the user reads when the editor does not show the flat file: the failure with the command
// as typed, the flat file's full path on a line of its own to copy, and where another editor is
// chosen.
std::string editorFailure(const std::string& failure, const std::string& flatFile)
{
    std::string message = failure + "\nThe flat file: " + flatFile;
#ifndef Q_OS_WIN
    message += "\nThe setting Editor in " + platform::fromQt(openSettings()->fileName()) + " chooses another.";
#endif
    return message;
}

} // namespace

void MainWindowActions::DisplayLog() const
{
    // Without a path the editor would start on no file, or tell its usage where no one sees it.
    if (module_.LogFileName.empty()) {
        platform::messageBoxes().showOk("Stream " + std::to_string(module_.StreamIndex) +
                                        " has no flat file: there is no log to display.");
        return;
    }
    EditorCommand command = textEditorCommand();
    // The path goes as an absolute one, so that a path that begins with "-" reaches the editor as a
    // file, never as an option.
    const std::string flatFile = std::filesystem::absolute(platform::toNativePath(module_.LogFileName)).string();
    command.Arguments.push_back(flatFile);
    try {
        // An editor that starts and then finds nothing to show the file with (xdg-open without a
        // desktop's editor) ends with an exit code: that is told too, once it has ended.
        const std::string typed = commandLineOf(command);
        platform::startProgram(command.Program, command.Arguments, [typed, flatFile](const std::string& why) {
            platform::messageBoxes().showOk(
                editorFailure("The text editor failed: " + typed + " " + why + ".", flatFile));
        });
    } catch (const platform::PlatformError& failure) {
        throw platform::PlatformError(failure.number(),
                                      editorFailure("The text editor could not be started: " + commandLineOf(command) +
                                                        " (" + failure.description() + ").",
                                                    flatFile));
    }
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
    EditorCommand command{platform::fromQt(words.first()), {}};
    for (qsizetype i = 1; i < words.size(); ++i)
        command.Arguments.push_back(platform::fromQt(words.at(i)));
    return command;
#endif
}

} // namespace boardfeed
