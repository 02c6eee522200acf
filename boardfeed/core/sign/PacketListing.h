#pragma once

#include "boardfeed/core/packet/PacketDecoder.h"

#include <iosfwd>
#include <string>

namespace boardfeed {

// The line that the packet inspector prints for a packet: its number, its text in double quotes
// (escaped for a terminal), its checksum as written, and "ok" or the fault, separated by blanks:
//   3 " 1; 123456;3: 45:7" 648 ok
std::string inspectorLine(const DecodedPacket& packet);

// The checksum as the inspector shows it: the number written, or the bytes behind the end byte
// escaped in double quotes when they are no number text, or "none" when there are none.
std::string checksumShown(const DecodedPacket& packet);

// Prints the line of each packet of the packet file at the path to `out`, as it is decoded.
// Returns 0 when every packet is sound, 1 when one is not; a file that cannot be read is said on
// `err` and returns 1 as well.
int showPacketFile(const std::string& path, std::ostream& out, std::ostream& err);

} // namespace boardfeed
