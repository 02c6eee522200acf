// The sign packet encoder: the flat file of the current stream into the packet file C:/Wall.pak.
#include "PacketCases.h"

#include "CaseNames.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using packetcases::ChecksumCase;
using packetcases::recordOf;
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

class PacketEncoder : public packetcases::Conversion {};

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

class PacketChecksumCases : public PacketEncoder, public ::testing::WithParamInterface<ChecksumCase> {};

TEST_P(PacketChecksumCases, FoldsOnceAndAddsTheEndByte)
{
    const ChecksumCase& c = GetParam();
    EXPECT_EQ(module.PacketChecksum(c.line), c.foldedSum);
    EXPECT_EQ(convert(c.line + "\r\n"), recordOf(c.line, c.checksumText));
}

INSTANTIATE_TEST_SUITE_P(Sums, PacketChecksumCases, ::testing::ValuesIn(packetcases::checksumCases()),
                         [](const auto& info) { return testsupport::caseName(info.index, info.param.checksumText); });

TEST_F(PacketEncoder, AnEmptyTextSumsToZero) { EXPECT_EQ(module.PacketChecksum(""), 0); }

// The checksum text is the number text of the checksum: a blank before 0 and every value above it,
// a minus before a negative one, then the digits without leading zeros.
struct ChecksumTextCase {
    int16_t checksum;
    std::string text;
};

void PrintTo(const ChecksumTextCase& c, std::ostream* out) { *out << c.checksum; }

class ChecksumTexts : public PacketEncoder, public ::testing::WithParamInterface<ChecksumTextCase> {};

TEST_P(ChecksumTexts, AreTheNumberTextOfTheChecksum)
{
    module.AppendPacketHeader();
    module.Checksum = GetParam().checksum;
    module.AppendChecksum();
    module.Packet.endRecord();
    EXPECT_EQ(std::string(module.Packet.records()),
              std::string("\"\x00\x02\x00\x03\x42", 6) + GetParam().text + "\"\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Values, ChecksumTexts,
    ::testing::Values(ChecksumTextCase{0, " 0"}, ChecksumTextCase{9, " 9"}, ChecksumTextCase{10, " 10"},
                      ChecksumTextCase{99, " 99"}, ChecksumTextCase{100, " 100"}, ChecksumTextCase{9999, " 9999"},
                      ChecksumTextCase{10000, " 10000"}, ChecksumTextCase{32767, " 32767"}, ChecksumTextCase{-1, "-1"},
                      ChecksumTextCase{-10, "-10"}, ChecksumTextCase{-32768, "-32768"}),
    [](const auto& info) { return testsupport::caseName(info.index, std::to_string(info.param.checksum)); });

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

// Whether the conversion tells its caller that the packet file holds what the flat file gives.
struct ConversionOutcome {
    const char* what;
    const char* packetPath;
    const char* flatFile; // nullptr: no flat file
    bool replaced;
};

class ConversionOutcomes : public PacketEncoder, public ::testing::WithParamInterface<ConversionOutcome> {};

TEST_P(ConversionOutcomes, TellWhetherThePacketFileWasReplaced)
{
    module.PacketPath = GetParam().packetPath;
    if (GetParam().flatFile)
        putBytes("feed.txt", GetParam().flatFile);
    EXPECT_EQ(module.ConvertFlatFile(), GetParam().replaced);
}

const std::string kOverflowingFlatFile = "first\r\n" + std::string(129, '\xFF') + "\r\n";

INSTANTIATE_TEST_SUITE_P(Cases, ConversionOutcomes,
                         ::testing::Values(ConversionOutcome{"AWholeFlatFile", "C:/Wall.pak", "1;2;3\r\n", true},
                                           ConversionOutcome{"AMissingFlatFile", "C:/Wall.pak", nullptr, true},
                                           ConversionOutcome{"AnOverflowingLine", "C:/Wall.pak",
                                                             kOverflowingFlatFile.c_str(), true},
                                           ConversionOutcome{"APacketFileThatCannotBeCreated",
                                                             "C:/no such folder/Wall.pak", "1;2;3\r\n", false}),
                         [](const auto& info) { return std::string(info.param.what); });

// --- A large flat file against an encoder written straight from the rules ---

// The packet file of a flat file, the whole file at once, straight from the rules.
std::string referencePackets(const std::string& flatFile)
{
    std::string packets;
    for (const std::string& line : packetcases::keptLines(flatFile)) {
        long sum = 0;
        for (unsigned char code : line)
            sum += code;
        if (sum > 255)
            sum -= 255;
        packets += recordOf(line, " " + std::to_string(sum + 4));
    }
    return packets;
}

// FNV-1a, 64 bits: a digest of the packet file that does not depend on the standard library.
std::uint64_t digestOf(const std::string& bytes)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ULL;
    return hash;
}

TEST_F(PacketEncoder, ALargeFlatFileGivesTheSameBytesAsBefore)
{
    const std::string flatFile = packetcases::generatedFlatFile();
    const std::string expected = referencePackets(flatFile);
    // The digest of the packet file that the encoder wrote for this flat file when it still read
    // the whole file at once and wrote one record at a time.
    EXPECT_EQ(digestOf(expected), 0x5e918405677b7f0dULL);
    EXPECT_GT(expected.size(), 200000u);
    EXPECT_EQ(expected.find("without terminator"), std::string::npos); // the overflow ended it
    EXPECT_TRUE(convert(flatFile) == expected);                        // a byte dump of 200 kB would say nothing more
}

} // namespace
