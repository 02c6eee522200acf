#pragma once

#include "platform/core/SuiteFiles.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace boardfeed {

// The bytes around the line in a sign packet, and its checksum, as the wall board reads them:
// "\"" header mode line end-byte checksum-text "\"" CR LF.
namespace packet {

// Where the wall board reads its packets.
constexpr const char* kPacketFilePath = platform::kWallPacketPath;

// As arrays of a known size, which the encoder stores with fixed-size copies, and as texts, which
// the decoder compares.
constexpr char kHeaderBytes[] = {'\x00', '\x02', '\x00', '\x03', '\x42'};
constexpr char kModeBytes[] = {'\x1B', '\x00', '\x02', '\x04'};
constexpr std::string_view kHeader{kHeaderBytes, sizeof kHeaderBytes};
constexpr std::string_view kMode{kModeBytes, sizeof kModeBytes};
constexpr char kEnd = '\x04';
constexpr int kEndSum = 4;
constexpr char kQuote = '"';
// A line shorter than this gets no packet.
constexpr std::size_t kShortestLine = 4;

// The checksum of the packet of a line: the sum of its codes folded once, plus the end byte. No
// checksum when the sum does not fit in 16 bits: the encoder writes no packet for such a line.
inline std::optional<int> checksumOf(std::string_view line)
{
    long long sum = 0;
    for (unsigned char code : line)
        sum += code;
    if (sum > 32767)
        return std::nullopt;
    if (sum > 255)
        sum -= 255; // one fold only: a sum above 510 stays above 255
    return static_cast<int>(sum) + kEndSum;
}

} // namespace packet

} // namespace boardfeed
