// The sign packet encoder: the flat file of the current stream into the packet file C:/Wall.pak.
#include "boardfeed/core/Module1.h"

#include "platform/core/SequentialFiles.h"

#include "CaseNames.h"
#include "FileHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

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

INSTANTIATE_TEST_SUITE_P(Sums, PacketChecksumCases,
                         ::testing::Values(ChecksumCase{std::string("\xFF\x00\x00\x00", 4), 255, " 259"}, // 255 stays
                                           ChecksumCase{std::string("\xFF\x01\x00\x00", 4), 1, " 5"}, // 256 folds to 1
                                           ChecksumCase{std::string(4, '\0'), 0, " 4"}, // zero bytes are counted
                                           ChecksumCase{std::string(" 1; 123456;3: 45:7"), 644,
                                                        " 648"}, // 899 folds once only
                                           ChecksumCase{std::string(128, '\xFF'), 32385, " 32389"}),
                         [](const auto& info) {
                             return testsupport::caseName(info.index, info.param.checksumText);
                         }); // the largest sum that fits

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
        PacketEncoder::TearDown();
    }
};

TEST_P(RefusedFlatFiles, FailWithTheirMessageAndKeepThePacketFileByteForByte)
{
    const std::string earlier = recordOf("earlier", " 1");
    putBytes("Wall.pak", earlier);
    GetParam().make(module, testsupport::onDrive("feed.txt"));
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
    cases.insert(
        cases.end(),
        {RefusedFlatFile{"AFifo", [](auto&, const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
                         "Error 111: Not a regular file: C:/feed.txt (a FIFO)"},
         RefusedFlatFile{"DevZeroThroughALink",
                         [](auto&, const std::string& at) { ASSERT_EQ(::symlink("/dev/zero", at.c_str()), 0); },
                         "Error 111: Not a regular file: C:/feed.txt (a device)"},
         RefusedFlatFile{"ASocket",
                         [](auto&, const std::string& at) {
                             sockaddr_un address{};
                             address.sun_family = AF_UNIX;
                             ASSERT_LT(at.size(), sizeof address.sun_path);
                             at.copy(address.sun_path, at.size());
                             const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
                             ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
                             ::close(listener);
                         },
                         "Error 111: Not a regular file: C:/feed.txt (a socket)"}});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedFlatFiles, ::testing::ValuesIn(refusedFlatFiles()),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PacketEncoder, TheLimitsThemselvesAreAllowed)
{
    module.ReadLimits.MaxFileBytes = 14;
    module.ReadLimits.MaxLineBytes = 5;
    EXPECT_EQ(convert("1;2;3\r\n4;5;6\r\n"), recordOf("1;2;3", " 17") + recordOf("4;5;6", " 26"));
    EXPECT_EQ(module.ConversionFailure, "");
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

// The packet file of a flat file, the whole file at once: lines end at CR (a LF right behind it
// belongs to the CR), lines under four characters are skipped, the first line whose codes sum
// above 32767 ends the file.
std::string referencePackets(const std::string& flatFile)
{
    std::string packets;
    std::size_t at = 0;
    while (at < flatFile.size()) {
        const std::size_t cr = flatFile.find('\r', at);
        const std::size_t end = cr == std::string::npos ? flatFile.size() : cr;
        const std::string line = flatFile.substr(at, end - at);
        at = end + 1;
        if (cr != std::string::npos && at < flatFile.size() && flatFile[at] == '\n')
            ++at;
        if (line.size() < 4)
            continue;
        long sum = 0;
        for (unsigned char code : line)
            sum += code;
        if (sum > 32767)
            break;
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

// About 300 kB of lines of every kind the rules tell apart, the same on every run: CR LF and a
// lone CR, lines under four characters, double quotes, 0x00, 8-bit codes, a LF inside a line, a
// CR LF split over two 64 kB blocks, a line of 70,000 bytes across a block boundary, and at the
// end a line whose sum overflows followed by lines that must get no record.
std::string generatedFlatFile()
{
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    const auto randomLines = [&](std::string& file, std::size_t until) {
        while (file.size() < until) {
            std::string line;
            const std::uint32_t length = next(40);
            for (std::uint32_t i = 0; i < length; ++i) {
                switch (next(8)) {
                case 0:
                    line += '\0';
                    break;
                case 1:
                    line += '"';
                    break;
                case 2:
                    line += static_cast<char>(0x80 + next(128));
                    break;
                case 3:
                    line += '\n';
                    break;
                default:
                    line += static_cast<char>(0x20 + next(95));
                    break;
                }
            }
            file += line + (next(3) == 0 ? "\r" : "\r\n");
        }
    };
    const auto padTo = [](std::string& file, std::size_t crAt) {
        file += std::string(crAt - file.size(), '\0') + "\r"; // codes of 0 add nothing to the sum
    };

    std::string file;
    randomLines(file, 60000);
    padTo(file, 65535); // the CR ends the first block, its LF begins the next
    file += "\n";
    randomLines(file, 120000);
    file += std::string(70000, '\0') + "\r\n"; // spans the boundary at 131072
    randomLines(file, 250000);
    padTo(file, 262143); // a lone CR at the end of a block
    randomLines(file, 300000);
    file += std::string(129, '\xFF') + "\r\n";
    randomLines(file, 301000);
    file += "a last line without terminator";
    return file;
}

TEST_F(PacketEncoder, ALargeFlatFileGivesTheSameBytesAsBefore)
{
    const std::string flatFile = generatedFlatFile();
    const std::string expected = referencePackets(flatFile);
    // The digest of the packet file that the encoder wrote for this flat file when it still read
    // the whole file at once and wrote one record at a time.
    EXPECT_EQ(digestOf(expected), 0x5e918405677b7f0dULL);
    EXPECT_GT(expected.size(), 200000u);
    EXPECT_EQ(expected.find("without terminator"), std::string::npos); // the overflow ended it
    EXPECT_TRUE(convert(flatFile) == expected);                        // a byte dump of 200 kB would say nothing more
}

} // namespace
