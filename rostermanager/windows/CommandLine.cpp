/*
 * Decides from the arguments alone whether the editor opens or the program ends with a text and an
 * exit code. The positional argument and the help entries are declared first, because the parse
 * and its help text depend on them. After the parse the file names are checked here, and a result
 * that opens the editor is built only when no check has ended the call.
 */
#include "CommandLine.h"

#include "platform/qt/ProgramCommandLine.h"
#include "platform/qt/QtText.h"
#include "rostermanager/core/RosterEditor.h"

#include <utility>

namespace rostermanager {

namespace {

// Leaves runEditor at its default of false, which is how main knows to print the message and exit.
CommandLineResult ending(const platform::CommandLineEnd& end)
{
    CommandLineResult result;
    result.message = end.text;
    result.exitCode = end.exitCode;
    return result;
}

} // namespace

CommandLine::CommandLine(QString version) : version_(std::move(version)) {}

CommandLineResult CommandLine::parse(const QStringList& arguments) const
{
    platform::ProgramCommandLine line(QStringLiteral("RosterManager"), version_,
                                      QStringLiteral("Edits roster files: numbered entries, a file path and a "
                                                     "description each, that the wall board programs share."),
                                      QStringLiteral("[options] [roster-file]"));
    line.parser().addPositionalArgument(
        QStringLiteral("roster-file"),
        QStringLiteral("The roster file to edit (default: %1).").arg(platform::toQt(kDefaultRosterPath)),
        QStringLiteral("[roster-file]"));
    line.addFile(QStringLiteral("Roster file"),
                 QStringLiteral("%1 unless one is given, on the drives folder below; it begins with a header line, "
                                "which Boardfeed's C:/Wall.ini has not")
                     .arg(platform::toQt(kDefaultRosterPath)));

    if (const auto end = line.parse(arguments))
        return ending(*end);
    const QStringList files = line.parser().positionalArguments();
    if (files.size() > 1)
        return ending(line.mistake(QStringLiteral("only one roster file can be given, not %1.").arg(files.size())));
    // An argument typed as "" still counts as one file, so it is refused here; the default path
    // applies only when the list itself is empty.
    if (!files.isEmpty() && files.front().isEmpty())
        return ending(line.mistake(QStringLiteral("the roster file name is empty.")));
    CommandLineResult result;
    result.runEditor = true;
    result.rosterPath = files.isEmpty() ? kDefaultRosterPath : platform::fromQt(files.front());
    return result;
}

} // namespace rostermanager
