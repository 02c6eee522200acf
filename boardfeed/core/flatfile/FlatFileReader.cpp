/*
 * Supplies the slow path of the reader: refilling the chunk and putting together lines that touch
 * its end. forEachLine scans whole lines inside the chunk itself and calls nextLineAcrossChunks
 * for the rest, which calls refill once the chunk is used up. Both paths go on from the shared
 * position_ and lineNr_.
 */
#include "FlatFileReader.h"

#include "platform/core/PlatformError.h"
#include "platform/core/SequentialFiles.h"

#include <utility>

namespace boardfeed {

namespace {

constexpr char kLf = '\x0A';

} // namespace

// The slack lets crsIn load a full window near the chunk's end; being zeroed, it is never read
// uninitialised.
FlatFileReader::FlatFileReader(int16_t fileNr, const FlatFileLimits& limits, std::string name,
                               std::function<bool()> stopRequested)
    : fileNr_(fileNr), limits_(limits), name_(std::move(name)), stopRequested_(std::move(stopRequested)),
      chunk_(new char[kChunkSize + kScanSlack]())
{
}

bool FlatFileReader::refill()
{
    using platform::ErrorNumber;
    using platform::PlatformError;
    if (stopRequested_ && stopRequested_())
        throw PlatformError(ErrorNumber::Stopped, "The reading of the file " + name_ + " was stopped");
    // The new bytes overwrite the chunk, so views of earlier lines end here.
    position_ = 0;
    end_ = platform::SequentialFiles::instance().readChunk(fileNr_, chunk_.get(), kChunkSize);
    bytesRead_ += end_;
    if (bytesRead_ > limits_.MaxFileBytes)
        throw PlatformError(ErrorNumber::FileTooLarge,
                            "The file " + name_ + " is larger than " + std::to_string(limits_.MaxFileBytes) + " bytes");
    // An empty read keeps the flag; otherwise it applies to the first byte of this chunk only.
    if (skipLeadingLf_ && end_ > 0) {
        skipLeadingLf_ = false;
        if (chunk_[0] == kLf)
            position_ = 1;
    }
    return end_ > 0;
}

void FlatFileReader::checkLineLength(std::size_t more) const
{
    // A line of exactly the limit passes. The terminator is not counted.
    if (carried_.size() + more > limits_.MaxLineBytes)
        throw platform::PlatformError(platform::ErrorNumber::LineTooLong,
                                      "Line " + std::to_string(lineNr_ + 1) + " of the file " + name_ +
                                          " is longer than " + std::to_string(limits_.MaxLineBytes) + " bytes");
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
        const char* cr = findCr(begin, chunk_.get() + end_);
        if (!cr) {
            checkLineLength(end_ - position_);
            carried_.append(begin, end_ - position_);
            position_ = end_;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(cr - begin);
        checkLineLength(length);
        position_ += length + 1;
        // With the CR as the chunk's last byte, looking for its LF now would need a refill that
        // overwrites the line about to be returned, so the flag puts it off.
        if (position_ < end_) {
            if (chunk_[position_] == kLf)
                ++position_;
        } else {
            skipLeadingLf_ = true;
        }
        ++lineNr_;
        // A line begun in an earlier chunk is joined in carried_; one that lies whole in this
        // chunk is returned without a copy.
        if (carried_.empty()) {
            line = std::string_view(begin, length);
        } else {
            carried_.append(begin, length);
            line = carried_;
        }
        return true;
    }
    // A file that ends with a terminator gives no extra empty line.
    if (!anyByte)
        return false;
    ++lineNr_;
    line = carried_; // a last line without terminator
    return true;
}

} // namespace boardfeed
