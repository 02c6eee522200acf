// The sign packet encoder: the flat file of the current stream into the packet file C:/Wall.pak.
#include "boardfeed/core/Module1.h"

#include "platform/core/SequentialFiles.h"

#include "FileHelpers.h"

#include <gtest/gtest.h>

namespace {

using testsupport::bytesOf;
using testsupport::putBytes;

std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[c >> 4];
        text += digits[c & 0xF];
    }
    return text;
}

// The record of one line, built from the layout of a sign packet.
std::string recordOf(const std::string& line, const std::string& checksumText)
{
    return std::string("\x22\x00\x02\x00\x03\x42\x1B\x00\x02\x04", 10) + line + "\x04" + checksumText + "\x22\r\n";
}

class PacketEncoder : public ::testing::Test {
protected:
    void SetUp() override
    {
        module.SetFixedPaths();
        module.FlatFileName = "C:/feed.txt";
    }
    void TearDown() override
    {
        // Every file the conversion opened is closed again, on every path.
        EXPECT_EQ(platform::SequentialFiles::instance().freeFile(), 1);
        testsupport::removeOnDrive("feed.txt");
        testsupport::removeOnDrive("Wall.pak");
    }
    std::string convert(const std::string& flatFile)
    {
        putBytes("feed.txt", flatFile);
        module.ConvertFlatFile();
        return bytesOf("Wall.pak");
    }

    boardfeed::Module1 module;
};

TEST_F(PacketEncoder, TheWorkedExamplesByteForByte)
{
    EXPECT_EQ(
        hex(convert(" 1; 123456;3: 45:7\r\n")),
        "22 00 02 00 03 42 1B 00 02 04 20 31 3B 20 31 32 33 34 35 36 3B 33 3A 20 34 35 3A 37 04 20 36 34 38 22 0D 0A");
    EXPECT_EQ(hex(convert("1;2;3\r\n")), "22 00 02 00 03 42 1B 00 02 04 31 3B 32 3B 33 04 20 31 37 22 0D 0A");
    EXPECT_EQ(module.Checksum, 17);
}

TEST_F(PacketEncoder, OneRecordPerLineOfFourOrMoreCharactersInTheirOrder)
{
    EXPECT_EQ(convert("abc\r\nabcd\r\n\r\nxy\r\n1;2;3"), recordOf("abcd", " 143") + recordOf("1;2;3", " 17"));
}

TEST_F(PacketEncoder, AFileWithoutLongEnoughLinesGivesAnEmptyPacketFile)
{
    putBytes("Wall.pak", "old records");
    EXPECT_EQ(convert("abc\r\n12\r\n"), "");
    EXPECT_TRUE(testsupport::fileExists(testsupport::onDrive("Wall.pak")));
    EXPECT_EQ(convert(""), "");
}

TEST_F(PacketEncoder, ADoubleQuoteInsideALineStaysUnchanged)
{
    const std::string packet = convert("say \"hi\"\r\n");
    EXPECT_EQ(packet, recordOf("say \"hi\"", " 391"));
    EXPECT_EQ(packet.front(), '\x22');
    EXPECT_EQ(packet.substr(packet.size() - 3), "\x22\r\n");
}

struct ChecksumCase {
    std::string line;
    int16_t foldedSum;
    std::string checksumText;
};

void PrintTo(const ChecksumCase& c, std::ostream* out) { *out << "checksum" << c.checksumText; }

class PacketChecksumCases : public PacketEncoder, public ::testing::WithParamInterface<ChecksumCase> {};

TEST_P(PacketChecksumCases, FoldsOnceAndAddsTheEndByte)
{
    const ChecksumCase& c = GetParam();
    EXPECT_EQ(module.PacketChecksum(c.line), c.foldedSum);
    EXPECT_EQ(convert(c.line + "\r\n"), recordOf(c.line, c.checksumText));
}

INSTANTIATE_TEST_SUITE_P(
    Sums, PacketChecksumCases,
    ::testing::Values(ChecksumCase{std::string("\xFF\x00\x00\x00", 4), 255, " 259"}, // 255 stays
                      ChecksumCase{std::string("\xFF\x01\x00\x00", 4), 1, " 5"},     // 256 folds to 1
                      ChecksumCase{std::string(4, '\0'), 0, " 4"},                   // zero bytes are counted
                      ChecksumCase{std::string(" 1; 123456;3: 45:7"), 644, " 648"},  // 899 folds once only
                      ChecksumCase{std::string(128, '\xFF'), 32385, " 32389"}));     // the largest sum that fits

TEST_F(PacketEncoder, AnEmptyTextSumsToZero) { EXPECT_EQ(module.PacketChecksum(""), 0); }

TEST_F(PacketEncoder, AMissingFlatFileLeavesAnEmptyPacketFileAndTheNextConversionWorks)
{
    putBytes("Wall.pak", recordOf("earlier", " 1"));
    module.ConvertFlatFile();
    EXPECT_TRUE(testsupport::fileExists(testsupport::onDrive("Wall.pak")));
    EXPECT_EQ(bytesOf("Wall.pak"), "");

    EXPECT_EQ(convert("1;2;3\r\n"), recordOf("1;2;3", " 17"));
}

TEST_F(PacketEncoder, ALineThatOverflowsTheSumEndsTheConversionAtThatLine)
{
    const std::string overflowing(129, '\xFF');
    EXPECT_EQ(convert("first\r\nsecond\r\n" + overflowing + "\r\nfourth\r\n"),
              recordOf("first", " 301") + recordOf("second", " 385"));
    EXPECT_THROW(module.PacketChecksum(overflowing), platform::PlatformError);
}

TEST_F(PacketEncoder, APacketFileThatCannotBeCreatedEndsTheConversionQuietly)
{
    module.PacketPath = "C:/no such folder/Wall.pak";
    putBytes("feed.txt", "1;2;3\r\n");
    EXPECT_NO_THROW(module.ConvertFlatFile());
    EXPECT_FALSE(testsupport::fileExists(testsupport::onDrive("no such folder/Wall.pak")));
    EXPECT_EQ(bytesOf("feed.txt"), "1;2;3\r\n");
}

} // namespace
