#include "NativeFileCalls.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::native {

namespace {

constexpr int kMostLinksFollowed = 40; // as the system itself follows before ELOOP

// Who the process is, read once: every open needs it, and it changes only in a forked child
// (which reads it again) or by a change of user, which the programs never make.
struct Identity {
    pid_t process = 0;
    uid_t user = 0;
    gid_t group = 0;
    std::vector<gid_t> groups;
    mode_t umask = 0;
};

bool identityKnown = false;

const Identity& identity()
{
    static Identity known;
    if (!identityKnown) {
        static const bool forkWatched = pthread_atfork(nullptr, nullptr, [] { identityKnown = false; }) == 0;
        (void)forkWatched;
        known.process = ::getpid();
        known.user = ::geteuid();
        known.group = ::getegid();
        known.groups.resize(static_cast<std::size_t>(std::max(0, ::getgroups(0, nullptr))));
        known.groups.resize(static_cast<std::size_t>(
            std::max(0, ::getgroups(static_cast<int>(known.groups.size()), known.groups.data()))));
        known.umask = ::umask(0);
        ::umask(known.umask);
        identityKnown = true;
    }
    return known;
}

bool isMemberOf(gid_t group)
{
    const Identity& me = identity();
    if (group == me.group)
        return true;
    for (gid_t member : me.groups)
        if (member == group)
            return true;
    return false;
}

bool writableByThisProcess(const struct stat& file)
{
    const Identity& me = identity();
    if (me.user == 0)
        return true;
    if (file.st_uid == me.user)
        return (file.st_mode & S_IWUSR) != 0;
    if (isMemberOf(file.st_gid))
        return (file.st_mode & S_IWGRP) != 0;
    return (file.st_mode & S_IWOTH) != 0;
}

std::string linkTarget(const std::string& link)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    if (length <= 0)
        return link;
    const std::filesystem::path named(std::string(buffer, static_cast<std::size_t>(length)));
    if (named.is_absolute())
        return named.string();
    return (std::filesystem::path(link).parent_path() / named).string();
}

// The owner and group first: a change of owner clears the set-id bits that the mode then gives.
void giveOwnerAndMode(int fd, const TargetFile& target, mode_t createdMode)
{
    const Identity& me = identity();
    const bool otherOwner = static_cast<uid_t>(target.owner) != me.user;
    const bool otherGroup = static_cast<gid_t>(target.group) != me.group;
    bool ownerChanged = false;
    if (otherOwner || otherGroup) {
        const uid_t owner = otherOwner ? static_cast<uid_t>(target.owner) : static_cast<uid_t>(-1);
        const gid_t group = otherGroup ? static_cast<gid_t>(target.group) : static_cast<gid_t>(-1);
        ownerChanged = ::fchown(fd, owner, group) == 0;
        // Not allowed to give the file away: a member of its group may still give it the group.
        if (!ownerChanged && otherOwner && otherGroup)
            ownerChanged = ::fchown(fd, static_cast<uid_t>(-1), group) == 0;
    }
    const mode_t wanted = static_cast<mode_t>(target.mode);
    if ((createdMode & ~me.umask) != wanted || (ownerChanged && (wanted & (S_ISUID | S_ISGID)) != 0))
        (void)::fchmod(fd, wanted);
}

FileKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    if (S_ISFIFO(mode))
        return FileKind::Fifo;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Other;
}

} // namespace

FileKind kindOf(const std::string& path)
{
    struct stat file {};
    return ::stat(path.c_str(), &file) == 0 ? kindOfMode(file.st_mode) : FileKind::Missing;
}

std::FILE* openToRead(const std::string& path, int& error, FileKind& kind)
{
    // Looked at before the open, so that a device is never opened; and again on what was opened,
    // for a file that was swapped in between.
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) {
        error = errno;
        kind = FileKind::Missing;
        return nullptr;
    }
    kind = kindOfMode(file.st_mode);
    if (kind != FileKind::Regular)
        return nullptr;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    if (::fstat(fd, &file) != 0 || (kind = kindOfMode(file.st_mode)) != FileKind::Regular) {
        error = errno;
        ::close(fd);
        return nullptr;
    }
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* stream = ::fdopen(fd, "rb");
    if (!stream) {
        error = errno;
        ::close(fd);
    }
    return stream;
}

