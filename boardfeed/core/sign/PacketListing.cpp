/*
 * Prints a packet file as text, one line per decoded packet, and sums up its soundness in an exit
 * code.
 */
#include "PacketListing.h"

#include "EscapedText.h"
#include "boardfeed/core/packet/PacketFile.h"

#include "platform/core/PlatformError.h"

#include <ostream>

namespace boardfeed {

namespace {

std::string quoted(std::string_view bytes) { return '"' + escapedText(bytes, Escaping::Terminal) + '"'; }

} // namespace

std::string checksumShown(const DecodedPacket& packet)
{
    if (packet.checksum)
        return std::to_string(*packet.checksum);
    return packet.checksumText.empty() ? "none" : quoted(packet.checksumText);
}

std::string inspectorLine(const DecodedPacket& packet)
{
    return std::to_string(packet.number) + ' ' + quoted(packet.text) + ' ' + checksumShown(packet) + ' ' +
           faultText(packet);
}

int showPacketFile(const std::string& path, std::ostream& out, std::ostream& err)
{
    bool allSound = true;
    try {
        decodePacketFile(path, [&](const DecodedPacket& packet) {
            out << inspectorLine(packet) << '\n';
            // One packet that is not sound settles the result for good, but the packets behind it
            // are still printed.
            allSound = allSound && packet.sound();
        });
    } catch (const platform::PlatformError& failure) {
        // The lines already printed are flushed before the error is written, so that they come
        // ahead of it when both streams go to the same terminal.
        out.flush();
        err << "Boardfeed: the packet file " << path << " cannot be read: " << failure.description() << '\n';
        return 1;
    }
    return allSound ? 0 : 1;
}

} // namespace boardfeed
