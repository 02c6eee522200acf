#pragma once

#include <functional>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platformtest {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Runs the body in a forked child and gives its exit code, or 128 plus the signal that ended it.
// The child ends without running the test program's own clean-up.
inline int inChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The same as an unprivileged user, so that the system refuses what it refuses to users.
inline int asNobody(const std::function<int()>& body)
{
    return inChild([&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0)
            return 99;
        return body();
    });
}

} // namespace platformtest
