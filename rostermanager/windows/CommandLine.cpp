#include "CommandLine.h"

#include "platform/qt/QtText.h"
#include "rostermanager/core/RosterEditor.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <utility>

namespace rostermanager {

namespace {

const QString kProgramName = QStringLiteral("RosterManager");
constexpr int kUsageError = 2;

CommandLineResult failure(const QString& what)
{
    CommandLineResult result;
    result.message =
        platform::fromQt(QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(kProgramName, what));
    result.exitCode = kUsageError;
    return result;
}

} // namespace

CommandLine::CommandLine(QString version) : version_(std::move(version)) {}

CommandLineResult CommandLine::parse(const QStringList& arguments) const
{
    QCommandLineParser parser;
    // "-style" is one unknown option, not five unknown letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Edits roster files: numbered entries, a file path and a "
                                                    "description each, that the wall board programs share."));
    // Own help and version options: Qt's add a --help-all for toolkit options this parser does
    // not take.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on command line options."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(
        QStringLiteral("roster-file"),
        QStringLiteral("The roster file to edit (default: %1).").arg(platform::toQt(kDefaultRosterPath)),
        QStringLiteral("[roster-file]"));

    if (!parser.parse(arguments))
        return failure(parser.errorText());
    CommandLineResult result;
    if (parser.isSet(help)) {
        // The parser's usage line names the program by the application object's path, or by a
        // placeholder before there is one: the program's name reads the same from everywhere.
        QString text = parser.helpText();
        text.replace(0, text.indexOf(QLatin1Char('\n')),
                     QStringLiteral("Usage: %1 [options] [roster-file]").arg(kProgramName));
        result.message = platform::fromQt(text);
        return result;
    }
    if (parser.isSet(version)) {
        result.message = platform::fromQt(QStringLiteral("%1 %2\n").arg(kProgramName, version_));
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return failure(QStringLiteral("only one roster file can be given, not %1.").arg(files.size()));
    if (!files.isEmpty() && files.front().isEmpty())
        return failure(QStringLiteral("the roster file name is empty."));
    result.runEditor = true;
    result.rosterPath = files.isEmpty() ? kDefaultRosterPath : platform::fromQt(files.front());
    return result;
}

} // namespace rostermanager
