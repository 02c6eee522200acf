// The sign packet encoder: the flat file of the current stream into the packet file C:/Wall.pak.
#include "PacketCases.h"

#include "CaseNames.h"
#include "Scripted.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#ifndef _WIN32
#include "SpecialFiles.h"
#endif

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
    boardfeed::PacketCursor packet = module.Packet.cursor();
    module.AppendPacketHeader(packet);
    module.AppendChecksum(packet, GetParam().checksum);
    packet.endRecord();
    module.Packet.keep(packet);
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

// --- Flat files that are not read, or not to the end: the packet file stays as it was ---

// A flat file that must not be read, or one above a limit, and the failure it gives.
struct RefusedFlatFile {
    const char* what;
    std::function<void(boardfeed::Module1&, const std::string& nativeFlatFile)> make;
    const char* failure;
};

void PrintTo(const RefusedFlatFile& c, std::ostream* out) { *out << c.what; }

class RefusedFlatFiles : public PacketEncoder, public ::testing::WithParamInterface<RefusedFlatFile> {
protected:
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove(testsupport::onDrive("feed.txt"), ignored);
        std::filesystem::remove(testsupport::onDrive("feed.txt-node"), ignored);
        PacketEncoder::TearDown();
    }
};

TEST_P(RefusedFlatFiles, FailWithTheirMessageAndKeepThePacketFileByteForByte)
{
    const std::string earlier = recordOf("earlier", " 1");
    putBytes("Wall.pak", earlier);
    GetParam().make(module, testsupport::onDrive("feed.txt"));
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_FALSE(module.ConvertFlatFile());
    EXPECT_EQ(module.ConversionFailure, GetParam().failure);
    EXPECT_EQ(bytesOf("Wall.pak"), earlier);

    // Once the flat file is a plain one again, the next conversion replaces the packet file.
    std::filesystem::remove(testsupport::onDrive("feed.txt"));
    module.ReadLimits = {};
    module.StopRequested = nullptr;
    EXPECT_EQ(convert("1;2;3\r\n"), recordOf("1;2;3", " 17"));
    EXPECT_EQ(module.ConversionFailure, "");
}

void linesOf(const std::string& native, const std::string& bytes) { testsupport::writeBytes(native, bytes); }

// The cases of every system, then those of a system with FIFOs, links to devices and sockets.
std::vector<RefusedFlatFile> refusedFlatFiles()
{
    std::vector<RefusedFlatFile> cases{
        RefusedFlatFile{"AFolder", [](auto&, const std::string& at) { testsupport::makeFolder(at); },
                        "Error 111: Not a regular file: C:/feed.txt (a folder)"},

        RefusedFlatFile{"AboveTheSizeLimit",
                        [](boardfeed::Module1& module, const std::string& at) {
                            module.ReadLimits.MaxFileBytes = 20;
                            linesOf(at, "1;2;3\r\n4;5;6\r\n7;8;9\r\n"); // 21 bytes
                        },
                        "Error 112: The file C:/feed.txt is larger than 20 bytes"},
        RefusedFlatFile{"ALineAboveTheLengthLimit",
                        [](boardfeed::Module1& module, const std::string& at) {
                            module.ReadLimits.MaxLineBytes = 10;
                            linesOf(at, "1;2;3\r\n12345678901\r\n1;2;3\r\n");
                        },
                        "Error 113: Line 2 of the file C:/feed.txt is longer than 10 bytes"},
        RefusedFlatFile{"ALineOfNulBytesWithoutEndOverChunks",
                        [](boardfeed::Module1& module, const std::string& at) {
                            module.ReadLimits.MaxLineBytes = 100000;
                            linesOf(at, "1;2;3\r\n" + std::string(300000, '\0'));
                        },
                        "Error 113: Line 2 of the file C:/feed.txt is longer than 100000 bytes"},
        RefusedFlatFile{"AStopAskedFor",
                        [](boardfeed::Module1& module, const std::string& at) {
                            module.StopRequested = [] { return true; };
                            linesOf(at, "1;2;3\r\n");
                        },
                        "Error 114: The reading of the file C:/feed.txt was stopped"}};
#ifndef _WIN32
    // The nodes are made in the test's own folder; the device is reached through a link.
    using testsupport::NodeKind;
    const auto node = [](NodeKind kind, bool throughALink) {
        return [kind, throughALink](auto&, const std::string& at) {
            const std::string node = throughALink ? at + "-node" : at;
            const std::string made = testsupport::makeNode(kind, node);
            if (testsupport::isRightsReason(made))
                GTEST_SKIP() << made;
            ASSERT_EQ(made, "");
            if (throughALink) {
                ASSERT_EQ(::symlink("feed.txt-node", at.c_str()), 0);
            }
        };
    };
    cases.insert(cases.end(), {RefusedFlatFile{"AFifo", node(NodeKind::Fifo, false),
                                               "Error 111: Not a regular file: C:/feed.txt (a FIFO)"},
                               RefusedFlatFile{"ADeviceThroughALink", node(NodeKind::Device, true),
                                               "Error 111: Not a regular file: C:/feed.txt (a device)"},
                               RefusedFlatFile{"ASocket", node(NodeKind::Socket, false),
                                               "Error 111: Not a regular file: C:/feed.txt (a socket)"}});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedFlatFiles, ::testing::ValuesIn(refusedFlatFiles()),
                         [](const auto& info) { return std::string(info.param.what); });

