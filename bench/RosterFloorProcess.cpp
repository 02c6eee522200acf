// The floor of roster_process: the same bytes through the same file layer, and nothing else.
//
//     roster_floor_process read FILE N     reads FILE's bytes into one buffer of the file's size
//     roster_floor_process write FILE N    makes the bytes of the Plain roster of N entries in one
//                                          buffer and writes them in one piece, synced as a roster is
//
// The exit code is 0 when the read found bytes, or when the write succeeded.
#include "RosterEntries.h"

#include "platform/core/PlatformError.h"
#include "platform/core/SequentialFiles.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

platform::SequentialFiles& files() { return platform::SequentialFiles::instance(); }

int readBytes(const std::string& path)
{
    const int16_t fileNr = files().freeFile();
    files().openForInput(path, fileNr);
    // One byte more than the file holds, so that the end shows as a read of nothing.
    std::string bytes(static_cast<std::size_t>(files().size(fileNr)) + 1, '\0');
    std::size_t size = 0;
    while (const std::size_t got = files().readChunk(fileNr, bytes.data() + size, bytes.size() - size))
        size += got;
    files().close(fileNr);
    return size > 0 ? 0 : 1;
}

int writeBytes(const std::string& path, int16_t entries)
{
    std::string bytes;
    for (int16_t n = 1; n <= entries; ++n)
        bytes.append(bench::rosterDescription(n)).append("\r\r\n").append(bench::rosterText(n)).append("\r\r\n");
    const int16_t fileNr = files().freeFile();
    files().openForOutput(path, fileNr, platform::Durability::Synced);
    files().writeBytes(fileNr, bytes);
    files().close(fileNr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    try {
        if (std::strcmp(argv[1], "read") == 0)
            return readBytes(argv[2]);
        if (std::strcmp(argv[1], "write") == 0)
            return writeBytes(argv[2], static_cast<int16_t>(std::atoi(argv[3])));
    } catch (const platform::PlatformError&) {
        return 1;
    }
    return 2;
}
