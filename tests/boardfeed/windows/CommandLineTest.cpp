// The command line of Boardfeed, read without a window: the options that set the window's
// controls and start a run, help and version, and the mistakes that end the program.
#include "boardfeed/windows/CommandLine.h"
#include "platform/qt/ProgramCommandLine.h"

#include "CaseNames.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <utility>

namespace {

using boardfeed::CommandLine;
using boardfeed::readCommandLine;

// The list is taken by value, so the program name can be put in front without changing the
// caller's list. The name has to be there because readCommandLine gets a whole command line whose
// first entry is the program, as in argv.
CommandLine read(QStringList arguments)
{
    arguments.prepend(QStringLiteral("Boardfeed"));
    return readCommandLine(arguments);
}

TEST(CommandLine, WithoutArgumentsTheWindowStartsAsAlways)
{
    const CommandLine line = read({});
    EXPECT_EQ(line.outcome, CommandLine::Outcome::Run);
    EXPECT_FALSE(line.options.start);
    // Stream and interval stay empty when they are not given, instead of holding a default, so
    // that the window can tell a value that was asked for from none.
    EXPECT_FALSE(line.options.stream.has_value());
    EXPECT_FALSE(line.options.intervalMs.has_value());
    EXPECT_FALSE(line.options.singleShot);
    EXPECT_FALSE(line.options.severityTwo);
}

TEST(CommandLine, TheOptionsSetWhatTheWindowsControlsSet)
{
    const CommandLine line = read({"--start", "--stream", "2", "--interval", "45", "--single-shot", "--sev2"});
    // The text of a refused command line is its message, so a failure here prints the reason, and
    // the checks on options that were not read are skipped.
    ASSERT_EQ(line.outcome, CommandLine::Outcome::Run) << line.text;
    EXPECT_TRUE(line.options.start);
    // An optional without a value compares unequal to a number, so a missing stream fails this
    // check instead of being read out of an empty optional.
    EXPECT_EQ(line.options.stream, 2);
    EXPECT_EQ(line.options.intervalMs, 45000);
    EXPECT_TRUE(line.options.singleShot);
    EXPECT_TRUE(line.options.severityTwo);
    // A value joined with "=" reads like one that follows as its own argument. 20 is the highest
    // stream taken; the table of mistakes has 21 refused.
    EXPECT_EQ(read({"--stream=20"}).options.stream, 20);
}

// Seconds, to the millisecond, within the interval slider's range and at its ends.
TEST(CommandLine, TheIntervalIsGivenInSecondsWithinTheSlidersRange)
{
    // 0.5 and 60 are the two ends that are still taken, with 0.4 and 61 refused in the table of
    // mistakes. 1.0004 seconds are 1000.4 milliseconds and come out as 1000.
    for (const auto& [seconds, milliseconds] : std::initializer_list<std::pair<const char*, int>>{
             {"0.5", 500}, {"60", 60000}, {"2.25", 2250}, {"1.0004", 1000}})
        EXPECT_EQ(read({"--interval", seconds}).options.intervalMs, milliseconds) << seconds;
}

TEST(CommandLine, TheToolkitsOwnOptionsAreLeftToIt)
{
    // The toolkit's options come in three shapes here: with the value as the next argument, with
    // it joined by "=", and without one. If "offscreen" were not passed over with its option, it
    // would be reported as an unexpected argument, as "now" is in the table of mistakes. "--start"
    // stands between them to show that reading goes on after a skipped option.
    const CommandLine line = read({"-platform", "offscreen", "--start", "-style=fusion", "-reverse"});
    ASSERT_EQ(line.outcome, CommandLine::Outcome::Run) << line.text;
    EXPECT_TRUE(line.options.start);
    EXPECT_EQ(read({"--help"}).text.find("platform"), std::string::npos) << "not offered in the help";
}

TEST(CommandLine, HelpAndVersionPrintAndEnd)
{
    // The outcome is Exit although "--start" is given too, so asking for help starts no run.
    const CommandLine help = read({"--help", "--start"});
    EXPECT_EQ(help.outcome, CommandLine::Outcome::Exit);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_FALSE(help.textIsError);
    // Searching backwards from position 0 can match at the very beginning alone, so this checks
    // how the text starts; a plain find would accept the usage line further down.
    EXPECT_EQ(help.text.rfind("Usage: Boardfeed [options]\n", 0), 0u) << help.text;
    for (const char* option :
         {"--start", "--stream <N>", "--interval <SECONDS>", "--single-shot", "--sev2", "--show-packet", "--version"})
        EXPECT_NE(help.text.find(option), std::string::npos) << option << " in\n" << help.text;

    // Alone, an unknown option ends with the code for wrong arguments. Beside "--help" the same
    // option gives 0, so the request for help has to be honoured before the mistake is reported.
    EXPECT_EQ(read({"--bogus", "--help"}).exitCode, 0) << "help wins over a mistake beside it";
    const CommandLine version = read({"--version"});
    EXPECT_EQ(version.outcome, CommandLine::Outcome::Exit);
    EXPECT_EQ(version.exitCode, 0);
    // The version is a string literal that the compiler joins to its neighbours, so the expected
    // text follows the build and needs no edit when the version changes.
    EXPECT_EQ(version.text, "Boardfeed " BOARDFEED_VERSION "\n");
}

TEST(CommandLine, ShowPacketNamesTheFileToShowThePacketFileWhenNoneIsGiven)
{
    const CommandLine standard = read({"--show-packet"});
    EXPECT_EQ(standard.outcome, CommandLine::Outcome::ShowPacket);
    // What the text holds depends on the outcome: here it is the path of the file to show, while
    // for Exit it is what gets printed.
    EXPECT_EQ(standard.text, "C:/Wall.pak");
    const CommandLine named = read({"--show-packet", "D:/other.pak"});
    EXPECT_EQ(named.outcome, CommandLine::Outcome::ShowPacket);
    EXPECT_EQ(named.text, "D:/other.pak");
}

// Each board's program names it; without --board the board without a name is fed.
TEST(CommandLine, TheBoardGoesWithARunTheStatusAndThePacketInspector)
{
    EXPECT_EQ(read({}).board, "");
    const CommandLine run = read({"--board", "lobby", "--start"});
    ASSERT_EQ(run.outcome, CommandLine::Outcome::Run) << run.text;
    EXPECT_EQ(run.board, "lobby");
    EXPECT_TRUE(run.options.start);
    const CommandLine status = read({"--status"});
    EXPECT_EQ(status.outcome, CommandLine::Outcome::Status);
    EXPECT_EQ(status.board, "");
    // A digit and an underscore are allowed in a board name; a slash, a space and dots are refused
    // in the table of mistakes.
    const CommandLine one = read({"--status", "--board=night_2"});
    EXPECT_EQ(one.outcome, CommandLine::Outcome::Status);
    EXPECT_EQ(one.board, "night_2");
    // The board may stand beside "--show-packet" and "--status", which refuse other options such
    // as "--start". It may also come before them, so the check cannot depend on the order.
    const CommandLine packets = read({"--board", "floor2", "--show-packet"});
    EXPECT_EQ(packets.outcome, CommandLine::Outcome::ShowPacket);
    EXPECT_EQ(packets.board, "floor2");
    EXPECT_EQ(packets.text, "C:/Wall.pak") << "the packet file of that board's drives";
    const CommandLine help = read({"--help"});
    for (const char* named : {"--board <NAME>", "--status", "Boardfeed-NAME.conf", "boardfeed.prom"})
        EXPECT_NE(help.text.find(named), std::string::npos) << named << " in\n" << help.text;
}

// One command line that must be refused. The message is a fragment to be found in the printed
// text, so the wording around it may change without breaking the table.
struct Mistake {
    QStringList arguments;
    std::string message;
};

// GoogleTest finds this function through the namespace of Mistake, so the two must stay in the
// same one. Without it a failing case would be printed as raw bytes instead of its arguments.
void PrintTo(const Mistake& mistake, std::ostream* out) { *out << mistake.arguments.join(' ').toStdString(); }

class CommandLineMistake : public ::testing::TestWithParam<Mistake> {};

TEST_P(CommandLineMistake, SaysWhatIsWrongAndEndsWithCodeTwo)
{
    const CommandLine line = read(GetParam().arguments);
    EXPECT_EQ(line.outcome, CommandLine::Outcome::Exit);
    EXPECT_EQ(line.exitCode, platform::kWrongArguments);
    EXPECT_TRUE(line.textIsError);
    EXPECT_NE(line.text.find(GetParam().message), std::string::npos) << line.text;
    // Whatever the mistake is, its message also points the user to the help.
    EXPECT_NE(line.text.find("--help"), std::string::npos) << line.text;
}

// The numeric cases sit just outside the ranges: 0 and 21 around 1 to 20, 0.4 and 61 around 0.5 to
// 60, and a name of 33 characters where 32 are allowed. "nan" needs its own case because it is
// neither below nor above a limit, so a check for being outside the range would let it pass. "-30"
// must be taken as the value of "--interval" and not as another option.
INSTANTIATE_TEST_SUITE_P(Table, CommandLineMistake,
                         ::testing::Values(Mistake{{"--begin"}, "Unknown option 'begin'"},
                                           Mistake{{"--stream"}, "Missing value after '--stream'"},
                                           Mistake{{"--stream", "0"}, "from 1 to 20, not '0'"},
                                           Mistake{{"--stream", "21"}, "from 1 to 20, not '21'"},
                                           Mistake{{"--stream", "two"}, "from 1 to 20, not 'two'"},
                                           Mistake{{"--interval"}, "Missing value after '--interval'"},
                                           Mistake{{"--interval", "0.4"}, "from 0.5 to 60, not '0.4'"},
                                           Mistake{{"--interval", "61"}, "from 0.5 to 60, not '61'"},
                                           Mistake{{"--interval", "-30"}, "from 0.5 to 60, not '-30'"},
                                           Mistake{{"--interval", "nan"}, "from 0.5 to 60, not 'nan'"},
                                           Mistake{{"--interval", "30s"}, "from 0.5 to 60, not '30s'"},
                                           Mistake{{"--show-packet", "--interval", "5"}, "takes no other option"},
                                           Mistake{{"--start", "now"}, "Unexpected argument: 'now'"},
                                           Mistake{{"--show-packet", "a.pak", "b.pak"}, "Unexpected argument: 'b.pak'"},
                                           Mistake{{"--show-packet", "--start"}, "takes no other option"},
                                           Mistake{{"--board"}, "Missing value after '--board'"},
                                           Mistake{{"--board", "a/b"}, "not 'a/b': a board name holds only"},
                                           Mistake{{"--board", ".."}, "not '..': a board name holds only"},
                                           Mistake{{"--board", "a b"}, "not 'a b': a board name holds only"},
                                           Mistake{{"--board", ""}, "not '': a board name has 1 to 32"},
                                           Mistake{{"--board", QString(33, 'x')}, "at most 32 characters"},
                                           Mistake{{"--status", "--start"}, "--status takes no other option"},
                                           Mistake{{"--status", "--show-packet"}, "--status takes no other option"},
                                           Mistake{{"--status", "lobby"}, "Unexpected argument: 'lobby'"},
                                           Mistake{{"--status", "--board", "x/y"}, "a board name holds only"}),
                         [](const auto& info) {
                             // GoogleTest wants test names that are unique and made of letters,
                             // digits and underscores. The arguments hold dashes, dots and spaces,
                             // so they are turned into a name together with the index of the case.
                             return testsupport::caseName(info.index, info.param.arguments.join(' ').toStdString());
                         });

} // namespace
