#include "OutputFile.h"

#include "StaleTemporaries.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

namespace platform {

namespace {

// Small writes are gathered up to this size, so that a roster goes out in one write; a block of
// at least this size goes out as it is.
constexpr std::size_t kWriteSize = 64 * 1024;
// The bytes written are sent on to the disk this many at a time while the file is still being
// written: a long file then has most of its bytes on their way when it replaces its target,
// where the system would otherwise write them all out before the replacement could finish.
constexpr std::size_t kWriteBackStretch = 1 << 20;
// A stretch ends on a multiple of this (of any page size): the page that the next write goes on
// filling is not sent yet, so that the write neither waits for it nor has it written twice.
constexpr std::size_t kWriteBackAlignment = 64 * 1024;
// Names already taken by another process of the same number stop the open after this many.
constexpr int kNameAttempts = 100;

std::string folderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

} // namespace

OutputFile::OutputFile(OutputFile&& other) noexcept
    : durability_(other.durability_), target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})), handle_(std::exchange(other.handle_, native::kNoHandle)),
      written_(other.written_), writtenBack_(other.writtenBack_), pending_(std::move(other.pending_)),
      damaged_(other.damaged_)
{
}

int OutputFile::open(const std::string& nativeTarget)
{
    const native::TargetFile target = native::describeTarget(nativeTarget);
    if (target.isFolder)
        return EISDIR;
    if (target.exists && !target.writable)
        return EACCES;
    // A device, a FIFO or a socket is neither replaced nor written into.
    if (target.exists && target.kind != native::FileKind::Regular)
        return EINVAL;
    target_ = target.path;
    removeStaleTemporaries(folderOf(target_));

    int error = 0;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary_ = temporaryNameFor(target_);
        handle_ = native::createExclusive(temporary_, target, error);
        if (handle_ != native::kNoHandle || error != EEXIST)
            break;
    }
    if (handle_ != native::kNoHandle)
        return 0;
    temporary_.clear();
    if (!native::isRefused(error))
        return error;
    handle_ = native::openInPlace(target_, error);
    return handle_ == native::kNoHandle ? error : 0;
}

int OutputFile::append(std::string_view bytes)
{
    const std::size_t start = written_ + pending_.size();
    int error = 0;
    if (pending_.empty() && bytes.size() >= kWriteSize) {
        // A block as large as a write goes out as it is, without a copy.
        std::size_t done = 0;
        error = native::writeAll(handle_, bytes.data(), bytes.size(), done);
        written_ += done;
        startWriteBack();
    } else {
        pending_.append(bytes);
        if (pending_.size() < kWriteSize)
            return 0;
        error = flush();
    }
    if (error != 0)
        takeBackTo(start);
    return error;
}

int OutputFile::flush()
{
    std::size_t done = 0;
    const int error = native::writeAll(handle_, pending_.data(), pending_.size(), done);
    written_ += done;
    pending_.erase(0, done);
    startWriteBack();
    return error;
}

void OutputFile::startWriteBack()
{
    const std::size_t end = written_ / kWriteBackAlignment * kWriteBackAlignment;
    if (end < writtenBack_ + kWriteBackStretch)
        return;
    native::startWriteBack(handle_, writtenBack_, end - writtenBack_);
    writtenBack_ = end;
}

// Bytes before `size` that did not reach the file stay pending for the next write.
void OutputFile::takeBackTo(std::size_t size)
{
    if (written_ <= size) {
        pending_.resize(size - written_);
        return;
    }
    pending_.clear();
    writtenBack_ = std::min(writtenBack_, size);
    if (native::truncateTo(handle_, size) == 0)
        written_ = size;
    else
        damaged_ = true;
}

int OutputFile::finish()
{
    if (const int error = complete())
        return error;
    if (!temporary_.empty()) {
        if (const int error = native::replaceTarget(temporary_, target_))
            return error;
        temporary_.clear();
    }
    return 0;
}

int OutputFile::complete()
{
    if (damaged_)
        return EIO;
    if (handle_ != native::kNoHandle) {
        if (const int error = flush())
            return error;
        if (durability_ == Durability::Synced)
            if (const int error = native::syncToDisk(handle_))
                return error;
        const native::Handle closing = std::exchange(handle_, native::kNoHandle);
        if (const int error = native::closeHandle(closing)) {
            damaged_ = true; // what the system kept of the file is not known
            return error;
        }
    }
    return 0;
}

void OutputFile::discard() noexcept
{
    if (handle_ != native::kNoHandle)
        (void)native::closeHandle(std::exchange(handle_, native::kNoHandle));
    if (!temporary_.empty())
        native::removeFile(std::exchange(temporary_, {}));
    pending_.clear();
}

} // namespace platform
