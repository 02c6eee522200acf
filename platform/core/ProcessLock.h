#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A lock on a file that one process at a time holds and that ends with its process, also with one
// that crashed or was killed: the file that stays behind blocks nobody. The holder's process id
// stands in the file, so that whoever is refused can say who holds it. One implementation per kind
// of system (PosixProcessLock.cpp, WindowsProcessLock.cpp); a second take in the same process is
// refused as well.
class ProcessLock {
public:
    enum class Outcome { Held, HeldByAnother, Failed };

    // Takes the lock on the file at the native path, made when missing.
    static ProcessLock take(const std::string& nativePath);
    // True when a process holds the lock on the file at the native path. Asks without taking it
    // and without making or writing the file: a missing file is held by nobody.
    static bool isHeld(const std::string& nativePath);

    ProcessLock(ProcessLock&& other) noexcept;
    ProcessLock& operator=(ProcessLock&& other) noexcept;
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;
    ~ProcessLock();

    // What the take gave.
    Outcome outcome() const { return outcome_; }
    // Whether the lock is held now: taken, and neither released nor moved to another since.
    bool held() const { return handle_ != -1; }
    // HeldByAnother: the process that holds it, 0 when its file names none (it is still being written).
    long holder() const { return holder_; }
    // Failed: why the file could not be opened or locked, as an errno value.
    int error() const { return error_; }

    // Gives the lock up; the file stays.
    void release();

private:
    ProcessLock() = default;
    static void closeHandle(std::intptr_t handle);

    std::intptr_t handle_ = -1; // only while the lock is held
    Outcome outcome_ = Outcome::Failed;
    long holder_ = 0;
    int error_ = 0;
};

} // namespace platform