// A refresh's flat file waits beside its target for the conversion: both take their places once
// both are complete, or neither does, and a new flat file of another stream is given up.
class NewFlatFile : public PacketEncoder {
protected:
    void refresh(const std::string& line)
    {
        module.OpenFlatFile();
        module.PrintFlatLine(line);
        module.CloseFlatFileForConversion();
        ASSERT_EQ(module.FlatFileFailure, "");
    }
    static std::size_t entriesOnDrive()
    {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(testsupport::onDrive("")), {}));
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(testsupport::onDrive("Wall.pak"), ignored);
        PacketEncoder::TearDown();
    }
};

TEST_F(NewFlatFile, TakesItsPlaceWithItsPacketFileOnly)
{
    putBytes("feed.txt", "1;2;3\r\n");
    putBytes("Wall.pak", recordOf("1;2;3", " 17"));
    refresh("4;5;6");
    EXPECT_EQ(bytesOf("feed.txt"), "1;2;3\r\n") << "not before the conversion";
    EXPECT_TRUE(module.HasNewFlatFile());

    EXPECT_TRUE(module.ConvertFlatFile());
    EXPECT_EQ(bytesOf("feed.txt"), "4;5;6\r\n");
    EXPECT_EQ(bytesOf("Wall.pak"), recordOf("4;5;6", " 26"));
    EXPECT_FALSE(module.HasNewFlatFile());
}

TEST_F(NewFlatFile, IsGivenUpWithAPacketFileThatCannotBeWritten)
{
    putBytes("feed.txt", "1;2;3\r\n");
    testsupport::makeFolder(testsupport::onDrive("Wall.pak")); // no packet file can be written there
    const std::size_t entries = entriesOnDrive();
    refresh("4;5;6");

    EXPECT_FALSE(module.ConvertFlatFile());
    EXPECT_EQ(module.ConversionFailure, "Error 111: Not a regular file: C:/Wall.pak (a folder)");
    EXPECT_EQ(bytesOf("feed.txt"), "1;2;3\r\n") << "the flat file of the last good refresh";
    EXPECT_FALSE(module.HasNewFlatFile());
    EXPECT_EQ(entriesOnDrive(), entries) << "no temporary file is left";
}

