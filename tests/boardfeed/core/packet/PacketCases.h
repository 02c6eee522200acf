#pragma once

// What the tests of the encoder and of the decoder share: the records of lines built from the
// layout of a sign packet, the table of checksum cases, a conversion through the drive files, and
// a large flat file of every kind of line the rules tell apart, the same on every run.
#include "boardfeed/core/Module1.h"

#include "platform/core/SequentialFiles.h"

#include "FileHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace packetcases {

// The record of one line, built from the layout of a sign packet.
inline std::string recordOf(const std::string& line, const std::string& checksumText)
{
    return std::string("\x22\x00\x02\x00\x03\x42\x1B\x00\x02\x04", 10) + line + "\x04" + checksumText + "\x22\r\n";
}

struct ChecksumCase {
    std::string line;
    int16_t foldedSum;
    std::string checksumText;
};

inline void PrintTo(const ChecksumCase& c, std::ostream* out) { *out << "checksum" << c.checksumText; }

inline const std::vector<ChecksumCase>& checksumCases()
{
    static const std::vector<ChecksumCase> cases{
        {std::string("\xFF\x00\x00\x00", 4), 255, " 259"}, // 255 stays
        {std::string("\xFF\x01\x00\x00", 4), 1, " 5"},     // 256 folds to 1
        {std::string(4, '\0'), 0, " 4"},                   // zero bytes are counted
        {std::string(" 1; 123456;3: 45:7"), 644, " 648"},  // 899 folds once only
        {std::string(128, '\xFF'), 32385, " 32389"},       // the largest sum that fits
    };
    return cases;
}

// The flat file C:/feed.txt converted into C:/Wall.pak.
class Conversion : public ::testing::Test {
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
        testsupport::putBytes("feed.txt", flatFile);
        module.ConvertFlatFile();
        return testsupport::bytesOf("Wall.pak");
    }

    boardfeed::Module1 module;
};

// The lines of a flat file that get a record, the whole file at once: lines end at CR (a LF
// right behind it belongs to the CR), lines under four characters are skipped, the first line
// whose codes sum above 32767 ends the file.
inline std::vector<std::string> keptLines(const std::string& flatFile)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < flatFile.size()) {
        const std::size_t cr = flatFile.find('\r', at);
        const std::size_t end = cr == std::string::npos ? flatFile.size() : cr;
        std::string line = flatFile.substr(at, end - at);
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
        lines.push_back(std::move(line));
    }
    return lines;
}

// Lines of random length and content, the same for the same seed: double quotes, 0x00, 8-bit
// codes, a LF inside a line, ended by CR LF or a lone CR.
class RandomLines {
public:
    explicit RandomLines(std::uint32_t seed) : seed_(seed) {}

    std::uint32_t next(std::uint32_t below)
    {
        seed_ = seed_ * 1103515245u + 12345u;
        return (seed_ >> 16) % below;
    }
    // Appends lines to the file until it holds at least `until` bytes.
    void appendTo(std::string& file, std::size_t until)
    {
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
    }

private:
    std::uint32_t seed_;
};

// About 300 kB of lines of every kind the rules tell apart, the same on every run: random lines,
// a CR LF split over two 64 kB blocks, a line of 70,000 bytes across a block boundary, and at the
// end a line whose sum overflows followed by lines that must get no record.
inline std::string generatedFlatFile()
{
    RandomLines random(12345);
    const auto padTo = [](std::string& file, std::size_t crAt) {
        file += std::string(crAt - file.size(), '\0') + "\r"; // codes of 0 add nothing to the sum
    };

    std::string file;
    random.appendTo(file, 60000);
    padTo(file, 65535); // the CR ends the first block, its LF begins the next
    file += "\n";
    random.appendTo(file, 120000);
    file += std::string(70000, '\0') + "\r\n"; // spans the boundary at 131072
    random.appendTo(file, 250000);
    padTo(file, 262143); // a lone CR at the end of a block
    random.appendTo(file, 300000);
    file += std::string(129, '\xFF') + "\r\n";
    random.appendTo(file, 301000);
    file += "a last line without terminator";
    return file;
}

} // namespace packetcases
