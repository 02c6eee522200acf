#include "ProcessLock.h"
#include "WindowsNative.h"

#include <cstdlib>
#include <string>

#include <windows.h>

namespace platform {

namespace {

// The lock covers one byte far past the process id, so that a refused program can still read it.
constexpr DWORD kLockedByteOffsetHigh = 1;

// Offset stays 0 and OffsetHigh counts units of 2^32, so the byte lies at 4 GiB; Windows allows a
// lock beyond the end of the file.
OVERLAPPED lockedByte()
{
    OVERLAPPED at{};
    at.OffsetHigh = kLockedByteOffsetHigh;
    return at;
}

long processNamedIn(HANDLE file)
{
    char text[32] = {};
    DWORD size = 0;
    OVERLAPPED fromStart{};
    // One byte less than the buffer is read, so the text stays zero-terminated for strtol; an
    // empty file gives 0.
    if (!ReadFile(file, text, sizeof text - 1, &size, &fromStart))
        return 0;
    return std::strtol(text, nullptr, 10);
}

void writeProcessInto(HANDLE file)
{
    const std::string text = std::to_string(static_cast<long>(GetCurrentProcessId())) + "\r\n";
    DWORD written = 0;
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER || !SetEndOfFile(file) ||
        !WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
        // The lock holds all the same; a refused program then names no process.
    }
}

} // namespace

ProcessLock ProcessLock::take(const std::string& nativePath)
{
    ProcessLock lock;
    const HANDLE file = CreateFileW(native::wide(nativePath).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        lock.error_ = native::errnoOf(GetLastError());
        return lock;
    }
    OVERLAPPED at = lockedByte();
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        // Fetched at once, because the calls below can replace the thread's last error.
        const DWORD error = GetLastError();
        if (error == ERROR_LOCK_VIOLATION) {
            lock.outcome_ = Outcome::HeldByAnother;
            lock.holder_ = processNamedIn(file);
        } else {
            lock.error_ = native::errnoOf(error);
        }
        CloseHandle(file);
        return lock;
    }
    // Written only under the lock, so a refused process never overwrites the holder's id.
    writeProcessInto(file);
    lock.handle_ = reinterpret_cast<std::intptr_t>(file);
    lock.outcome_ = Outcome::Held;
    return lock;
}

bool ProcessLock::isHeld(const std::string& nativePath)
{
    const HANDLE file = CreateFileW(native::wide(nativePath).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // A shared lock of the holder's byte is refused only while the holder's exclusive one stands.
    OVERLAPPED at = lockedByte();
    const bool held =
        !LockFileEx(file, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) && GetLastError() == ERROR_LOCK_VIOLATION;
    if (!held)
        UnlockFileEx(file, 0, 1, 0, &at);
    CloseHandle(file);
    return held;
}

void ProcessLock::closeHandle(std::intptr_t handle)
{
    CloseHandle(reinterpret_cast<HANDLE>(handle)); // the lock ends with its handle
}

} // namespace platform