TEST_F(NewFlatFile, OfAStreamNoLongerCurrentIsGivenUp)
{
    putBytes("feed.txt", "1;2;3\r\n");
    putBytes("other.txt", "7;8;9\r\n");
    const std::size_t entries = entriesOnDrive();
    refresh("4;5;6");
    module.FlatFileName = "C:/other.txt";
    EXPECT_FALSE(module.HasNewFlatFile());

    EXPECT_TRUE(module.ConvertFlatFile());
    EXPECT_EQ(bytesOf("Wall.pak"), recordOf("7;8;9", " 35")) << "the current stream's flat file";
    EXPECT_EQ(bytesOf("feed.txt"), "1;2;3\r\n");
    EXPECT_EQ(entriesOnDrive(), entries + 1) << "the packet file, and no temporary file";
    testsupport::removeOnDrive("other.txt");
}

TEST_F(PacketEncoder, TheLimitsThemselvesAreAllowed)
{
    module.ReadLimits.MaxFileBytes = 14;
    module.ReadLimits.MaxLineBytes = 5;
    EXPECT_EQ(convert("1;2;3\r\n4;5;6\r\n"), recordOf("1;2;3", " 17") + recordOf("4;5;6", " 26"));
    EXPECT_EQ(module.ConversionFailure, "");
}

TEST_F(PacketEncoder, TheProgramEndingDuringAConversionLeavesThePacketFileAsItWas)
{
    // A long conversion hands over to the event loop, where a Quit ends the program.
    putBytes("Wall.pak", "earlier");
    testsupport::CatchProgramEnd catchEnd;
    int asked = 0;
    module.StopRequested = [&asked] {
        if (++asked == 3)
            platform::endProgram();
        return false;
    };
    std::string lines;
    while (lines.size() < 4 * boardfeed::FlatFileReader::kChunkSize)
        lines += "1;2;3\r\n";
    putBytes("feed.txt", lines);
    EXPECT_THROW(module.ConvertFlatFile(), testsupport::ProgramEnded);
    EXPECT_EQ(bytesOf("Wall.pak"), "earlier");
    std::vector<std::string> packetFiles; // and no temporary file of it beside it
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::onDrive("")))
        if (const std::string name = entry.path().filename().string(); name.rfind("Wall.pak", 0) == 0)
            packetFiles.push_back(name);
    EXPECT_EQ(packetFiles, std::vector<std::string>{"Wall.pak"});
}

TEST_F(PacketEncoder, AStopAskedForLaterEndsTheConversionWithinAChunk)
{
    putBytes("Wall.pak", "earlier");
    int asked = 0;
    module.StopRequested = [&asked] { return ++asked == 3; };
    // Four chunks of lines: the stop comes before the third is read.
    std::string lines;
    while (lines.size() < 4 * boardfeed::FlatFileReader::kChunkSize)
        lines += "1;2;3\r\n";
    EXPECT_EQ(convert(lines), "earlier");
    EXPECT_EQ(asked, 3);
}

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

TEST_F(PacketEncoder, RecordsOfSeveralBlocksAndALineLongerThanABlockComeOutWhole)
{
    // The records go out a block at a time; a line of codes 0 (sum 0) longer than a block makes
    // the block grow for that record only.
    constexpr std::size_t kBlock = boardfeed::PacketBlock::kBlockSize;
    std::string flatFile;
    while (flatFile.size() < kBlock)
        flatFile += "1;2;" + std::to_string(flatFile.size() % 10) + "\r\n";
    flatFile += std::string(kBlock + kBlock / 2, '\0') + "\r\n";
    while (flatFile.size() < 3 * kBlock)
        flatFile += "4;5;" + std::to_string(flatFile.size() % 10) + "\r\n";
    const std::string expected = referencePackets(flatFile);
    ASSERT_GT(expected.size(), 4 * kBlock);
    module.ReadLimits.MaxLineBytes = 2 * kBlock;
    EXPECT_TRUE(convert(flatFile) == expected); // a byte dump of 5 MB would say nothing more
}

} // namespace
