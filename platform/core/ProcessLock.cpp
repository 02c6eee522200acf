/*
 * Keeps one owner for a lock handle, with -1 meaning that there is none. A move leaves -1 in its
 * source, so the handle is closed once: by release, by an assignment over its owner or by the
 * destructor.
 */
#include "ProcessLock.h"

#include <utility>

namespace platform {

ProcessLock::ProcessLock(ProcessLock&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), outcome_(other.outcome_), holder_(other.holder_), error_(other.error_)
{
}

ProcessLock& ProcessLock::operator=(ProcessLock&& other) noexcept
{
    if (this != &other) {
        release();
        handle_ = std::exchange(other.handle_, -1);
        outcome_ = other.outcome_;
        holder_ = other.holder_;
        error_ = other.error_;
    }
    return *this;
}

ProcessLock::~ProcessLock() { release(); }

void ProcessLock::release()
{
    if (handle_ == -1)
        return;
    closeHandle(handle_);
    handle_ = -1;
}

} // namespace platform
