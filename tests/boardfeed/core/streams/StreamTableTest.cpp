// The stream table: loading it from and saving it to the roster file C:/Wall.ini.
#include "boardfeed/core/Module1.h"

#include "platform/core/PlatformError.h"

#include "CaseNames.h"
#include "FileHelpers.h"

#include <gtest/gtest.h>

namespace {

using testsupport::bytesOf;
using testsupport::putBytes;

// A roster file as the program writes it: each line ends in CR, then CR LF.
std::string rosterOf(int entries, const std::string& prefix = "")
{
    // For example, rosterOf(1, "old ") gives ";old stream 1\r\r\nC:/old feed1.txt\r\r\n": the
    // description line comes first, then the path it belongs to.
    std::string bytes;
    for (int n = 1; n <= entries; ++n)
        bytes += ";" + prefix + "stream " + std::to_string(n) + "\r\r\nC:/" + prefix + "feed" + std::to_string(n) +
                 ".txt\r\r\n";
    return bytes;
}

// Each test gets a fresh Module1, but the roster file lies on a drive that all tests share. It is
// therefore removed after each test, or the next one would load the entries of the last.
class StreamTable : public ::testing::Test {
protected:
    void TearDown() override { testsupport::removeOnDrive("Wall.ini"); }
    boardfeed::Module1 module;
};

TEST_F(StreamTable, FixedPathsReplaceWhateverWasThere)
{
    // A different path is set first, so that the check shows the load overwriting it and not just
    // a default that was already there. No roster is written here, so the load must also get
    // through without one.
    module.RosterPath = "C:/Other.ini";
    module.LoadStreamTable();
    EXPECT_EQ(module.RosterPath, "C:/Wall.ini");
    EXPECT_EQ(module.PacketPath, "C:/Wall.pak");
}

TEST_F(StreamTable, LoadsTheEntriesWithTheirDescriptionsAsStored)
{
    putBytes("Wall.ini", rosterOf(3));
    module.LoadStreamTable();
    // The entries count from 1, so stream n of the file lands at index n, and slot 0 stays empty
    // for both the path and the description.
    ASSERT_EQ(module.StreamCount, 3);
    EXPECT_EQ(module.StreamFile.at(2), "C:/feed2.txt");
    EXPECT_EQ(module.StreamDescription.at(2), ";stream 2");
    EXPECT_EQ(module.StreamFile.at(0), "");
    EXPECT_EQ(module.StreamDescription.at(0), "");
}

TEST_F(StreamTable, ARosterOfTwentyFiveEntriesLoadsTwenty)
{
    putBytes("Wall.ini", rosterOf(25));
    module.LoadStreamTable();
    // The first twenty entries of the file are the ones kept; entries 21 to 25 are dropped without
    // an error.
    EXPECT_EQ(module.StreamCount, 20);
    EXPECT_EQ(module.StreamFile.at(20), "C:/feed20.txt");
    EXPECT_EQ(module.StreamDescription.at(20), ";stream 20");
}

TEST_F(StreamTable, LoadingThreeAfterFiveKeepsEntriesFourAndFiveInMemoryAndSavesThree)
{
    // The "old " prefix makes the two rosters differ in each entry, so a slot shows which of the
    // two loads filled it last.
    putBytes("Wall.ini", rosterOf(5, "old "));
    module.LoadStreamTable();
    putBytes("Wall.ini", rosterOf(3));
    module.LoadStreamTable();

    // Only StreamCount tells how many slots are valid. A shorter load overwrites slots 1 to 3 and
    // leaves 4 and 5 with the texts of the earlier one, so code that walks the table must stop at
    // the count.
    EXPECT_EQ(module.StreamCount, 3);
    EXPECT_EQ(module.StreamFile.at(3), "C:/feed3.txt");
    EXPECT_EQ(module.StreamFile.at(4), "C:/old feed4.txt");
    EXPECT_EQ(module.StreamDescription.at(5), ";old stream 5");

    module.SaveStreamTable();
    // Saving goes by StreamCount, so the leftovers in slots 4 and 5 don't find their way back into
    // the file.
    EXPECT_EQ(bytesOf("Wall.ini"), rosterOf(3));
}

TEST_F(StreamTable, AMissingOrEmptyRosterGivesNoStreamsAndKeepsTheTable)
{
    putBytes("Wall.ini", rosterOf(2));
    module.LoadStreamTable();
    testsupport::removeOnDrive("Wall.ini");
    module.LoadStreamTable();
    EXPECT_EQ(module.StreamCount, 0);
    EXPECT_EQ(module.StreamFile.at(1), "C:/feed1.txt");

    putBytes("Wall.ini", "");
    module.LoadStreamTable();
    EXPECT_EQ(module.StreamCount, 0);
    EXPECT_EQ(module.StreamDescription.at(2), ";stream 2");
}

TEST_F(StreamTable, PathsWithoutDescriptionsStillLoadWithEmptyDescriptions)
{
    putBytes("Wall.ini", ";first\r\r\nC:/a.txt\r\r\nC:/b.txt\r\r\nC:/c.txt\r\r\n");
    // The old text in slot 3 shows that a path without a description clears the slot's
    // description. Without that, the third stream would be shown under a description belonging to
    // another file.
    module.StreamDescription.at(3) = ";left over";
    module.LoadStreamTable();
    ASSERT_EQ(module.StreamCount, 3);
    EXPECT_EQ(module.StreamDescription.at(1), ";first");
    EXPECT_EQ(module.StreamFile.at(2), "C:/b.txt");
    EXPECT_EQ(module.StreamDescription.at(2), "");
    EXPECT_EQ(module.StreamFile.at(3), "C:/c.txt");
    EXPECT_EQ(module.StreamDescription.at(3), "");
}

TEST_F(StreamTable, SavingWithNoStreamsWritesARosterWithoutEntries)
{
    // The file already has four entries and slot 1 holds a path, so an empty result proves both
    // that the old content is replaced and that the count of 0 decides, not what the slots hold.
    putBytes("Wall.ini", rosterOf(4));
    module.StreamFile.at(1) = "C:/not saved.txt";
    module.StreamCount = 0;
    module.SaveStreamTable();
    EXPECT_TRUE(testsupport::fileExists(testsupport::onDrive("Wall.ini")));
    EXPECT_EQ(bytesOf("Wall.ini"), "");
}

TEST_F(StreamTable, SavingMoreThanTwentyLowersTheCountAndRoundTrips)
{
    for (int16_t n = 1; n <= 20; ++n) {
        module.StreamFile.at(n) = "C:/feed" + std::to_string(n) + ".txt";
        module.StreamDescription.at(n) = ";stream " + std::to_string(n);
    }
    // One more than the limit of twenty: the save corrects the count in the module itself as well
    // as limiting what it writes.
    module.StreamCount = 21;
    module.SaveStreamTable();
    EXPECT_EQ(module.StreamCount, 20);
    EXPECT_EQ(bytesOf("Wall.ini"), rosterOf(20));

    // A second module has nothing in memory, so its entries can come only from the saved file.
    boardfeed::Module1 fresh;
    fresh.LoadStreamTable();
    EXPECT_EQ(fresh.StreamCount, 20);
    EXPECT_EQ(fresh.StreamFile.at(7), "C:/feed7.txt");
}

// A path that holds a control character names no file to write: it is refused with a message that
// names the stream and the roster file, while the roster file still reads as it always did.
struct StreamPathCase {
    std::string path;
    std::string refusal; // empty: the path is used
};

// GoogleTest prints a parameter through this function when a case fails. It is given no index, so
// a fixed 0 is passed.
void PrintTo(const StreamPathCase& c, std::ostream* out) { *out << testsupport::caseName(0, c.path); }

// StreamTable already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StreamPaths : public StreamTable, public ::testing::WithParamInterface<StreamPathCase> {};

TEST_P(StreamPaths, WithAControlCharacterAreRefusedForWriting)
{
    putBytes("Wall.ini", ";first\r\r\nC:/one.txt\r\r\n;second\r\r\n" + GetParam().path + "\r\r\n");
    module.LoadStreamTable();
    ASSERT_EQ(module.StreamCount, 2);
    // Loading keeps the path byte for byte, even with a lone line feed or a zero byte in it; the
    // refusal comes only with the check before writing.
    EXPECT_EQ(module.StreamFile.at(2), GetParam().path);
    // CheckFlatFilePath takes no arguments: the stream and its path have to be set in the module
    // before the call.
    module.StreamIndex = 2;
    module.FlatFileName = module.StreamFile.at(2);

    if (GetParam().refusal.empty()) {
        EXPECT_NO_THROW(module.CheckFlatFilePath());
        return;
    }
    try {
        module.CheckFlatFilePath();
        ADD_FAILURE() << "the path was not refused";
    } catch (const platform::PlatformError& failure) {
        EXPECT_EQ(failure.number(), platform::ErrorNumber::BadFileName);
        EXPECT_EQ(failure.description(), GetParam().refusal);
    }
}

// Positions in the message count from 1: in "C:/flat\nfile.txt" seven characters precede the line
// feed, so it is character 8. The path with the zero byte is given its length of 9, since a plain
// literal would end at that byte. Bytes 0x7F and 0xE9 are accepted.
INSTANTIATE_TEST_SUITE_P(
    Paths, StreamPaths,
    ::testing::Values(StreamPathCase{"C:/flat\nfile.txt", "The path of stream 2 in C:/Wall.ini holds the control "
                                                          "character 0x0A at character 8 and is not used"},
                      StreamPathCase{"C:/a\tb.txt",
                                     "The path of stream 2 in C:/Wall.ini holds the control character 0x09 at "
                                     "character 5 and is not used"},
                      StreamPathCase{std::string("C:/x\0.txt", 9), "The path of stream 2 in C:/Wall.ini holds the "
                                                                   "control character 0x00 at character 5 and is "
                                                                   "not used"},
                      StreamPathCase{"C:/x.txt\x1F", "The path of stream 2 in C:/Wall.ini holds the control "
                                                     "character 0x1F at character 9 and is not used"},
                      StreamPathCase{"C:/Open Problems (\xE9t\xE9) ~#!.txt", ""}, StreamPathCase{"C:/x\x7F.txt", ""}),
    [](const auto& info) {
        // GoogleTest needs a different name for each case, and "used" and "refused" both occur
        // more than once, so the index is passed along.
        return testsupport::caseName(info.index, info.param.refusal.empty() ? "used" : "refused");
    });

} // namespace
