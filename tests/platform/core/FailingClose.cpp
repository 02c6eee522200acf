/*
 * Finds the descriptor open on a path through the links in /proc/self/fd, arms it, and has the
 * replacement close report EIO for it once, after the system has really closed it.
 */
#include "FailingClose.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include <dlfcn.h>
#include <unistd.h>

namespace {

std::atomic<int> failingFd{-1};

} // namespace

void platformtest::failNextCloseOf(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path file = fs::weakly_canonical(path);
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ignored;
        if (fs::read_symlink(entry.path(), ignored) == file) {
            failingFd = std::stoi(entry.path().filename().string());
            return;
        }
    }
    throw std::runtime_error("no file is open at " + path);
}

extern "C" int close(int fd)
{
    using Close = int (*)(int);
    static const auto systemClose = reinterpret_cast<Close>(::dlsym(RTLD_NEXT, "close"));
    const int result = systemClose(fd);
    int failing = fd;
    // The exchange disarms in the same step as it matches, so a later close of a reused number
    // succeeds.
    if (result == 0 && failingFd.compare_exchange_strong(failing, -1)) {
        errno = EIO;
        return -1;
    }
    return result;
}
