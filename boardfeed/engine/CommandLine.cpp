/*
 * Turns the program's arguments into either a set of run options or an early exit with its text
 * and exit code. readCommandLine declares the options, parses, and then checks in a fixed order:
 * help, version, parse errors, stray arguments, the stream's range. Nothing is printed and the
 * process is not ended here; the caller gets the outcome in a CommandLine.
 */
#include "CommandLine.h"

#include "boardfeed/core/Module1.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace boardfeed {

namespace {

CommandLine exitWith(int exitCode, const QString& text, bool isError)
{
    CommandLine read;
    read.outcome = CommandLine::Outcome::Exit;
    read.exitCode = exitCode;
    read.text = text.toStdString();
    read.textIsError = isError;
    return read;
}

CommandLine mistake(const QString& text)
{
    return exitWith(kWrongArguments, text + QStringLiteral("\nTry 'Boardfeed --help' for the options.\n"), true);
}

// The toolkit's own options ("-platform offscreen", "-style fusion"), which the application object
// takes for itself: accepted here and left to it, kept out of the help.
void acceptToolkitOptions(QCommandLineParser& parser)
{
    // These take a value, and the parser has to know it: otherwise "offscreen" in "-platform
    // offscreen" would count as a positional argument and be refused in readCommandLine.
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry",
          "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // Plain switches without a value; a word after one of them is left as an argument of its own.
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs the activity query on a timer, writes the open problems into "
                                                    "the flat file of the current stream and encodes it into the "
                                                    "packet file the wall board reads."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows these options and ends."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and ends."));
    const QCommandLineOption start(QStringLiteral("start"),
                                   QStringLiteral("Starts a run once the window is loaded, as Start does. When the "
                                                  "database cannot be opened, tries again at every tick."));
    const QCommandLineOption stream(QStringLiteral("stream"),
                                    QStringLiteral("Selects stream <N> (1 to 20) instead of stream 1."),
                                    QStringLiteral("N"));
    const QCommandLineOption singleShot(QStringLiteral("single-shot"),
                                        QStringLiteral("Selects the start mode Single Shot."));
    const QCommandLineOption severityTwo(QStringLiteral("sev2"), QStringLiteral("Ticks Display Sev2."));
    parser.addOptions({help, version, start, stream, singleShot, severityTwo});
    // Without this Qt reads "-platform" as the short options p, l, a and so on; as a long option
    // it matches the names added next.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    acceptToolkitOptions(parser);

    // Help and version win over any mistake beside them.
    const bool understood = parser.parse(arguments);
    // parse() only reports a mistake, unlike process(), which would end the program itself; so
    // both switches can be looked at before its result. With help and version together, help is
    // shown.
    if (parser.isSet(help)) {
        // The line is read before any application object exists: the parser knows no program name.
        QString text = parser.helpText();
        // Replaces the text before the first line break, which is the parser's own usage line, and
        // leaves the option list as it is.
        text.replace(0, text.indexOf(QLatin1Char('\n')), QStringLiteral("Usage: Boardfeed [options]"));
        return exitWith(0, text, false);
    }
    if (parser.isSet(version))
        return exitWith(0, QStringLiteral("Boardfeed " BOARDFEED_VERSION "\n"), false);
    if (!understood)
        return mistake(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return mistake(QStringLiteral("Unexpected argument: '%1'.").arg(parser.positionalArguments().first()));

    CommandLine read;
    read.options.start = parser.isSet(start);
    read.options.singleShot = parser.isSet(singleShot);
    read.options.severityTwo = parser.isSet(severityTwo);
    if (parser.isSet(stream)) {
        const QString value = parser.value(stream);
        bool isNumber = false;
        const int number = value.toInt(&isNumber);
        // Only a whole number in range passes: "7" is taken, while "0", "-3" and "two" are
        // refused. The value goes into the message last, so a "%1" typed by the user stays as
        // typed.
        if (!isNumber || number < 1 || number > Module1::kMaxStreams)
            return mistake(QStringLiteral("--stream takes a stream number from 1 to %1, not '%2'.")
                               .arg(Module1::kMaxStreams)
                               .arg(value));
        read.options.stream = static_cast<int16_t>(number);
    }
    return read;
}

} // namespace boardfeed
