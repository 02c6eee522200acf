#include "platform/core/ProcessLock.h"
#include "platform/core/NativeFileCalls.h"

#include "FileHelpers.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#ifndef _WIN32
#include "ChildProcess.h"
#include "SpecialFiles.h"

#include <csignal>
#endif

namespace {

using platform::ProcessLock;

std::string lockFile() { return testsupport::TestEnvironment::instance().root() + "/board.lock"; }

long processNamedIn(const std::string& path) { return std::strtol(testsupport::readBytes(path).c_str(), nullptr, 10); }

TEST(ProcessLock, IsHeldByOneTakeAtATimeWhichNamesItsProcess)
{
    testsupport::removeFile(lockFile());
    ProcessLock first = ProcessLock::take(lockFile());
    ASSERT_TRUE(first.held());
    EXPECT_EQ(processNamedIn(lockFile()), platform::native::currentProcess());

    const ProcessLock second = ProcessLock::take(lockFile());
    EXPECT_EQ(second.outcome(), ProcessLock::Outcome::HeldByAnother);
    EXPECT_EQ(second.holder(), platform::native::currentProcess());

    first.release();
    EXPECT_FALSE(first.held()) << "a released lock is not held";
    EXPECT_EQ(first.outcome(), ProcessLock::Outcome::Held) << "what the take gave";
    first.release(); // a second release gives up nothing
    EXPECT_FALSE(first.held());
    EXPECT_TRUE(ProcessLock::take(lockFile()).held()) << "a released lock can be taken again";
}

// The question whether a board is fed: asked beside the holder, it leaves the lock, its file and the
// process named in it as they were; a missing file is made by nobody.
TEST(ProcessLock, TellsWhetherItIsHeldWithoutTakingOrMakingIt)
{
    testsupport::removeFile(lockFile());
    EXPECT_FALSE(ProcessLock::isHeld(lockFile()));
    EXPECT_FALSE(testsupport::fileExists(lockFile())) << "asking made the lock file";

    ProcessLock holder = ProcessLock::take(lockFile());
    ASSERT_TRUE(holder.held());
    const std::string named = testsupport::readBytes(lockFile());
    EXPECT_TRUE(ProcessLock::isHeld(lockFile()));
    EXPECT_EQ(testsupport::readBytes(lockFile()), named);
    EXPECT_EQ(ProcessLock::take(lockFile()).outcome(), ProcessLock::Outcome::HeldByAnother)
        << "the holder lost its lock to the question";

    holder.release();
    EXPECT_FALSE(ProcessLock::isHeld(lockFile())) << "a file left behind is held by nobody";
    EXPECT_TRUE(ProcessLock::take(lockFile()).held()) << "the question kept a lock of its own";
}

TEST(ProcessLock, MovesWithItsOwner)
{
    ProcessLock moved = ProcessLock::take(lockFile());
    ProcessLock owner = std::move(moved);
    EXPECT_TRUE(owner.held());
    EXPECT_FALSE(moved.held()) << "the lock went with the move"; // NOLINT(bugprone-use-after-move)
    moved.release();                                             // holds nothing any more
    EXPECT_FALSE(ProcessLock::take(lockFile()).held());
    owner.release();
    EXPECT_TRUE(ProcessLock::take(lockFile()).held());
}

TEST(ProcessLock, AFileThatCannotBeMadeFailsWithTheReason)
{
    const ProcessLock lock =
        ProcessLock::take(testsupport::TestEnvironment::instance().root() + "/no-folder/board.lock");
    EXPECT_EQ(lock.outcome(), ProcessLock::Outcome::Failed);
    EXPECT_EQ(lock.error(), ENOENT);
}

#ifndef _WIN32
// A lock file that is a FIFO, a device or a socket is not taken and gets nothing written: a device
// would otherwise get the process number in its first bytes.
TEST(ProcessLock, ANodeWhereTheLockFileBelongsIsNotTakenAndStays)
{
    for (const auto kind :
         {testsupport::NodeKind::Fifo, testsupport::NodeKind::Device, testsupport::NodeKind::Socket}) {
        const std::string node = testsupport::TestEnvironment::instance().root() + "/node.lock";
        testsupport::removeFile(node);
        const std::string made = testsupport::makeNode(kind, node);
        if (testsupport::isRightsReason(made))
            continue; // the others are still tried
        ASSERT_EQ(made, "");
        const ProcessLock lock = ProcessLock::take(node);
        EXPECT_EQ(lock.outcome(), ProcessLock::Outcome::Failed) << testsupport::nodeName(kind);
        EXPECT_EQ(lock.error(), EINVAL);
        EXPECT_TRUE(testsupport::isNode(kind, node)) << testsupport::nodeName(kind);
        testsupport::removeFile(node);
    }
}

// A holder in another process: the refused take names it, and its death by kill -9 frees the lock.
TEST(ProcessLock, AnotherProcessIsRefusedUntilTheHolderIsKilled)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const ProcessLock lock = ProcessLock::take(lockFile());
        const char held = lock.held() ? 1 : 0;
        if (::write(ready[1], &held, 1) != 1)
            ::_exit(2);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(held, 1);

    const ProcessLock refused = ProcessLock::take(lockFile());
    EXPECT_EQ(refused.outcome(), ProcessLock::Outcome::HeldByAnother);
    EXPECT_EQ(refused.holder(), holder);

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(testsupport::fileExists(lockFile())) << "the lock file stays behind";
    const ProcessLock next = ProcessLock::take(lockFile());
    EXPECT_TRUE(next.held());
    EXPECT_EQ(processNamedIn(lockFile()), ::getpid());
}
#endif

} // namespace
