// The flat file read line by line and encoded into the packet file, against the encoding rules
// written out plainly here. The input is the flat file; when its first byte is odd, the file
// begins with a run of 0x00 bytes (which add nothing to a sum) that puts the reader's chunk
// boundary at a byte of the input that the first byte chooses.
#include "FuzzSupport.h"

#include "boardfeed/core/Module1.h"
#include "boardfeed/core/flatfile/FlatFileReader.h"

#include <cstdint>
#include <optional>
#include <string>

namespace {

using fuzzsupport::check;

constexpr std::size_t kShortestEncodedLine = 4;
constexpr long kLargestSum = 32767;

// The checksum of a line: the codes added up, folded once above 255, plus 4 for the end byte;
// none when the sum leaves the 16 bits.
std::optional<long> checksumOf(const std::string& line)
{
    long sum = 0;
    for (unsigned char code : line)
        sum += code;
    if (sum > kLargestSum)
        return std::nullopt;
    if (sum > 255)
        sum -= 255;
    return sum + 4;
}

struct Model {
    std::string packetFile;
    bool overflowed = false;
};

Model modelConversion(const std::string& flatFile)
{
    Model model;
    for (const std::string& line : fuzzsupport::linesOf(flatFile)) {
        if (line.size() < kShortestEncodedLine)
            continue;
        const std::optional<long> checksum = checksumOf(line);
        if (!checksum) {
            model.overflowed = true; // the conversion ends at this line
            break;
        }
        model.packetFile += std::string("\"\x00\x02\x00\x03\x42\x1B\x00\x02\x04", 10) + line + '\x04' + ' ' +
                            std::to_string(*checksum) + "\"\r\n";
    }
    return model;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::useFreshDrives();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::string flatFile(reinterpret_cast<const char*>(data), size);
    if (size > 0 && (data[0] & 1))
        flatFile.insert(0, boardfeed::FlatFileReader::kChunkSize - data[0] / 2, '\0');
    fuzzsupport::putBytes("C:/feed.txt", flatFile);

    // One module for the whole run, as in the program: a conversion keeps nothing for the next.
    static boardfeed::Module1 module;
    module.SetFixedPaths();
    module.FlatFileName = "C:/feed.txt";
    const bool converted = module.ConvertFlatFile();

    const Model model = modelConversion(flatFile);
    check(converted || model.overflowed, "a readable flat file converts");
    check(fuzzsupport::bytesOf(module.PacketPath) == model.packetFile, "the packet file's bytes");
    return 0;
}
