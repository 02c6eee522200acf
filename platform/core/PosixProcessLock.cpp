#include "ProcessLock.h"

#include "NativeFileCalls.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// flock, not fcntl: its lock belongs to the open file, so that a second take in the same process
// is refused as on Windows and closing another descriptor of the file does not drop it.
long processNamedIn(int descriptor)
{
    char text[32] = {};
    const ssize_t size = ::pread(descriptor, text, sizeof text - 1, 0);
    return size > 0 ? std::strtol(text, nullptr, 10) : 0;
}

void writeProcessInto(int descriptor)
{
    const std::string text = std::to_string(static_cast<long>(::getpid())) + '\n';
    if (::ftruncate(descriptor, 0) != 0 ||
        ::pwrite(descriptor, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
        // The lock holds all the same; a refused program then names no process.
    }
}

} // namespace

ProcessLock ProcessLock::take(const std::string& nativePath)
{
    ProcessLock lock;
    // Only a regular file holds the lock: a device would get the process number written into it,
    // and a FIFO is not waited on. Looked at before the open and again on what was opened.
    const native::FileKind kind = native::kindOf(nativePath);
    if (kind != native::FileKind::Regular && kind != native::FileKind::Missing) {
        lock.error_ = EINVAL;
        return lock;
    }
    const int descriptor = ::open(nativePath.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        lock.error_ = errno;
        return lock;
    }
    struct stat file {};
    if (::fstat(descriptor, &file) != 0 || !S_ISREG(file.st_mode)) {
        lock.error_ = EINVAL;
        ::close(descriptor);
        return lock;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            lock.outcome_ = Outcome::HeldByAnother;
            lock.holder_ = processNamedIn(descriptor);
        } else {
            lock.error_ = error;
        }
        ::close(descriptor);
        return lock;
    }
    writeProcessInto(descriptor);
    lock.handle_ = descriptor;
    lock.outcome_ = Outcome::Held;
    return lock;
}

bool ProcessLock::isHeld(const std::string& nativePath)
{
    const int descriptor = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // A shared lock is refused only while the holder's exclusive one stands; when granted it ends
    // with the close at once.
    const bool held = ::flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return held;
}

void ProcessLock::closeHandle(std::intptr_t handle)
{
    ::close(static_cast<int>(handle)); // the lock ends with its open file
}

} // namespace platform
