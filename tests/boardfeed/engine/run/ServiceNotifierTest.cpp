// What the service manager hears, through a datagram socket of the test's own named by
// NOTIFY_SOCKET, as the manager's would be.
#include "boardfeed/engine/run/ServiceNotifier.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The manager's end: a datagram socket in the test folder, named in the environment while it lives.
class ManagerSocket {
public:
    // Sets the environment that a notifier built afterwards finds, so a test makes this object
    // first. A path too long for the address returns early, with the environment untouched and
    // bound() false; tests check bound() before going on.
    ManagerSocket()
    {
        // A socket file left by an earlier object would make bind fail, as the destructor closes
        // the descriptor but leaves the file; hence the unlink before binding.
        const std::string path = testsupport::TestEnvironment::instance().root() + "/notify.socket";
        ::unlink(path.c_str());
        // Non-blocking, so that take() ends when the queue is empty instead of waiting for the
        // next message.
        fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Equal length is refused too: one byte must remain for the terminating zero, which the
        // zeroed address supplies.
        if (path.size() >= sizeof address.sun_path)
            return;
        path.copy(address.sun_path, path.size());
        bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::setenv("NOTIFY_SOCKET", path.c_str(), 1);
        ::setenv("WATCHDOG_USEC", "2000000", 1);
        ::setenv("WATCHDOG_PID", std::to_string(::getpid()).c_str(), 1);
    }
    // The variables belong to the whole process; left set, they would give later tests a manager
    // that no longer exists.
    ~ManagerSocket()
    {
        ::unsetenv("NOTIFY_SOCKET");
        ::unsetenv("WATCHDOG_USEC");
        ::unsetenv("WATCHDOG_PID");
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool bound() const { return bound_; }

    // Every message that came since the last call, one datagram each.
    std::vector<std::string> take()
    {
        std::vector<std::string> messages;
        char buffer[4096];
        // An empty datagram gives 0 and still counts as a message; only a failed recv, such as on
        // an empty queue, ends the loop.
        for (ssize_t got; (got = ::recv(fd_, buffer, sizeof buffer, 0)) >= 0;)
            messages.emplace_back(buffer, static_cast<std::size_t>(got));
        return messages;
    }

private:
    int fd_ = -1;
    bool bound_ = false;
};

// One datagram may hold several lines. The line breaks put around both sides make only whole lines
// match: "READY=1" is not found in "READY=10".
bool holds(const std::vector<std::string>& messages, const std::string& line)
{
    for (const std::string& message : messages)
        if (("\n" + message + "\n").find("\n" + line + "\n") != std::string::npos)
            return true;
    return false;
}

TEST(ServiceNotifier, SaysReadyTheStatusPingsAtHalfTheWatchdogTimeAndStopping)
{
    ManagerSocket manager;
    ASSERT_TRUE(manager.bound());
    QDateTime now = QDateTime::currentDateTime();
    boardfeed::BoardHealth health([&now] { return now; });
    std::vector<std::string> told;
    {
        // The inner block ends the notifier's life while the socket is still there to hear its
        // farewell. `health` keeps a follower that refers to the notifier, so it must not be
        // changed after the block.
        boardfeed::ServiceNotifier service;
        health.Follow([&service](const boardfeed::BoardHealth& h) { service.Follow(h); });
        // The manager's time is 2000000 microseconds, which is 2000 ms; half of it is 1000.
        EXPECT_EQ(service.PingIntervalMs(), 1000);
        health.Starting(30000, 0);
        health.Describe("Connecting ...");
        // take() also empties the queue, so `first` below holds only what came after TriedStart.
        EXPECT_FALSE(holds(manager.take(), "READY=1")) << "not before the database was tried";
        health.TriedStart();
        health.Describe("Board stale since 09:00:00: no database (no good refresh yet)");
        const std::vector<std::string> first = manager.take();
        EXPECT_TRUE(holds(first, "READY=1"));
        EXPECT_TRUE(holds(first, "STATUS=Board stale since 09:00:00: no database (no good refresh yet)"));
        // The pings come from the event loop.
        QElapsedTimer waited;
        waited.start();
        // Ends at the first ping, expected after about a second; the 60 s only keep a missing ping
        // from hanging the test.
        while (!holds(told, "WATCHDOG=1") && waited.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
            for (std::string& message : manager.take())
                told.push_back(message);
        }
        EXPECT_TRUE(holds(told, "WATCHDOG=1"));
        EXPECT_FALSE(holds(told, "READY=1")) << "once only";
    }
    EXPECT_TRUE(holds(manager.take(), "STOPPING=1"));
}

// Needs NOTIFY_SOCKET to be absent from the environment; an interval of 0 stands for no pings.
TEST(ServiceNotifier, WithoutAManagerNothingPings)
{
    boardfeed::ServiceNotifier service;
    EXPECT_EQ(service.PingIntervalMs(), 0);
}

} // namespace
