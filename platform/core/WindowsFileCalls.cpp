#include "NativeFileCalls.h"
#include "WindowsNative.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

namespace platform::native {

std::wstring wide(const std::string& path)
{
    // The first call only measures. The length is passed explicitly, so the result counts no
    // terminating null, and an empty path gives an empty string.
    const int size = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), converted.data(), size);
    return converted;
}

// The answer serves twice: replaceTarget tries again on these codes, and errnoOf turns them into
// EACCES, which callers see as a refusal.
bool heldByAnotherProgram(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return heldByAnotherProgram(error) ? EACCES : EIO;
    }
}

namespace {

// A reader that holds the target open (the board's own software, a virus scanner) keeps it
// only for a moment: the replacement is tried a few times before it fails.
constexpr int kReplaceAttempts = 5;
constexpr DWORD kReplacePauseMs = 20;

// The replace call wants full paths with backslashes.
std::wstring fullPath(const std::string& path)
{
    const std::wstring given = wide(path);
    const DWORD size = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return given;
    // The measured size includes the terminating null, the length returned by the second call does
    // not: "C:\a" gives 5 and then 4. The resize drops the extra character.
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(given.c_str(), size, full.data(), nullptr);
    full.resize(length);
    return full;
}

Handle openWith(const std::string& path, int flags, int& error)
{
    int fd = kNoHandle;
    // _O_NOINHERIT keeps the descriptor out of programs started meanwhile, which would otherwise
    // hold the file open. _SH_DENYNO lets others open the file while it is written.
    error = _wsopen_s(&fd, wide(path).c_str(), flags | _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT, _SH_DENYNO,
                      _S_IREAD | _S_IWRITE);
    return error == 0 ? fd : kNoHandle;
}

// One try of putting the finished file in the target's place; the target's attributes and
// access rights stay with the name.
DWORD replaceOnce(const std::wstring& finished, const std::wstring& target)
{
    if (ReplaceFileW(target.c_str(), finished.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return ERROR_SUCCESS;
    const DWORD error = GetLastError();
    // No target yet, or one that could not take the new content: a plain move does it.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT)
        return error;
    if (MoveFileExW(finished.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
        return ERROR_SUCCESS;
    return GetLastError();
}

// What an open name is, asked of a handle that reads nothing: a console, a printer port or a pipe
// is no file on a disk.
FileKind kindOfHandle(HANDLE handle)
{
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
        return FileKind::Regular;
    case FILE_TYPE_CHAR:
        return FileKind::Device;
    case FILE_TYPE_PIPE:
        return FileKind::Fifo;
    default:
        return FileKind::Other;
    }
}

} // namespace

FileKind kindOf(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return FileKind::Folder;
    // Without access rights, so that nothing is read and a device's name ("C:/NUL") is asked too.
    const HANDLE handle = CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return attributes == INVALID_FILE_ATTRIBUTES ? FileKind::Missing : FileKind::Regular;
    const FileKind kind = kindOfHandle(handle);
    CloseHandle(handle);
    return kind;
}

std::FILE* openToRead(const std::string& path, int& error, FileKind& kind)
{
    kind = FileKind::Missing;
    // Folders are sorted out before the open, which would fail on them with a plain refusal. The
    // error is left as the caller set it; kind carries the reason.
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        kind = FileKind::Folder;
        return nullptr;
    }
    int fd = -1;
    error = _wsopen_s(&fd, wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0);
    if (error != 0)
        return nullptr;
    struct _stat64 file {};
    if (_fstat64(fd, &file) != 0) {
        error = errno;
        _close(fd);
        return nullptr;
    }
    kind = (file.st_mode & _S_IFREG) != 0   ? FileKind::Regular
           : (file.st_mode & _S_IFCHR) != 0 ? FileKind::Device
           : (file.st_mode & _S_IFIFO) != 0 ? FileKind::Fifo
                                            : FileKind::Other;
    // The open itself worked, so error is 0 here and only kind tells the caller why there is no
    // stream.
    if (kind != FileKind::Regular) {
        _close(fd);
        return nullptr;
    }
    // On success the stream owns the descriptor and fclose closes both; only after a failure must
    // it be closed here.
    std::FILE* stream = _fdopen(fd, "rb");
    if (!stream) {
        error = errno;
        _close(fd);
    }
    return stream;
}

TargetFile describeTarget(const std::string& path)
{
    TargetFile target;
    target.path = path;
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return target;
    target.exists = true;
    target.isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    target.kind = kindOf(path);
    target.writable = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
    return target;
}

Handle createExclusive(const std::string& path, const TargetFile&, int& error)
{
    // _O_EXCL together with _O_CREAT makes the open fail when the name already exists, so no
    // existing file is overwritten.
    return openWith(path, _O_EXCL, error);
}

Handle openInPlace(const std::string& path, int& error)
{
    const FileKind before = kindOf(path);
    if (before != FileKind::Regular && before != FileKind::Missing) {
        error = EINVAL;
        return kNoHandle;
    }
    return openWith(path, _O_TRUNC, error);
}

int writeAll(Handle handle, const char* bytes, std::size_t size, std::size_t& written)
{
    written = 0;
    while (written < size) {
        // _write returns its count as an int, so a larger block goes out in pieces of at most
        // INT_MAX bytes. written stays correct after a failure too, and tells how much went out
        // before it.
        const std::size_t chunk = std::min<std::size_t>(size - written, INT_MAX);
        const int now = _write(handle, bytes + written, static_cast<unsigned>(chunk));
        // A write that takes nothing sets no error; it is reported as EIO, as the loop would
        // otherwise repeat it forever.
        if (now <= 0)
            return now < 0 ? errno : EIO;
        written += static_cast<std::size_t>(now);
    }
    return 0;
}

int truncateTo(Handle handle, std::size_t size)
{
    const long long end = static_cast<long long>(size);
    if (const errno_t error = _chsize_s(handle, end))
        return error;
    // Changing the size does not move the file position. Without the seek, the next write would
    // land behind the new end and leave a gap of zeros.
    return _lseeki64(handle, end, SEEK_SET) == end ? 0 : errno;
}

int syncToDisk(Handle handle) { return _commit(handle) == 0 ? 0 : errno; }

// The system writes back on its own; it has no call that only starts it.
void startWriteBack(Handle, std::size_t, std::size_t) {}

int closeHandle(Handle handle) { return _close(handle) == 0 ? 0 : errno; }

int replaceTarget(const std::string& finished, const std::string& target)
{
    const std::wstring from = fullPath(finished);
    const std::wstring to = fullPath(target);
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 1; attempt <= kReplaceAttempts; ++attempt) {
        error = replaceOnce(from, to);
        if (error == ERROR_SUCCESS)
            return 0;
        // Waiting helps only against a holder that lets go; with another error the loop ends at
        // once.
        if (!heldByAnotherProgram(error))
            break;
        // There is no pause after the last try: five tries wait four times, 80 ms in all as asked
        // for.
        if (attempt < kReplaceAttempts)
            Sleep(kReplacePauseMs);
    }
    return errnoOf(error);
}

void removeFile(const std::string& path) { DeleteFileW(wide(path).c_str()); }

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code unreadable;
    // The error_code forms do not throw for a folder that cannot be read: the list is then empty,
    // or holds the names found before the error.
    for (std::filesystem::directory_iterator entry(folder, unreadable), end; !unreadable && entry != end;
         entry.increment(unreadable))
        names.push_back(entry->path().filename().string());
    return names;
}

std::uint64_t sizeOf(std::FILE* stream)
{
    struct _stat64 file {};
    return _fstat64(_fileno(stream), &file) == 0 ? static_cast<std::uint64_t>(file.st_size) : 0;
}

long currentProcess() { return static_cast<long>(GetCurrentProcessId()); }

bool processRuns(long process)
{
    HANDLE running = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    if (!running)
        return GetLastError() == ERROR_ACCESS_DENIED; // a process of another user
    // An ended process can still be opened while someone keeps a handle to it, so a successful
    // open proves nothing and the exit code decides.
    DWORD exitCode = 0;
    const bool runs = GetExitCodeProcess(running, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(running);
    return runs;
}

bool isNotFound(int error) { return error == ENOENT; }

bool isRefused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

} // namespace platform::native
