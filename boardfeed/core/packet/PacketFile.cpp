/*
 * Streams a packet file through a PacketDecoder in chunks of 65,536 bytes, closing the file on
 * success and discarding it when reading, decoding or the sink throws.
 */
#include "PacketFile.h"

#include "platform/core/SequentialFiles.h"

#include <memory>

namespace boardfeed {

namespace {

constexpr std::size_t kChunkSize = 1 << 16;

} // namespace

void decodePacketFile(const std::string& path, const PacketDecoder::Sink& sink)
{
    auto& files = platform::SequentialFiles::instance();
    const int16_t fileNr = files.freeFile();
    files.openForInput(path, fileNr);
    try {
        PacketDecoder decoder(sink);
        const auto chunk = std::make_unique<char[]>(kChunkSize);
        // A size of 0 ends the loop. The decoder copies what it keeps, so the chunk can be
        // overwritten.
        while (const std::size_t size = files.readChunk(fileNr, chunk.get(), kChunkSize))
            decoder.feed(std::string_view(chunk.get(), size));
        decoder.finish();
    } catch (...) {
        files.discard(fileNr); // a failed read must not keep the number
        throw;
    }
    files.close(fileNr);
}

} // namespace boardfeed
