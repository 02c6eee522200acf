/*
 * Checks that health file text is read back into a HealthRecord, sample by sample. The first tests
 * take a full file and one with loose spacing; the later ones feed damaged lines and an empty
 * text. A line that cannot be read whole is passed over without an error and without leaving a
 * trace in the record, and reading goes on with the next line.
 */
#include "boardfeed/core/board/HealthFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using boardfeed::HealthRecord;
using boardfeed::readHealthFile;

// A health file as the program writes it, with a reason that needs every escape.
const char* const kWritten = R"(# HELP boardfeed_running 1 while the program runs.
# TYPE boardfeed_running gauge
boardfeed_running{board="lobby",packet_file="/srv/boards/lobby/c/Wall.pak"} 1
boardfeed_stale{board="lobby",packet_file="/srv/boards/lobby/c/Wall.pak"} 1
boardfeed_rows{board="lobby",packet_file="/srv/boards/lobby/c/Wall.pak"} 240
boardfeed_last_success_timestamp_seconds{board="lobby",packet_file="/srv/boards/lobby/c/Wall.pak"} 1798700000.5
boardfeed_last_attempt_timestamp_seconds{board="lobby",packet_file="/srv/boards/lobby/c/Wall.pak"} 1.7987e9
boardfeed_last_refresh_duration_seconds{board="lobby",packet_file="/srv/boards/lobby/c/Wall.pak"} 0.125
boardfeed_state{board="lobby",packet_file="/srv/boards/lobby/c/Wall.pak",state="fresh"} 0
boardfeed_state{board="lobby",packet_file="/srv/boards/lobby/c/Wall.pak",state="stale"} 1
boardfeed_state{board="lobby",packet_file="/srv/boards/lobby/c/Wall.pak",state="stopped"} 0
boardfeed_last_failure_info{board="lobby",packet_file="/srv/boards/lobby/c/Wall.pak",reason="login \"wall\" failed:\nC:\\db gone"} 1
boardfeed_refresh_failures_total{board="lobby",packet_file="/srv/boards/lobby/c/Wall.pak"} 3
)";

TEST(HealthFile, ReadsEverySampleThatTheProgramWrites)
{
    const HealthRecord read = readHealthFile(kWritten);
    EXPECT_EQ(read.board, "lobby");
    EXPECT_EQ(read.packetFile, "/srv/boards/lobby/c/Wall.pak");
    EXPECT_EQ(read.running, true);
    EXPECT_EQ(read.stale, true);
    EXPECT_EQ(read.rows, 240);
    EXPECT_EQ(read.lastSuccess, 1798700000.5);
    EXPECT_EQ(read.lastAttempt, 1.7987e9);
    EXPECT_EQ(read.lastRefreshDuration, 0.125);
    EXPECT_EQ(read.state, "stale") << "the state is the sample whose value is 1";
    EXPECT_EQ(read.lastFailure, "login \"wall\" failed:\nC:\\db gone");
    EXPECT_EQ(read.failures, 3);
}

TEST(HealthFile, TakesCarriageReturnsBlanksAndATimeStamp)
{
    // Blanks around the braces and the equals sign, a comma after the last label and the CR before
    // each LF are all accepted. The value is the first number, 12; the long one behind it is the
    // time stamp and must not end up in rows.
    const HealthRecord read = readHealthFile("  boardfeed_rows { board = \"b\" , } 12 1798700000000\r\n"
                                             "boardfeed_running 0\r\n");
    EXPECT_EQ(read.rows, 12);
    EXPECT_EQ(read.board, "b");
    EXPECT_EQ(read.running, false);
}

// A file cut short, written by hand or by something else gives what it holds and no more.
TEST(HealthFile, PassesOverEveryLineThatIsNoSampleOfTheProgram)
{
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"boardfeed_rows{board=\"x\"} ", "no value"},
        {"boardfeed_rows{board=\"x\" 5", "labels not closed"},
        {"boardfeed_rows{board=\"x} 5", "quote not closed"},
        {"boardfeed_rows{board=\"a\\tb\"} 5", "an escape of another kind"},
        {"boardfeed_rows{board=\"x\\", "a backslash at the end"},
        {"boardfeed_rows{board} 5", "a label without a value"},
        {"boardfeed_rows{=\"x\"} 5", "a value without a label"},
        {"boardfeed_rows{board=\"x\" packet_file=\"y\"} 5", "labels without a comma"},
        {"boardfeed_rows five", "a value that is no number"},
        {"boardfeed_rows 5x", "a number with a tail"},
        {"boardfeed_rows NaN", "not a number"},
        {"boardfeed_rows +Inf", "infinite"},
        {"boardfeed_rows 1e999", "out of range"},
        {"9boardfeed_rows 5", "a name that starts with a digit"},
        {"{board=\"x\"} 5", "no name"},
        {"# boardfeed_rows 5", "a comment"},
        {"boardfeed_rows_other 5", "another name"},
        {"\xff\xfe\x01\x02", "bytes"},
    };
    for (const auto& c : cases) {
        const HealthRecord read = readHealthFile(c.text);
        EXPECT_FALSE(read.rows) << c.why;
        // The board label is checked as well as the value: in a line such as the first one the
        // labels are good and just the value is missing, and still nothing of it may be kept.
        EXPECT_EQ(read.board, "") << c.why;
    }
    // The length 16 carries the text past its zero byte to the last LF. Without it the string
    // would stop after "garbage" and run into the good line, giving "garbageboardfeed_rows 7", a
    // sample of another name.
    const HealthRecord read = readHealthFile(std::string("garbage\0\n{}}{\n\"\n", 16) + "boardfeed_rows 7");
    EXPECT_EQ(read.rows, 7) << "a good line after garbage counts";
}

TEST(HealthFile, AnEmptyFileSaysNothing)
{
    const HealthRecord read = readHealthFile("");
    // Nothing is filled in for an empty file: state and lastFailure stay without a value, which is
    // not the same as an empty text.
    EXPECT_FALSE(read.running);
    EXPECT_FALSE(read.state);
    EXPECT_FALSE(read.lastFailure);
}

} // namespace
