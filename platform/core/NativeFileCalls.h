#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The few calls of the operating system that reading and writing a file need, one implementation per kind
// of system (PosixFileCalls.cpp, WindowsFileCalls.cpp). Failures come back as errno values.
namespace platform::native {

// What a path names, its symbolic links followed.
enum class FileKind { Missing, Regular, Folder, Device, Fifo, Socket, Other };

// What the path names, its links followed; Missing also where the system cannot tell (the open
// that follows then gives the reason).
FileKind kindOf(const std::string& path);

// What a writer must know of the file it is about to replace, read once per open.
struct TargetFile {
    std::string path; // the file itself: a symbolic link is followed to the file it names
    bool exists = false;
    bool isFolder = false;
    FileKind kind = FileKind::Missing;
    bool writable = true; // by this process, judged from its mode as the system would
    unsigned mode = 0;    // permission bits, where the system has them
    long owner = -1;
    long group = -1;
};

TargetFile describeTarget(const std::string& path);

// The file opened for reading, byte for byte. Anything but a regular file is not read: it is
// not opened (or closed again at once, without waiting for a FIFO's writer), the result is null
// and `kind` says what it is; null with `kind` Missing or Regular is a failure given in `error`.
std::FILE* openToRead(const std::string& path, int& error, FileKind& kind);
// The size of an open file as the system tells it now; 0 when it cannot tell.
std::uint64_t sizeOf(std::FILE* stream);

using Handle = int;
constexpr Handle kNoHandle = -1;

// A new file that did not exist before, given the target's mode, owner and group as far as the
// process may set them.
Handle createExclusive(const std::string& path, const TargetFile& likeThis, int& error);
// The file itself, created or emptied; anything but a regular file is not written (EINVAL), and a
// FIFO is never waited for.
Handle openInPlace(const std::string& path, int& error);

// Writes from the handle's position; `written` tells how much reached the file, also on failure.
int writeAll(Handle handle, const char* bytes, std::size_t size, std::size_t& written);
// Cuts the file back to `size` bytes and goes on writing there.
int truncateTo(Handle handle, std::size_t size);
int syncToDisk(Handle handle);
// Sends the bytes written from `offset` on, `size` of them, on their way to the disk without
// waiting for them, where the system can; a hint, so it fails on nothing.
void startWriteBack(Handle handle, std::size_t offset, std::size_t size);
int closeHandle(Handle handle);

// Puts the finished file in the place of the target in one step; a target that another program
// holds open is waited for a little where the system refuses to replace it meanwhile.
int replaceTarget(const std::string& finished, const std::string& target);
void removeFile(const std::string& path);
// The names of the entries of a folder; none when it cannot be read.
std::vector<std::string> namesIn(const std::string& folder);

long currentProcess();
bool processRuns(long process);

// The errno value of a folder or file that does not exist.
bool isNotFound(int error);
// The errno value of a folder that the process may not create files in.
bool isRefused(int error);

} // namespace platform::native
