/*
 * Turns a packet file into rows for a preview and a one-line summary. decodePacketFile() hands
 * over one packet at a time, and the callback counts it and keeps a row while there is room; a
 * read failure ends up as text in the picture instead of reaching the caller.
 */
#include "BoardPicture.h"

#include "EscapedText.h"
#include "PacketListing.h"
#include "boardfeed/core/packet/PacketFile.h"

#include "platform/core/PlatformError.h"

namespace boardfeed {

BoardRow boardRowOf(const DecodedPacket& packet)
{
    return {std::to_string(packet.number), escapedText(packet.text, Escaping::ControlBytes), checksumShown(packet),
            packet.sound() ? std::string() : faultText(packet), packet.sound()};
}

BoardPicture readBoardPicture(const std::string& path)
{
    BoardPicture picture;
    try {
        decodePacketFile(path, [&picture](const DecodedPacket& packet) {
            ++picture.packets;
            if (!packet.sound())
                ++picture.unsound;
            // Only the rows are capped, the counts go on: 2500 packets leave 2000 rows, and
            // summary() adds "(the first 2000 shown)".
            if (picture.rows.size() < BoardPicture::kMostRows)
                picture.rows.push_back(boardRowOf(packet));
        });
    } catch (const platform::PlatformError& failure) {
        picture.failure = failure.description();
    }
    return picture;
}

std::string BoardPicture::summary(const std::string& path) const
{
    if (!failure.empty())
        return path + " cannot be read: " + failure;
    std::string text = path + ": " + std::to_string(packets) + (packets == 1 ? " packet" : " packets");
    if (unsound > 0)
        text += ", " + std::to_string(unsound) + " not sound";
    else if (packets > 0)
        text += ", all sound";
    if (rows.size() < packets)
        text += " (the first " + std::to_string(rows.size()) + " shown)";
    return text;
}

} // namespace boardfeed
