/*
 * Moves the records to a larger buffer when a run of lines needs more room than is left.
 */
#include "PacketBlock.h"

namespace boardfeed {

PacketCursor PacketBlock::grown(PacketCursor cursor, std::size_t more)
{
    const auto offsetOf = [this](const char* at) { return static_cast<std::size_t>(at - bytes_.data()); };
    // Offsets outlast the resize, which may move the bytes and leave old pointers dangling.
    const std::size_t used = offsetOf(cursor.at_);
    const std::size_t kept = offsetOf(recordsEnd_);
    bytes_.resize(2 * (used + more));
    cursor.at_ = bytes_.data() + used;
    cursor.limit_ = bytes_.data() + bytes_.size();
    recordsEnd_ = bytes_.data() + kept;
    return cursor;
}

} // namespace boardfeed
