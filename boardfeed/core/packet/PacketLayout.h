#pragma once

#include "CodeSum.h"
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
constexpr int kEndSum = 4; // the folded sum of the end byte
constexpr char kQuote = '"';
// A line shorter than this gets no packet.
constexpr std::size_t kShortestLine = 4;

// The checksum of the packet of a line: its folded sum plus the end byte's, as the encoder builds
// it. No checksum when the sum does not fit in 16 bits: the encoder writes no packet for such a
// line.
inline std::optional<int> checksumOf(std::string_view line)
{
    const std::optional<int16_t> sum = folded(codeSum(line));
    if (!sum)
        return std::nullopt;
    return *sum + kEndSum;
}

} // namespace packet

} // namespace boardfeed
