// The roster object: its arrays, its single steps and its limits.
#include "roster/RosterClass.h"

#include "platform/core/SequentialFiles.h"

#include "RosterTestSupport.h"
#include "Scripted.h"

#include "ErrorHelpers.h"

#include <gtest/gtest.h>

#include <functional>

#ifndef _WIN32
#include "SpecialFiles.h"
#endif

namespace {

using platform::ErrorNumber;
using platform::PlatformError;
using rostertest::bytesOf;
using rostertest::putBytes;

// Drives RosterClass through reads, writes and single steps on a test drive, where files are put
// down as raw bytes and the results compared byte for byte. The name given to SetRosterName
// decides which file the next open, read or write uses, while the entries stay in the object, so a
// test can read one file and write another. Failures arrive in two ways: some calls throw a
// PlatformError, others leave a code for ReturnErrorCode. The tests that look at file numbers need
// every other file to be closed.
std::string plainFileOf(int entries)
{
    std::string bytes;
    // Each entry is a description line and a text line, and both carry an extra CR before the CR
    // LF, as WriteRoster writes them. Entry 1 becomes ";d1\r\r\nt1\r\r\n", so the number in the
    // text equals the entry's index.
    for (int n = 1; n <= entries; ++n)
        bytes += ";d" + std::to_string(n) + "\r\r\nt" + std::to_string(n) + "\r\r\n";
    return bytes;
}

TEST(RosterObject, AFreshObjectHoldsFiveEmptyEntries)
{
    RosterClass roster(RosterVariant::Plain);
    EXPECT_EQ(roster.GetNrLinesLoaded(), 5);
    for (int16_t n = 1; n <= 5; ++n)
        EXPECT_EQ(roster.GetIniText(n), "");
    // Five is the last index held at the start, so 6 throws instead of giving an empty string, and
    // so does a negative index.
    EXPECT_EQ(testsupport::errorNumberOf([&] { roster.GetIniText(6); }), ErrorNumber::IndexOutOfRange);
    EXPECT_EQ(testsupport::errorNumberOf([&] { roster.GetIniDescription(-1); }), ErrorNumber::IndexOutOfRange);
}

// An index above the growth count resizes the arrays to exactly that index. Entry 1 does not
// exceed it, so the five starting entries stay; entry 2 does, which takes the arrays from 5 down
// to 2, and entry 3 takes them up to 3.
TEST(RosterObject, StoringEntriesOneTwoThreeResizesTheArraysOnTheWay)
{
    RosterClass roster(RosterVariant::Plain);
    roster.LoadIniTextArray("one", "1", 1);
    EXPECT_EQ(roster.GetNrLinesLoaded(), 5);
    roster.LoadIniTextArray("two", "2", 2);
    EXPECT_EQ(roster.GetNrLinesLoaded(), 2);
    roster.LoadIniTextArray("three", "3", 3);
    EXPECT_EQ(roster.GetNrLinesLoaded(), 3);
    // Entry 1 was stored before both resizes, so its value shows that a resize keeps the entries
    // that still fit.
    EXPECT_EQ(roster.GetIniText(1), "one");
    EXPECT_EQ(roster.GetIniDescription(3), "3");
    EXPECT_EQ(testsupport::errorNumberOf([&] { roster.LoadIniTextArray("x", "y", -1); }), ErrorNumber::IndexOutOfRange);
}

TEST(RosterObject, WritingAfterEntryOneAloneSkipsTheEmptyEntries)
{
    RosterClass roster(RosterVariant::Plain);
    roster.SetRosterName("C:/one.ini");
    roster.LoadIniTextArray("only.txt", "Only", 1);
    roster.WriteRoster();
    // Entries 2 to 5 exist but are empty and are left out. The description was stored without a
    // semicolon and gains one in the file.
    EXPECT_EQ(bytesOf("one.ini"), ";Only\r\r\nonly.txt\r\r\n");
}

TEST(RosterObject, ReadingAMissingFileGivesNoEntriesAndRecordsTheFailureSilently)
{
    testsupport::ScriptedMessageBoxes boxes;
    RosterClass roster(RosterVariant::Plain);
    roster.SetRosterName("C:/missing.ini");
    roster.ReadRoster();
    // The read replaces the five starting entries even when it fails, so the count drops from 5 to
    // 0.
    EXPECT_EQ(roster.GetNrLinesLoaded(), 0);
    EXPECT_EQ(roster.ReturnErrorCode(), static_cast<int16_t>(ErrorNumber::FileNotFound));
    EXPECT_NE(roster.ReturnErrortext(), "Sucessfull");
    EXPECT_TRUE(boxes.notices.empty());
    EXPECT_TRUE(boxes.questions.empty());
}

TEST(RosterObject, AnUnknownModeOpensNothingAndTheNextWriteFails)
{
    RosterClass roster(RosterVariant::Plain);
    roster.SetRosterName("C:/never.ini");
    // The mode is matched by case: "read" opens a file in a later test, "Read" does not.
    // OpenRoster records no error for it, so the failure first shows at the write that finds no
    // open file.
    roster.OpenRoster("Read");
    EXPECT_EQ(roster.ReturnErrorCode(), 0);
    roster.WriteIniLine("line");
    EXPECT_EQ(roster.ReturnErrorCode(), static_cast<int16_t>(ErrorNumber::FileNumberNotOpen));
    EXPECT_FALSE(testsupport::fileExists(rostertest::onDrive("never.ini")));
}

TEST(RosterObject, APlainReadKeepsAllEntriesButCountsAtMostTwentyForGrowth)
{
    putBytes("long.ini", plainFileOf(25));
    RosterClass plain(RosterVariant::Plain);
    plain.SetRosterName("C:/long.ini");
    plain.ReadRoster();
    EXPECT_EQ(plain.GetNrLinesLoaded(), 25);
    EXPECT_EQ(plain.GetIniText(25), "t25");
    // A Plain read leaves the growth count at 20 although 25 entries are held. Index 21 exceeds
    // 20, so the arrays are cut to 21 and entries 22 to 25 are lost.
    plain.LoadIniTextArray("new", "New", 21);
    EXPECT_EQ(plain.GetNrLinesLoaded(), 21);

    RosterClass headed(RosterVariant::Headed);
    headed.SetRosterName("C:/long.ini");
    headed.ReadRoster();
    // A Headed read counts all 25 texts, so index 21 is within the count and the store replaces
    // one entry without a resize.
    headed.LoadIniTextArray("new", "New", 21);
    EXPECT_EQ(headed.GetNrLinesLoaded(), 25);
    EXPECT_EQ(headed.GetIniText(21), "new");
}

// The entries read are the object's own: a file replaced afterwards, entries stored beside them
// and the next read of another file leave each entry as it was read or stored.
TEST(RosterObject, EntriesReadStayAsReadThroughStoresReplacementsAndTheNextRead)
{
    putBytes("long.ini", plainFileOf(25));
    RosterClass roster(RosterVariant::Plain);
    roster.SetRosterName("C:/long.ini");
    roster.ReadRoster();
    // Replacing the file after the read shows that the entries do not depend on its later
    // contents.
    putBytes("long.ini", plainFileOf(3));
    roster.LoadIniTextArray("stored", "Stored", 3);
    roster.LoadIniTextArray("new", "New", 21); // drops entries 22 to 25, keeps the others
    for (int16_t n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(roster.GetIniText(n), n == 3 ? "stored" : "t" + std::to_string(n));
        EXPECT_EQ(roster.GetIniDescription(n), n == 3 ? "Stored" : ";d" + std::to_string(n));
    }
    roster.SetRosterName("C:/rewritten.ini");
    roster.WriteRoster();
    // Descriptions read from a file already start with a semicolon and are written as they are, so
    // the two stored entries are the differences from the generated file.
    std::string expected = plainFileOf(21);
    const auto replace = [&expected](const std::string& from, const std::string& to) {
        // If the pattern is missing, find gives npos and replace throws out_of_range, so a wrong
        // pattern cannot pass unnoticed.
        expected.replace(expected.find(from), from.size(), to);
    };
    replace(";d3\r\r\nt3\r", ";Stored\r\r\nstored\r");
    replace(";d21\r\r\nt21\r", ";New\r\r\nnew\r");
    EXPECT_EQ(bytesOf("rewritten.ini"), expected);

    putBytes("other.ini", ";other\r\nfile\r\n");
    roster.SetRosterName("C:/other.ini");
    roster.ReadRoster();
    EXPECT_EQ(roster.GetNrLinesLoaded(), 1);
    EXPECT_EQ(roster.GetIniText(1), "file");
    EXPECT_EQ(roster.GetIniDescription(1), ";other");
}

// A Headed read takes the first line, ";d1", as the header. What remains is "t1", ";d2", "t2": two
// texts but one description, so ";d2" becomes description 1 and the two arrays differ in length.
TEST(RosterObject, AStoreBeyondTheShorterDescriptionArrayKeepsTheNewText)
{
    putBytes("two.ini", plainFileOf(2));
    RosterClass roster(RosterVariant::Headed);
    roster.SetRosterName("C:/two.ini");
    roster.ReadRoster();
    EXPECT_EQ(roster.GetNrLinesLoaded(), 2);
    EXPECT_EQ(roster.GetIniDescription(1), ";d2");
    EXPECT_EQ(testsupport::errorNumberOf([&] { roster.GetIniDescription(2); }), ErrorNumber::IndexOutOfRange);
    // The text is stored before the description. Index 2 fits the texts and not the descriptions,
    // so the call throws with the new text already in place.
    EXPECT_EQ(testsupport::errorNumberOf([&] { roster.LoadIniTextArray("x", "y", 2); }), ErrorNumber::IndexOutOfRange);
    EXPECT_EQ(roster.GetIniText(2), "x");
}

TEST(RosterObject, AMissingDescriptionIsWrittenAsEmpty)
{
    putBytes("two.ini", plainFileOf(2));
    RosterClass roster(RosterVariant::Headed);
    roster.SetRosterName("C:/two.ini");
    roster.ReadRoster();
    roster.SetRosterName("C:/rewritten.ini");
    roster.WriteRoster();
    // The header names the file being written, not the one that was read. Entry 2 has no
    // description, so its line is a lone semicolon, which keeps the lines in pairs.
    EXPECT_EQ(bytesOf("rewritten.ini"), ";Ini File =C:/rewritten.ini\r\r\n;d2\r\r\nt1\r\r\n;\r\r\nt2\r\r\n");
}

TEST(RosterObject, MoreThan32767EntriesAreTheOverflowErrorAndTheFileStays)
{
    putBytes("huge.ini", plainFileOf(32768));
    putBytes("kept.ini", "kept");

    RosterClass headed(RosterVariant::Headed);
    headed.SetRosterName("C:/huge.ini");
    // Counts are 16-bit, with 32767 as the highest value. The Headed read needs the count at once
    // and throws; the Plain read below succeeds and the overflow waits until the count is asked
    // for.
    EXPECT_EQ(testsupport::errorNumberOf([&] { headed.ReadRoster(); }), ErrorNumber::Overflow);

    RosterClass plain(RosterVariant::Plain);
    plain.SetRosterName("C:/huge.ini");
    plain.ReadRoster();
    EXPECT_EQ(testsupport::errorNumberOf([&] { plain.GetNrLinesLoaded(); }), ErrorNumber::Overflow);
    plain.SetRosterName("C:/kept.ini");
    // The write must work out the count before it touches the file, otherwise "kept.ini" would be
    // lost for a roster that cannot be written.
    EXPECT_EQ(testsupport::errorNumberOf([&] { plain.WriteRoster(); }), ErrorNumber::Overflow);
    EXPECT_EQ(bytesOf("kept.ini"), "kept");
}

// The count that overflows names the roster file and the line of the first entry too many (a
// line ends at each CR, so every written line counts as two).
TEST(RosterObject, TheOverflowOfTooManyEntriesNamesTheFileAndTheLine)
{
    putBytes("huge.ini", plainFileOf(32770));
    struct Step {
        const char* what;
        RosterVariant variant;
        std::function<void(RosterClass&)> run;
    };
    const Step steps[] = {
        {"the Headed read", RosterVariant::Headed, [](RosterClass& roster) { roster.ReadRoster(); }},
        {"the count after a Plain read", RosterVariant::Plain,
         [](RosterClass& roster) {
             roster.ReadRoster();
             roster.GetNrLinesLoaded();
         }},
        {"a write after a Plain read", RosterVariant::Plain,
         [](RosterClass& roster) {
             roster.ReadRoster();
             // The name changes after the read, yet the message must still name the file the
             // entries came from.
             roster.SetRosterName("C:/elsewhere.ini");
             roster.WriteRoster();
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        RosterClass roster(step.variant);
        roster.SetRosterName("C:/huge.ini");
        try {
            step.run(roster);
            ADD_FAILURE() << "no overflow";
        } catch (const platform::PlatformError& failure) {
            // An entry takes four counted lines, so 32767 entries fill 4 * 32767 = 131068 lines.
            // Entry 32768 has its description at 131069 and its text at 131071, the line reported.
            // The total in the message is the full 32770.
            EXPECT_EQ(platform::errorMessage(failure), "Error 201: Overflow: 32770 does not fit in a 16-bit number "
                                                       "(C:/huge.ini: entry 32768 at line 131071)");
        }
    }
    EXPECT_FALSE(testsupport::existsOnDrive("elsewhere.ini"));
}

TEST(RosterObject, SingleStepsOpenWriteAndCloseTwice)
{
    RosterClass roster(RosterVariant::Headed);
    roster.SetRosterName("C:/steps.ini");
    roster.OpenRoster("write");
    roster.WriteIniLine("abc");
    roster.CloseRoster();
    roster.CloseRoster();
    EXPECT_EQ(roster.ReturnErrorCode(), 0);
    // WriteIniLine ends a line with a plain CR LF and adds no header; the extra CR is seen in
    // files made by WriteRoster.
    EXPECT_EQ(bytesOf("steps.ini"), "abc\r\n");

    roster.OpenRoster("read");
    EXPECT_EQ(roster.ReadIniLine(), "abc");
    roster.CloseRoster();
    // Reading with no file open gives an empty string here and does not throw.
    EXPECT_EQ(roster.ReadIniLine(), "");
}

TEST(RosterObject, OpeningAgainClosesTheEarlierFileFirst)
{
    auto& files = platform::SequentialFiles::instance();
    RosterClass roster(RosterVariant::Plain);
    roster.SetRosterName("C:/again.ini");
    roster.OpenRoster("write");
    // File numbers are handed out from 1 upwards, so the one just opened is one below the next
    // free number.
    const int16_t first = files.freeFile() - 1;
    ASSERT_TRUE(files.isOpen(first));
    roster.WriteIniLine("first");
    roster.OpenRoster("write");
    // The earlier text is on disk, so the first file was closed, and the second open has not yet
    // emptied it.
    EXPECT_EQ(bytesOf("again.ini"), "first\r\n");
    roster.CloseRoster();
    // Number 1 is free again, so neither of the two opens left a file number in use.
    EXPECT_EQ(files.freeFile(), 1);
}

TEST(RosterObject, DestructionClosesAnOpenFile)
{
    auto& files = platform::SequentialFiles::instance();
    {
        // The inner block ends the object's life while its file is open; the checks after it see
        // what the destructor did.
        RosterClass roster(RosterVariant::Plain);
        roster.SetRosterName("C:/destroyed.ini");
        roster.OpenRoster("write");
        roster.WriteIniLine("written");
        EXPECT_TRUE(files.isOpen(1));
    }
    EXPECT_FALSE(files.isOpen(1));
    EXPECT_EQ(bytesOf("destroyed.ini"), "written\r\n");
}

#ifndef _WIN32
struct NodeRoster {
    RosterVariant variant;
    testsupport::NodeKind kind;
};

class RosterOverANode : public ::testing::TestWithParam<NodeRoster> {};

// A roster file that is a FIFO, a device or a socket stays that node: the write is refused before
// a byte, through the error routine and its box, with the reader's message.
TEST_P(RosterOverANode, IsRefusedThroughTheErrorBoxAndTheNodeStays)
{
    const std::string node = rostertest::onDrive("node.ini");
    const std::string made = testsupport::makeNode(GetParam().kind, node);
    // Making some nodes needs rights the test user may lack. That skips the case, while any other
    // reason fails it.
    if (testsupport::isRightsReason(made))
        GTEST_SKIP() << made;
    ASSERT_EQ(made, "");
    testsupport::ScriptedMessageBoxes boxes;
    boxes.answers = {platform::MessageBoxAnswer::Other};
    RosterClass roster(GetParam().variant);
    // Error mode is switched on so that the failure reaches the message box as well as the error
    // code.
    roster.SetErrorMode(true);
    roster.SetRosterName("C:/node.ini");
    roster.LoadIniTextArray("C:/feed.txt", ";feed", 1);
    roster.WriteRoster();

    const std::string said =
        std::string("Not a regular file: C:/node.ini (") + testsupport::nodeWords(GetParam().kind) + ")";
    EXPECT_EQ(roster.ReturnErrorCode(), 111);
    EXPECT_EQ(roster.ReturnErrortext(), said);
    ASSERT_FALSE(boxes.questions.empty());
    EXPECT_NE(boxes.questions.front().text.find("Error 111 " + said), std::string::npos)
        << boxes.questions.front().text;
    EXPECT_TRUE(testsupport::isNode(GetParam().kind, node));
    ::unlink(node.c_str());
}

INSTANTIATE_TEST_SUITE_P(Nodes, RosterOverANode,
                         ::testing::Values(NodeRoster{RosterVariant::Plain, testsupport::NodeKind::Fifo},
                                           NodeRoster{RosterVariant::Headed, testsupport::NodeKind::Fifo},
                                           NodeRoster{RosterVariant::Plain, testsupport::NodeKind::Device},
                                           NodeRoster{RosterVariant::Headed, testsupport::NodeKind::Socket}),
                         [](const auto& info) {
                             // The test framework needs unique names of letters and digits, so the
                             // variant and the node kind are joined without a separator.
                             return std::string(info.param.variant == RosterVariant::Plain ? "Plain" : "Headed") +
                                    testsupport::nodeName(info.param.kind);
                         });
#endif

} // namespace
