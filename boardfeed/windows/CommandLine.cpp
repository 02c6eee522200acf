/*
 * Turns the program's arguments into one CommandLine value that says what to do and with which
 * settings. The options are declared and parsed first, and the parse may already end the reading.
 * The board name is checked next, because every later outcome carries it; then --status and
 * --show-packet each return early, and what is left is a normal run with its stream and interval.
 * Mistakes found on the way leave through exitWith.
 */
#include "boardfeed/windows/CommandLine.h"

#include "boardfeed/core/Module1.h"
#include "boardfeed/core/board/BoardName.h"
#include "boardfeed/core/packet/PacketLayout.h"
#include "platform/qt/ProgramCommandLine.h"
#include "platform/qt/QtText.h"

#include <cmath>

namespace boardfeed {

using platform::toQt;

namespace {

// Copies an ending over field by field; board and options keep their defaults, since an exit uses
// neither.
CommandLine exitWith(const platform::CommandLineEnd& end)
{
    CommandLine read;
    read.outcome = CommandLine::Outcome::Exit;
    read.exitCode = end.exitCode;
    read.text = end.text;
    read.textIsError = end.isError;
    return read;
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments)
{
    platform::ProgramCommandLine line(QStringLiteral("Boardfeed"), QStringLiteral(BOARDFEED_VERSION),
                                      QStringLiteral("Runs the activity query on a timer, writes the open problems "
                                                     "into the flat file of the current stream and encodes it into "
                                                     "the packet file the wall board reads."),
                                      QStringLiteral("[options]"));
    const QCommandLineOption start(QStringLiteral("start"),
                                   QStringLiteral("Starts a run once the window is loaded, as Start does. When the "
                                                  "database cannot be opened or the stream has no flat file, tries "
                                                  "again at every tick. When another Boardfeed feeds the packet file "
                                                  "already, exits with status 1."));
    // The last argument, the value's name, is what makes an option take a value; the options
    // declared without one are plain switches.
    const QCommandLineOption stream(QStringLiteral("stream"),
                                    QStringLiteral("Selects stream <N> (1 to 20) instead of stream 1."),
                                    QStringLiteral("N"));
    const QCommandLineOption interval(
        QStringLiteral("interval"),
        QStringLiteral("Sets the refresh interval to <SECONDS>, 0.5 to 60 (the interval slider's range), instead "
                       "of 30."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption singleShot(QStringLiteral("single-shot"),
                                        QStringLiteral("Selects the start mode Single Shot."));
    const QCommandLineOption severityTwo(QStringLiteral("sev2"), QStringLiteral("Ticks Display Sev2."));
    // FILE is a positional argument and not this option's value, so it is read from
    // positionalArguments below. The path in the help comes from the same constant as the default
    // used there, which keeps the two in step.
    const QCommandLineOption showPacket(
        QStringLiteral("show-packet"),
        QStringLiteral("Prints the packets of the packet file [FILE] (%1 when none is named), one line each: its "
                       "number, its text in double quotes, its checksum, and ok or the fault. Bytes a terminal cannot "
                       "show are written as \\xHH. Exits with 0 when every packet is sound, 1 when one is not or the "
                       "file cannot be read. Needs no display.")
            .arg(QLatin1String(packet::kPacketFilePath)));
    const QCommandLineOption board(
        QStringLiteral("board"),
        QStringLiteral("Feeds the board <NAME> (1 to 32 letters, digits, - and _) with files of its own: the "
                       "settings file Boardfeed-NAME.conf, the log boardfeed-NAME.log, the health file "
                       "boardfeed-NAME.prom and the drives folder $XDG_DATA_HOME/wallboard/boards/NAME/drives "
                       "(unless WALLBOARD_DRIVES is set), so that one user runs one Boardfeed per board."),
        QStringLiteral("NAME"));
    const QCommandLineOption status(
        QStringLiteral("status"),
        QStringLiteral("Lists every board of this user from their health files (the board without a name as "
                       "default), or the board of --board: its state (fresh, stale or stopped), its last good "
                       "refresh and the age of it, its rows and the reason of its last failure. Exits with 0 when "
                       "every board listed is fresh, 1 when one is stale or stopped. Needs no display."));
    line.addFile(QStringLiteral("Settings"),
                 QStringLiteral("~/.config/wallboard/Boardfeed.conf (the database, the editor, the run)"));
    line.addFile(QStringLiteral("Log"), QStringLiteral("$XDG_STATE_HOME/wallboard/boardfeed.log, by default "
                                                       "~/.local/state/wallboard/boardfeed.log"));
    line.addFile(QStringLiteral("Health file"), QStringLiteral("boardfeed.prom beside the log"));
    line.addFile(QStringLiteral("Streams"), QStringLiteral("the roster file C:/Wall.ini, without a header line"));
    line.addFile(QStringLiteral("Packet file"), QStringLiteral("C:/Wall.pak, read by the wall board"));
    QCommandLineParser& parser = line.parser();
    // Has to come before the parse, which refuses options it does not know.
    parser.addOptions({start, stream, interval, singleShot, severityTwo, showPacket, board, status});

    if (const auto end = line.parse(arguments))
        return exitWith(*end);
    std::string boardName;
    // Asks whether the option was given, not whether its value is empty, so that an empty name is
    // put to nameMistake too instead of passing as no board.
    if (parser.isSet(board)) {
        boardName = platform::fromQt(parser.value(board));
        // Both texts are filled in by one call of arg, so a %2 inside the typed name is shown as
        // typed and not replaced by the mistake.
        if (const auto mistake = board::nameMistake(boardName))
            return exitWith(line.mistake(
                QStringLiteral("--board takes a board name, not '%1': %2.").arg(parser.value(board), toQt(*mistake))));
    }
    // The options that only a run can use, gathered so that --status and --show-packet refuse them
    // with one test: --status --sev2 is a mistake, --status --board NAME is not. A new run option
    // has to be added here as well, or those two would silently ignore it.
    const bool runOption = parser.isSet(start) || parser.isSet(stream) || parser.isSet(interval) ||
                           parser.isSet(singleShot) || parser.isSet(severityTwo);
    if (parser.isSet(status)) {
        if (runOption || parser.isSet(showPacket))
            return exitWith(line.mistake(QStringLiteral("--status takes no other option than --board.")));
        if (!parser.positionalArguments().isEmpty())
            return exitWith(
                line.mistake(QStringLiteral("Unexpected argument: '%1'.").arg(parser.positionalArguments().first())));
        CommandLine read;
        read.outcome = CommandLine::Outcome::Status;
        read.board = boardName;
        return read;
    }
    if (parser.isSet(showPacket)) {
        const QStringList files = parser.positionalArguments();
        // One file is allowed, so the second is the one named: a.pak b.pak complains of b.pak.
        if (files.size() > 1)
            return exitWith(line.mistake(QStringLiteral("Unexpected argument: '%1'.").arg(files.at(1))));
        if (runOption)
            return exitWith(line.mistake(QStringLiteral("--show-packet takes no other option than --board.")));
        CommandLine read;
        read.outcome = CommandLine::Outcome::ShowPacket;
        read.board = boardName;
        read.text = files.isEmpty() ? std::string(packet::kPacketFilePath) : platform::fromQt(files.first());
        return read;
    }
    // A run takes no positional argument, so start typed without its dashes is told as a mistake
    // instead of being ignored.
    if (!parser.positionalArguments().isEmpty())
        return exitWith(
            line.mistake(QStringLiteral("Unexpected argument: '%1'.").arg(parser.positionalArguments().first())));

    // The outcome stays at its default, Run. The stream and the interval are set only when given,
    // so the caller can tell an option left out from any value.
    CommandLine read;
    read.board = boardName;
    read.options.start = parser.isSet(start);
    read.options.singleShot = parser.isSet(singleShot);
    read.options.severityTwo = parser.isSet(severityTwo);
    if (parser.isSet(stream)) {
        const QString value = parser.value(stream);
        bool isNumber = false;
        // Text such as 3x clears isNumber, and so does a number too large for an int.
        const int number = value.toInt(&isNumber);
        // The typed value goes into the message last, so a percent sign and digit in it are not
        // taken for a place to fill.
        if (!isNumber || number < 1 || number > Module1::kMaxStreams)
            return exitWith(line.mistake(QStringLiteral("--stream takes a stream number from 1 to %1, not '%2'.")
                                             .arg(Module1::kMaxStreams)
                                             .arg(value)));
        // The cast is sound only after the range check: 65537 would come out as 1 in 16 bits.
        read.options.stream = static_cast<int16_t>(number);
    }
    if (parser.isSet(interval)) {
        const QString value = parser.value(interval);
        bool isNumber = false;
        const double milliseconds = value.toDouble(&isNumber) * 1000;
        // Written so that a value that is not a number (nan) fails it too.
        if (!isNumber || !(milliseconds >= CommandLineOptions::kShortestIntervalMs &&
                           milliseconds <= CommandLineOptions::kLongestIntervalMs))
            return exitWith(line.mistake(
                QStringLiteral("--interval takes a number of seconds from 0.5 to 60, not '%1'.").arg(value)));
        // Rounds to the nearest instead of cutting off: 1.9999 seconds become 2000, not 1999. Both
        // limits are whole numbers, so rounding cannot leave the range.
        read.options.intervalMs = static_cast<int>(std::lround(milliseconds));
    }
    return read;
}

} // namespace boardfeed
