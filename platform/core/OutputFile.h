#pragma once

#include "NativeFileCalls.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// How much a file opened for output is worth to the caller when it is closed: a roster is
// synced to disk before it replaces the old one; a file rewritten many times a second is not.
enum class Durability { Cheap, Synced };

// One file being written. Where its folder allows, it is written to a temporary file beside the
// target that replaces the target once finished, so that a reader sees the old file or the new
// one, never a half-written one; the new file keeps the target's mode, owner and group as far as
// the process may give them, and a symbolic link keeps pointing at the file that gets the new
// content. A folder that takes no new files but holds a writable target has the target written
// in place, emptied at the open. A target that is anything but a regular file (a folder, a
// device, a FIFO, a socket) is refused before anything is created or opened.
//
// Failures come back as errno values. Every step leaves the file such that the same step can be
// tried again: a failed append takes its bytes back, a failed finish can be finished again.
class OutputFile {
public:
    explicit OutputFile(Durability durability) : durability_(durability) {}
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { discard(); }

    int open(const std::string& nativeTarget);
    // All of the bytes or, on a failure, none of them.
    int append(std::string_view bytes);
    // Writes what is left, then puts the file in the target's place.
    int finish();
    // Writes what is left and closes the file where it lies (writtenPath), whole, without
    // putting it in the target's place yet; finish does that afterwards.
    int complete();
    // Gives the file up: a temporary file goes away and the target stays as it was.
    void discard() noexcept;

    bool inPlace() const { return temporary_.empty(); }
    const std::string& target() const { return target_; }
    const std::string& writtenPath() const { return inPlace() ? target_ : temporary_; }

private:
    int flush();
    void startWriteBack();
    void takeBackTo(std::size_t size);

    Durability durability_;
    std::string target_;
    std::string temporary_; // empty when the target itself is written
    native::Handle handle_ = native::kNoHandle;
    std::size_t written_ = 0;     // bytes that reached the file
    std::size_t writtenBack_ = 0; // of them, those sent on to the disk
    std::string pending_;         // bytes not written yet
    bool damaged_ = false;        // the file holds bytes that a failure could not take back
};

} // namespace platform
