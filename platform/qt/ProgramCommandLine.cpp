/*
 * Turns a request for help or version, or a mistake on the command line, into a text with an exit
 * code. The constructor registers the shared options; a caller adds its own options and files
 * before parse(), since the help is built there from what is registered by then. parse() prints
 * nothing and ends nothing: it returns the end for the caller to carry out.
 */
#include "ProgramCommandLine.h"

#include <utility>

namespace platform {

namespace {

// The toolkit's own options, taken by the application object itself: kept out of the help.
void acceptToolkitOptions(QCommandLineParser& parser)
{
    // These options take a value and those in the second loop take none. In the wrong group,
    // "-style fusion" would leave "fusion" behind as a positional argument.
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry",
          "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace

ProgramCommandLine::ProgramCommandLine(QString program, QString version, const QString& description,
                                       const QString& usage)
    : program_(std::move(program)), version_(std::move(version)), usage_(usage),
      help_({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows these options and ends.")),
      versionOption_({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Shows the version and ends."))
{
    // "-style" is one option, not five letters.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.setApplicationDescription(description);
    // Options of our own: the toolkit's would add a --help-all for options the program leaves alone.
    parser_.addOption(help_);
    parser_.addOption(versionOption_);
    acceptToolkitOptions(parser_);
    addFile(
        QStringLiteral("Drives folder"),
        QStringLiteral("drive X: is the folder x under $WALLBOARD_DRIVES, by default ~/.local/share/wallboard/drives "
                       "(so C:/Wall.ini is ~/.local/share/wallboard/drives/c/Wall.ini)"));
}

void ProgramCommandLine::addFile(const QString& what, const QString& where)
{
    // Both texts go in through one arg() call, so a "%2" inside the first is not taken for a
    // placeholder.
    files_ << QStringLiteral("  %1: %2").arg(what, where);
}

std::optional<CommandLineEnd> ProgramCommandLine::parse(const QStringList& arguments)
{
    // Unlike process(), parse() reports a failure without printing or exiting. The result is acted
    // on last, so "--help --bogus" still shows the help with exit code 0.
    const bool understood = parser_.parse(arguments);
    if (parser_.isSet(help_)) {
        // Before there is an application object the parser knows no program name.
        QString text = parser_.helpText();
        // Replaces everything before the first newline, which itself stays, with our own usage
        // line.
        text.replace(0, text.indexOf(QLatin1Char('\n')), QStringLiteral("Usage: %1 %2").arg(program_, usage_));
        text += QStringLiteral("\nFiles:\n") + files_.join(QLatin1Char('\n')) + QLatin1Char('\n');
        return CommandLineEnd{0, text.toStdString(), false};
    }
    if (parser_.isSet(versionOption_))
        return CommandLineEnd{0, QStringLiteral("%1 %2\n").arg(program_, version_).toStdString(), false};
    if (!understood)
        return mistake(parser_.errorText());
    return std::nullopt;
}

CommandLineEnd ProgramCommandLine::mistake(const QString& what) const
{
    // For a program "wall" and the mistake "no roster", the text is "wall: no roster" and then
    // "Try 'wall --help' for more information."
    return {kWrongArguments,
            QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program_, what).toStdString(), true};
}

QStringList argumentsOf(int argc, char** argv)
{
    // Built from argv directly because QCoreApplication::arguments() needs an application object.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace platform
