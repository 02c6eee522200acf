#include "FlatFileReader.h"

#include "platform/core/SequentialFiles.h"

namespace boardfeed {

namespace {

constexpr char kCr = '\x0D';
constexpr char kLf = '\x0A';

} // namespace

FlatFileReader::FlatFileReader(int16_t fileNr) : fileNr_(fileNr), chunk_(new char[kChunkSize]) {}

bool FlatFileReader::refill()
{
    position_ = 0;
    end_ = platform::SequentialFiles::instance().readChunk(fileNr_, chunk_.get(), kChunkSize);
    if (skipLeadingLf_ && end_ > 0) {
        skipLeadingLf_ = false;
        if (chunk_[0] == kLf)
            position_ = 1;
    }
    return end_ > 0;
}

bool FlatFileReader::nextLineAcrossChunks(std::string_view& line)
{
    carried_.clear();
    bool anyByte = false;
    for (;;) {
        if (position_ == end_ && !refill())
            break;
        if (position_ == end_)
            continue; // a chunk that held only the LF of the previous CR
        anyByte = true;
        const char* begin = chunk_.get() + position_;
        const auto* cr = static_cast<const char*>(std::memchr(begin, kCr, end_ - position_));
        if (!cr) {
            carried_.append(begin, end_ - position_);
            position_ = end_;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(cr - begin);
        position_ += length + 1;
        if (position_ < end_) {
            if (chunk_[position_] == kLf)
                ++position_;
        } else {
            skipLeadingLf_ = true;
        }
        if (carried_.empty()) {
            line = std::string_view(begin, length);
        } else {
            carried_.append(begin, length);
            line = carried_;
        }
        return true;
    }
    if (!anyByte)
        return false;
    line = carried_; // a last line without terminator
    return true;
}

} // namespace boardfeed
