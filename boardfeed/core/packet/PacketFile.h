#pragma once

#include "PacketDecoder.h"

#include <string>

namespace boardfeed {

// Decodes the packet file at the path (a drive path such as "C:/Wall.pak") a chunk at a time,
// handing each packet to the sink. Raises PlatformError when the file cannot be opened or read;
// the packets handed on before stay handed on.
void decodePacketFile(const std::string& path, const PacketDecoder::Sink& sink);

} // namespace boardfeed
