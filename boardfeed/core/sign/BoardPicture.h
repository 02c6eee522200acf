#pragma once

#include "boardfeed/core/packet/PacketDecoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace boardfeed {

// A line of the board as its preview shows it.
struct BoardRow {
    std::string number;   // the packet's number
    std::string text;     // the line, its control bytes escaped
    std::string checksum; // as the inspector shows it
    std::string fault;    // empty for a sound packet
    bool sound = true;
};

// What the board shows: the packets of the packet file read back, a row each, a damaged one
// marked by its fault. A file of many packets keeps the rows of the first kMostRows and counts
// the others, so that the preview takes the same memory and time for any file.
struct BoardPicture {
    static constexpr std::size_t kMostRows = 2000;

    std::vector<BoardRow> rows;
    std::uint64_t packets = 0;
    std::uint64_t unsound = 0;
    std::string failure; // why the file could not be read; empty when it was

    // One line over the rows: how many packets, how many not sound, or why nothing is shown.
    std::string summary(const std::string& path) const;
};

BoardRow boardRowOf(const DecodedPacket& packet);
BoardPicture readBoardPicture(const std::string& path);

} // namespace boardfeed