TargetFile describeTarget(const std::string& path)
{
    TargetFile target;
    target.path = path;
    struct stat file {};
    for (int hop = 0;; ++hop) {
        if (::lstat(target.path.c_str(), &file) != 0)
            return target; // also the missing file that a dangling link names: it is created there
        if (!S_ISLNK(file.st_mode) || hop == kMostLinksFollowed)
            break;
        target.path = linkTarget(target.path);
    }
    target.exists = true;
    target.isFolder = S_ISDIR(file.st_mode);
    target.kind = S_ISLNK(file.st_mode) ? FileKind::Other : kindOfMode(file.st_mode);
    // Links that lead round in a circle name no file that could be written.
    target.writable = !S_ISLNK(file.st_mode) && writableByThisProcess(file);
    target.mode = file.st_mode & 07777;
    target.owner = static_cast<long>(file.st_uid);
    target.group = static_cast<long>(file.st_gid);
    return target;
}

Handle createExclusive(const std::string& path, const TargetFile& likeThis, int& error)
{
    const mode_t createdMode = likeThis.exists ? static_cast<mode_t>(likeThis.mode & 0777) : 0666;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createdMode);
    if (fd < 0) {
        error = errno;
        return kNoHandle;
    }
    if (likeThis.exists)
        giveOwnerAndMode(fd, likeThis, createdMode);
    return fd;
}

Handle openInPlace(const std::string& path, int& error)
{
    // Looked at before the open, so that the open never empties or waits on anything but a file;
    // and again on what was opened, for a node swapped in between: without a reader, a FIFO then
    // fails the open at once (ENXIO), with one it is opened but never written.
    const FileKind before = kindOf(path);
    if (before != FileKind::Regular && before != FileKind::Missing) {
        error = EINVAL;
        return kNoHandle;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return kNoHandle;
    }
    struct stat file {};
    if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) || ::ftruncate(fd, 0) != 0) {
        error = S_ISREG(file.st_mode) ? errno : EINVAL;
        ::close(fd);
        return kNoHandle;
    }
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int writeAll(Handle handle, const char* bytes, std::size_t size, std::size_t& written)
{
    written = 0;
    while (written < size) {
        const ssize_t now = ::write(handle, bytes + written, size - written);
        if (now < 0 && errno == EINTR)
            continue;
        if (now <= 0)
            return now < 0 ? errno : EIO;
        written += static_cast<std::size_t>(now);
    }
    return 0;
}

int truncateTo(Handle handle, std::size_t size)
{
    const off_t end = static_cast<off_t>(size);
    if (::ftruncate(handle, end) != 0 || ::lseek(handle, end, SEEK_SET) != end)
        return errno;
    return 0;
}

int syncToDisk(Handle handle) { return ::fsync(handle) == 0 ? 0 : errno; }

void startWriteBack(Handle handle, std::size_t offset, std::size_t size)
{
#if defined(__linux__)
    (void)::sync_file_range(handle, static_cast<off_t>(offset), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
#else
    (void)handle;
    (void)offset;
    (void)size;
#endif
}

int closeHandle(Handle handle) { return ::close(handle) == 0 ? 0 : errno; }

int replaceTarget(const std::string& finished, const std::string& target)
{
    return ::rename(finished.c_str(), target.c_str()) == 0 ? 0 : errno;
}

void removeFile(const std::string& path) { (void)::unlink(path.c_str()); }

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing))
        names.emplace_back(entry->d_name);
    ::closedir(listing);
    return names;
}

std::uint64_t sizeOf(std::FILE* stream)
{
    struct stat file {};
    return ::fstat(::fileno(stream), &file) == 0 ? static_cast<std::uint64_t>(file.st_size) : 0;
}

long currentProcess() { return static_cast<long>(identity().process); }

bool processRuns(long process)
{
    return process > 0 && (::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM);
}

bool isNotFound(int error) { return error == ENOENT || error == ENOTDIR; }

bool isRefused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

} // namespace platform::native
