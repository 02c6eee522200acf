#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace boardfeed {

// The lines of a flat file open for input under a file number, read in fixed chunks, so that
// reading a file of any size takes the same memory and a line costs no copy: a line is the bytes
// up to the next CR, a LF right behind that CR belongs to the terminator, and a last line without
// terminator comes back whole (the line rules of the file layer). Failures raise PlatformError.
class FlatFileReader {
public:
    static constexpr std::size_t kChunkSize = 1 << 16; // bytes read at a time

    explicit FlatFileReader(int16_t fileNr);

    // The next line, or false when no byte is left. The view holds until the next call.
    bool nextLine(std::string_view& line)
    {
        // Most lines end inside the chunk with a CR LF that is there too; only the others need
        // the chunk boundary handled.
        const char* const begin = chunk_.get() + position_;
        const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', end_ - position_));
        if (cr && cr + 1 < chunk_.get() + end_) {
            line = std::string_view(begin, static_cast<std::size_t>(cr - begin));
            position_ = static_cast<std::size_t>(cr - chunk_.get()) + (cr[1] == '\n' ? 2 : 1);
            return true;
        }
        return nextLineAcrossChunks(line);
    }

private:
    bool nextLineAcrossChunks(std::string_view& line);
    bool refill();

    int16_t fileNr_;
    std::unique_ptr<char[]> chunk_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    std::string carried_;        // the start of a line that runs on into the next chunk
    bool skipLeadingLf_ = false; // the last chunk ended on a CR: a LF opening the next one is its terminator
};

} // namespace boardfeed
