// The roster file as bytes: what WriteRoster writes and how ReadRoster takes it apart.
#include "roster/RosterClass.h"

#include "CaseNames.h"
#include "RosterTestSupport.h"

#include <gtest/gtest.h>

namespace {

using rostertest::bytesOf;
using rostertest::putBytes;

// Spelled out as bytes so that the expected file does not depend on the code that writes line
// ends.
const std::string kPlainExample = "\x3B\x4F\x6E\x65\x0D\x0D\x0A"
                                  "\x61\x2E\x74\x78\x74\x0D\x0D\x0A"
                                  "\x3B\x54\x77\x6F\x0D\x0D\x0A"
                                  "\x62\x2E\x74\x78\x74\x0D\x0D\x0A";
const std::string kHeader =
    "\x3B\x49\x6E\x69\x20\x46\x69\x6C\x65\x20\x3D\x63\x3A\x5C\x6D\x79\x2E\x69\x6E\x69\x0D\x0D\x0A";

// The three entries cover the description cases at once: "One" lacks the mark and gets it, ";Two"
// has it and stays, and the wholly empty third entry is left out of the file.
void writeExample(RosterVariant variant, const std::string& name)
{
    RosterClass roster(variant);
    roster.SetRosterName(name);
    roster.LoadIniTextArray("a.txt", "One", 1);
    roster.LoadIniTextArray("b.txt", ";Two", 2);
    roster.LoadIniTextArray("", "", 3);
    roster.WriteRoster();
}

struct Entry {
    std::string text;
    std::string description;
};

// Uses a fresh object, so what comes back can only stem from the file. The loop runs to the number
// of texts, which may be larger than the number of descriptions.
std::vector<Entry> readBack(RosterVariant variant, const std::string& name)
{
    RosterClass roster(variant);
    roster.SetRosterName(name);
    roster.ReadRoster();
    std::vector<Entry> entries;
    for (int16_t n = 1; n <= roster.GetNrLinesLoaded(); ++n) {
        Entry entry{roster.GetIniText(n), "<none>"};
        // GetIniDescription throws when the descriptions end before entry n. The placeholder then
        // stays and the loop goes on with the next text.
        try {
            entry.description = roster.GetIniDescription(n);
        } catch (const platform::PlatformError&) {
        }
        entries.push_back(entry);
    }
    return entries;
}

// Needed for EXPECT_EQ on vectors of Entry. It stands in the same namespace as Entry so that the
// vector comparison finds it.
bool operator==(const Entry& a, const Entry& b) { return a.text == b.text && a.description == b.description; }

// The sizes follow from the lines, each with three bytes of line end: 7 for ";One" and 8 for
// "a.txt" make 15, twice that is 30. The header ";Ini File =c:\my.ini" has 20 characters and so
// takes 23 bytes.
TEST(RosterFormat, TheWorkedExampleIsWrittenByteForByteInBothVariants)
{
    writeExample(RosterVariant::Plain, "C:/plain.ini");
    EXPECT_EQ(bytesOf("plain.ini"), kPlainExample);
    EXPECT_EQ(kPlainExample.size(), 30u);

    writeExample(RosterVariant::Headed, "c:\\my.ini");
    EXPECT_EQ(bytesOf("my.ini"), kHeader + kPlainExample);
    EXPECT_EQ(kHeader.size(), 23u);
}

TEST(RosterFormat, EachVariantReadsItsOwnAndTheOtherVariantsFile)
{
    writeExample(RosterVariant::Plain, "C:/plain.ini");
    writeExample(RosterVariant::Headed, "c:\\my.ini");
    const std::vector<Entry> both{{"a.txt", ";One"}, {"b.txt", ";Two"}};
    EXPECT_EQ(readBack(RosterVariant::Plain, "C:/plain.ini"), both);
    EXPECT_EQ(readBack(RosterVariant::Headed, "c:\\my.ini"), both);
    // The Headed reader takes ";One" as its header. The next marked line, ";Two", becomes
    // description 1, and none is left for b.txt. Marked and unmarked lines are counted separately,
    // so the descriptions slip by one against the texts.
    EXPECT_EQ(readBack(RosterVariant::Headed, "C:/plain.ini"),
              (std::vector<Entry>{{"a.txt", ";Two"}, {"b.txt", "<none>"}}));
    // Here the slip goes the other way: the header counts as description 1, ";One" moves to b.txt,
    // and ";Two" is a third description without a text.
    EXPECT_EQ(readBack(RosterVariant::Plain, "c:\\my.ini"),
              (std::vector<Entry>{{"a.txt", ";Ini File =c:\\my.ini"}, {"b.txt", ";One"}}));
}

// The header is kept as description 0 and does not count as an entry, so a file with nothing else
// has zero entries.
TEST(RosterFormat, TheHeadedReaderKeepsTheFirstLineAsHeader)
{
    putBytes("header-only.ini", ";Ini File =x\r\r\n");
    RosterClass roster(RosterVariant::Headed);
    roster.SetRosterName("C:/header-only.ini");
    roster.ReadRoster();
    EXPECT_EQ(roster.GetNrLinesLoaded(), 0);
    EXPECT_EQ(roster.GetIniDescription(0), ";Ini File =x");
}

struct DescriptionCase {
    std::string given;
    std::string written;
};

// The quotes keep an empty description visible in a failure message.
void PrintTo(const DescriptionCase& c, std::ostream* out) { *out << '"' << c.given << '"'; }

class DescriptionRule : public ::testing::TestWithParam<DescriptionCase> {};

// The length is tested as well as the mark: a lone ";" becomes ";;", while ";;" and ";x" stay as
// they are. A mark further inside, as in "path;x", does not count.
TEST_P(DescriptionRule, GetsAMarkInFrontWhenShorterThanTwoOrUnmarked)
{
    RosterClass roster(RosterVariant::Plain);
    roster.SetRosterName("C:/description.ini");
    roster.LoadIniTextArray("tt", GetParam().given, 1);
    roster.WriteRoster();
    EXPECT_EQ(bytesOf("description.ini"), GetParam().written + "\r\r\ntt\r\r\n");
}

// GoogleTest needs unique names made of letters, digits and underscores, which descriptions such
// as ";" cannot supply, so the index is passed along too.
INSTANTIATE_TEST_SUITE_P(Descriptions, DescriptionRule,
                         ::testing::Values(DescriptionCase{"", ";"}, DescriptionCase{";", ";;"},
                                           DescriptionCase{";;", ";;"}, DescriptionCase{"x", ";x"},
                                           DescriptionCase{";x", ";x"}, DescriptionCase{"path;x", ";path;x"}),
                         [](const auto& info) { return testsupport::caseName(info.index, info.param.given); });

// Entry 1 holds one space and entry 2 one mark, a single character each with text and description
// together. Neither reaches the file, and entry 3 comes back as entry 1.
TEST(RosterFormat, EntriesOfAtMostOneCharacterAreLeftOutAndTheRestMoveUp)
{
    RosterClass roster(RosterVariant::Plain);
    roster.SetRosterName("C:/short.ini");
    roster.LoadIniTextArray(" ", "", 1);
    roster.LoadIniTextArray("", ";", 2);
    roster.LoadIniTextArray("c.txt", "Three", 3);
    roster.WriteRoster();
    EXPECT_EQ(bytesOf("short.ini"), ";Three\r\r\nc.txt\r\r\n");
    EXPECT_EQ(readBack(RosterVariant::Plain, "C:/short.ini"), (std::vector<Entry>{{"c.txt", ";Three"}}));
}

// The description alone is long enough to keep entry 1, so an empty line is written for its text.
// Reading skips empty lines, which leaves b.txt as the first text beside the first description,
// ";First". Writing and reading back is therefore not lossless for empty texts.
TEST(RosterFormat, AnEmptyTextIsWrittenAsAnEmptyLineAndShiftsThePairs)
{
    RosterClass roster(RosterVariant::Plain);
    roster.SetRosterName("C:/shift.ini");
    roster.LoadIniTextArray("", "First", 1);
    roster.LoadIniTextArray("b.txt", "Second", 2);
    roster.WriteRoster();
    EXPECT_EQ(bytesOf("shift.ini"), ";First\r\r\n\r\r\n;Second\r\r\nb.txt\r\r\n");
    EXPECT_EQ(readBack(RosterVariant::Plain, "C:/shift.ini"), (std::vector<Entry>{{"b.txt", ";First"}}));
}

// A line ends at a carriage return when read, so one stored text comes back as two. The single
// description stays with the first of them.
TEST(RosterFormat, ACarriageReturnInsideATextSplitsItOnReading)
{
    RosterClass roster(RosterVariant::Plain);
    roster.SetRosterName("C:/cr.ini");
    roster.LoadIniTextArray("left\rright", "Desc", 1);
    roster.WriteRoster();
    EXPECT_EQ(readBack(RosterVariant::Plain, "C:/cr.ini"),
              (std::vector<Entry>{{"left", ";Desc"}, {"right", "<none>"}}));
}

TEST(RosterFormat, EightBitAndNulBytesPassUnchanged)
{
    // The length is given because the literal contains a NUL. Without it the string would end
    // after three bytes and the test would miss the case it is for.
    const std::string text = std::string("\xE9t\xE9\0x", 5);
    RosterClass roster(RosterVariant::Plain);
    roster.SetRosterName("C:/bytes.ini");
    roster.LoadIniTextArray(text, ";\xFF\xFE", 1);
    roster.WriteRoster();
    EXPECT_EQ(readBack(RosterVariant::Plain, "C:/bytes.ini"), (std::vector<Entry>{{text, ";\xFF\xFE"}}));
}

// The read must replace the five empty entries of a fresh object by none, and the Headed reader
// must cope without a header line.
TEST(RosterFormat, AnEmptyFileHasNoEntriesInEitherVariant)
{
    putBytes("empty.ini", "");
    EXPECT_TRUE(readBack(RosterVariant::Plain, "C:/empty.ini").empty());
    EXPECT_TRUE(readBack(RosterVariant::Headed, "C:/empty.ini").empty());
}

} // namespace
