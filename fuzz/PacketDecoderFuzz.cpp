// The packet file read back. Any bytes decode without a failure, in packets numbered from 1; when
// every packet is sound, encoding their texts again gives the very bytes that were read, and a
// packet that is not sound says why. The encoder is the decoder's model: what it writes is what
// a sound packet is.
#include "FuzzSupport.h"

#include "boardfeed/core/Module1.h"
#include "boardfeed/core/packet/PacketDecoder.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using fuzzsupport::check;

// The packet file the encoder writes for these lines.
std::string encoded(const std::vector<boardfeed::DecodedPacket>& packets)
{
    std::string flatFile;
    for (const boardfeed::DecodedPacket& packet : packets)
        flatFile += packet.text + "\r\n";
    fuzzsupport::putBytes("C:/feed.txt", flatFile);
    static boardfeed::Module1 module;
    module.SetFixedPaths();
    module.FlatFileName = "C:/feed.txt";
    check(module.ConvertFlatFile(), "the texts of sound packets convert");
    return fuzzsupport::bytesOf(module.PacketPath);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::useFreshDrives();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<boardfeed::DecodedPacket> packets = boardfeed::decodePackets(bytes);

    bool allSound = true;
    for (std::size_t i = 0; i < packets.size(); ++i) {
        check(packets[i].number == i + 1, "packets are numbered from 1 in their order");
        check(packets[i].sound() == (boardfeed::faultText(packets[i]) == "ok"), "a fault is named");
        check(!packets[i].sound() || packets[i].checksumMatches, "a sound packet's checksum matches");
        allSound = allSound && packets[i].sound();
    }
    if (allSound && !packets.empty())
        check(encoded(packets) == bytes, "sound packets encode back to the bytes read");
    return 0;
}
