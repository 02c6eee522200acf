// How a file written through the file layer replaces its target: what the reader of the target
// relies on stays as it was, and nothing is left behind.
#include "platform/core/PlatformError.h"
#include "platform/core/SequentialFiles.h"
#include "platform/core/StaleTemporaries.h"

#include "CaseNames.h"
#include "ChildProcess.h"
#include "ErrorHelpers.h"
#include "FailingClose.h"
#include "FileHelpers.h"
#include "FileSizeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::ErrorNumber;
using platform::PlatformError;
using platform::SequentialFiles;
using testsupport::onDrive;
using testsupport::readBytes;
using testsupport::writeBytes;

// Every test writes in a folder of its own on drive C.
class FileReplacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
        testsupport::makeFolder(onDrive(folder));
    }
    void TearDown() override { files.closeAll(); }

    std::string drivePath(const std::string& name) const { return "C:/" + folder + "/" + name; }
    std::string nativePath(const std::string& name) const { return onDrive(folder + "/" + name); }

    void writeThroughLayer(const std::string& name, const std::string& line)
    {
        const int16_t nr = files.freeFile();
        files.openForOutput(drivePath(name), nr);
        files.print(nr, line);
        files.close(nr);
    }

    std::vector<std::string> namesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(onDrive(folder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The temporary files of writers in the folder: the names with ".~" in them.
    std::vector<std::string> temporariesInFolder() const
    {
        std::vector<std::string> names = namesInFolder();
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [](const std::string& name) { return name.find(".~") == std::string::npos; }),
                    names.end());
        return names;
    }

    SequentialFiles& files = SequentialFiles::instance();
    std::string folder;
};

struct stat statOf(const std::string& path)
{
    struct stat file {};
    EXPECT_EQ(::lstat(path.c_str(), &file), 0) << path;
    return file;
}

TEST_F(FileReplacementTest, ASymbolicLinkIsWrittenThroughAndStays)
{
    testsupport::makeFolder(nativePath("board"));
    writeBytes(nativePath("board/real.pak"), "old");
    fs::create_symlink("board/real.pak", nativePath("Wall.pak"));
    fs::create_symlink("board/later.pak", nativePath("Dangling.pak"));

    writeThroughLayer("Wall.pak", "new");
    writeThroughLayer("Dangling.pak", "first");

    EXPECT_TRUE(fs::is_symlink(nativePath("Wall.pak")));
    EXPECT_EQ(fs::read_symlink(nativePath("Wall.pak")), "board/real.pak");
    EXPECT_EQ(readBytes(nativePath("board/real.pak")), "new\r\n");
    EXPECT_TRUE(fs::is_symlink(nativePath("Dangling.pak")));
    EXPECT_EQ(readBytes(nativePath("board/later.pak")), "first\r\n");
}

struct Ownership {
    uid_t owner;
    gid_t group;
    mode_t mode;
};

void PrintTo(const Ownership& o, std::ostream* out) { *out << o.owner << ':' << o.group << ' ' << std::oct << o.mode; }

class KeptOwnership : public FileReplacementTest, public ::testing::WithParamInterface<Ownership> {};

TEST_P(KeptOwnership, AReplacedFileKeepsOwnerGroupAndMode)
{
    const Ownership& given = GetParam();
    writeBytes(nativePath("shared.pak"), "old");
    ASSERT_EQ(::chown(nativePath("shared.pak").c_str(), given.owner, given.group), 0);
    ASSERT_EQ(::chmod(nativePath("shared.pak").c_str(), given.mode), 0);

    writeThroughLayer("shared.pak", "new");

    const struct stat now = statOf(nativePath("shared.pak"));
    EXPECT_EQ(now.st_uid, given.owner);
    EXPECT_EQ(now.st_gid, given.group);
    EXPECT_EQ(now.st_mode & 07777, given.mode);
    EXPECT_EQ(readBytes(nativePath("shared.pak")), "new\r\n");
}

INSTANTIATE_TEST_SUITE_P(Files, KeptOwnership,
                         ::testing::Values(Ownership{0, 100, 0660}, Ownership{platformtest::kNobody, 100, 0604},
                                           Ownership{platformtest::kNobody, platformtest::kNoGroup, 02664},
                                           Ownership{0, 0, 0600}),
                         [](const auto& info) {
                             return testsupport::caseName(info.index, std::to_string(info.param.owner) + "_" +
                                                                          std::to_string(info.param.group));
                         });

// A folder set up by an administrator: the user may write the file but not the folder.
TEST_F(FileReplacementTest, AFolderThatTakesNoNewFileHasAWritableFileWrittenInPlace)
{
    writeBytes(nativePath("board.pak"), "old content, longer than the new");
    ASSERT_EQ(::chown(nativePath("board.pak").c_str(), platformtest::kNobody, platformtest::kNoGroup), 0);
    ASSERT_EQ(::chmod(onDrive(folder).c_str(), 0755), 0);

    const int outcome = platformtest::asNobody([&] {
        auto& layer = SequentialFiles::instance();
        const int16_t nr = layer.freeFile();
        layer.openForOutput(drivePath("board.pak"), nr);
        layer.print(nr, "new");
        layer.close(nr);
        return 0;
    });

    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(readBytes(nativePath("board.pak")), "new\r\n");
    EXPECT_EQ(namesInFolder(), std::vector<std::string>{"board.pak"});
}

struct RefusedCase {
    const char* name;
    bool fileExists;
    bool folderWritable; // by the unprivileged user
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedOpen : public FileReplacementTest, public ::testing::WithParamInterface<RefusedCase> {};

// Neither a temporary file nor the file itself can be written, or the file is read-only.
TEST_P(RefusedOpen, FailsAsAccessDeniedAndLeavesTheFolderAsItWas)
{
    const RefusedCase& c = GetParam();
    if (c.fileExists)
        writeBytes(nativePath("board.pak"), "old");
    if (c.folderWritable) {
        ASSERT_EQ(::chown(onDrive(folder).c_str(), platformtest::kNobody, platformtest::kNoGroup), 0);
    }
    const std::vector<std::string> before = namesInFolder();

    const int outcome = platformtest::asNobody([&] {
        auto& layer = SequentialFiles::instance();
        try {
            layer.openForOutput(drivePath("board.pak"), layer.freeFile());
        } catch (const PlatformError& failure) {
            return static_cast<int>(failure.number()) - static_cast<int>(ErrorNumber::AccessDenied);
        }
        return 50;
    });

    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(namesInFolder(), before);
    if (c.fileExists) {
        EXPECT_EQ(readBytes(nativePath("board.pak")), "old");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedOpen,
                         ::testing::Values(RefusedCase{"ReadOnlyFolderAndFile", true, false},
                                           RefusedCase{"ReadOnlyFolderNoFile", false, false},
                                           RefusedCase{"ReadOnlyFileInWritableFolder", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileReplacementTest, ATemporaryFileOfAKilledWriterGoesAtTheNextWriteInItsFolder)
{
    const std::string aliveWriters = "other.pak.~1.1"; // process 1 runs as long as the system does
    writeBytes(nativePath(aliveWriters), "in progress");

    const int outcome = platformtest::inChild([&] {
        auto& layer = SequentialFiles::instance();
        const int16_t nr = layer.freeFile();
        layer.openForOutput(drivePath("board.pak"), nr);
        layer.print(nr, std::string(100000, 'x'));
        ::raise(SIGKILL);
        return 0;
    });
    ASSERT_EQ(outcome, 128 + SIGKILL);
    ASSERT_EQ(namesInFolder().size(), 2u) << "the killed writer left its temporary file";

    writeThroughLayer("flat.txt", "line");

    EXPECT_EQ(namesInFolder(), (std::vector<std::string>{"flat.txt", aliveWriters}));
}

// A name that another file already holds is passed over for the next one.
TEST_F(FileReplacementTest, TemporaryNamesTakenByOtherFilesArePassedOver)
{
    writeBytes(nativePath("board.pak"), "old");
    const std::string taken = platform::temporaryNameFor(nativePath("board.pak"));
    const std::string stem = taken.substr(0, taken.rfind('.') + 1);
    const long last = std::stol(taken.substr(stem.size()));
    std::vector<std::string> names = {"board.pak"};
    for (long n = last + 1; n <= last + 3; ++n) {
        writeBytes(stem + std::to_string(n), "someone else's");
        names.push_back(fs::path(stem + std::to_string(n)).filename().string());
    }

    writeThroughLayer("board.pak", "new");

    EXPECT_EQ(readBytes(nativePath("board.pak")), "new\r\n");
    std::vector<std::string> sorted = names; // as namesInFolder gives them
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(namesInFolder(), sorted);
    for (std::size_t i = 1; i < names.size(); ++i)
        EXPECT_EQ(readBytes(nativePath(names[i])), "someone else's") << names[i];
}

struct FullDiskCase {
    const char* name;
    const char* mountOptions;
    bool fillInodes; // otherwise the blocks
};

void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.name; }

class FullDisk : public FileReplacementTest, public ::testing::WithParamInterface<FullDiskCase> {};

// What the system says of a full disk reaches the caller, and the previous file stays whole: a
// temporary file that cannot be made is no reason to write the target in place.
TEST_P(FullDisk, FailsWithTheSystemsReasonAndKeepsThePreviousFile)
{
    const FullDiskCase& c = GetParam();
    enum Outcome { Kept, NoPrivateDisk, NotFull, NoFailure, OtherFailure, TargetChanged, TemporaryLeft };
    const int outcome = platformtest::inChild([&] {
        // A small disk of the test's own in the test's folder, seen by this child alone.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", onDrive(folder).c_str(), "tmpfs", 0, c.mountOptions) != 0)
            return NoPrivateDisk;
        writeBytes(nativePath("board.pak"), "old");
        for (int n = 0;; ++n) {
            const int fd = ::open(nativePath(c.fillInodes ? "filler" + std::to_string(n) : "filler").c_str(),
                                  O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (fd < 0)
                break;
            const std::string block(4096, 'f');
            const bool full = !c.fillInodes && ::write(fd, block.data(), block.size()) < 0;
            ::close(fd);
            if (full)
                break;
            if (n > 100000)
                return NotFull;
        }
        const std::vector<std::string> before = namesInFolder();
        try {
            writeThroughLayer("board.pak", "new");
            return NoFailure;
        } catch (const PlatformError& failure) {
            if (failure.number() != ErrorNumber::DeviceError ||
                failure.description().find("No space left on device") == std::string::npos)
                return OtherFailure;
        }
        if (readBytes(nativePath("board.pak")) != "old")
            return TargetChanged;
        return namesInFolder() == before ? Kept : TemporaryLeft;
    });
    EXPECT_EQ(outcome, Kept) << "1: no private disk, 2: not full, 3: no failure, 4: other failure, "
                                "5: target changed, 6: a temporary file left";
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDisk,
                         ::testing::Values(FullDiskCase{"NoRoomForAnotherFile", "size=1m,nr_inodes=16", true},
                                           FullDiskCase{"NoRoomForTheBytes", "size=64k", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Append-only, a file takes new bytes but cannot be cut back.
void setAppendOnly(const std::string& path, bool appendOnly)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0) << path;
    int flags = 0;
    ASSERT_EQ(::ioctl(fd, FS_IOC_GETFLAGS, &flags), 0);
    flags = appendOnly ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
    ASSERT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
    ::close(fd);
}

// A write that failed halfway and whose bytes could not be taken back leaves the file damaged,
// even when the line is then written whole: such a file never replaces the target.
TEST_F(FileReplacementTest, AWriteThatCouldNotBeTakenBackIsNeverCommitted)
{
    writeBytes(nativePath("board.pak"), "old");
    const std::string line(200000, 'x');
    const int16_t nr = files.freeFile();
    files.openForOutput(drivePath("board.pak"), nr);
    const std::vector<std::string> temporaries = temporariesInFolder();
    ASSERT_EQ(temporaries.size(), 1u);
    const std::string temporary = nativePath(temporaries[0]);
    setAppendOnly(temporary, true);
    {
        testsupport::FileSizeLimit limit(1000); // the first 1000 bytes of the line get through
        EXPECT_EQ(testsupport::errorNumberOf([&] { files.print(nr, line); }), ErrorNumber::DeviceError);
    }
    setAppendOnly(temporary, false);
    files.retryPrint(nr, line);

    EXPECT_EQ(testsupport::errorNumberOf([&] { files.close(nr); }), ErrorNumber::DeviceError);
    EXPECT_EQ(readBytes(nativePath("board.pak")), "old");
    EXPECT_EQ(namesInFolder(), std::vector<std::string>{"board.pak"});
}

// A close that failed may have lost bytes on their way to the disk: the file stays damaged, and
// no later try puts it in the target's place.
TEST_F(FileReplacementTest, AFileWhoseCloseFailedIsNeverCommittedByALaterTry)
{
    writeBytes(nativePath("board.pak"), "old");
    const int16_t nr = files.freeFile();
    files.openForOutput(drivePath("board.pak"), nr);
    files.print(nr, "new");
    const std::vector<std::string> temporaries = temporariesInFolder();
    ASSERT_EQ(temporaries.size(), 1u);
    platformtest::failNextCloseOf(nativePath(temporaries[0]));

    EXPECT_EQ(testsupport::errorNumberOf([&] { files.tryClose(nr); }), ErrorNumber::DeviceError);
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.tryClose(nr); }), ErrorNumber::DeviceError);
    files.discard(nr);
    EXPECT_EQ(readBytes(nativePath("board.pak")), "old");
    EXPECT_EQ(namesInFolder(), std::vector<std::string>{"board.pak"});
}

// The page-cache state of a range of a file, as the system's cachestat call gives it (the
// headers of older systems do not have it yet).
struct CachedPages {
    std::uint64_t cached, dirty, underWriteBack, evicted, recentlyEvicted;
};

std::optional<CachedPages> cachedPagesOf(const std::string& path, std::uint64_t offset, std::uint64_t length)
{
    constexpr long kCachestat = 451;
    constexpr long kTmpfs = 0x01021994;
    struct statfs filesystem {};
    if (::statfs(path.c_str(), &filesystem) != 0 || filesystem.f_type == kTmpfs)
        return std::nullopt; // a file in memory is never written back
    const int fd = ::open(path.c_str(), O_RDONLY);
    const std::uint64_t range[2] = {offset, length};
    CachedPages pages{};
    const long result = ::syscall(kCachestat, fd, range, &pages, 0);
    ::close(fd);
    if (result != 0 || pages.cached == 0)
        return std::nullopt;
    return pages;
}

// A long file has its first stretches on their way to the disk while it is still being written:
// its replacement of the target then need not write all of it out first.
TEST_F(FileReplacementTest, ALongFileIsSentToTheDiskWhileItIsWritten)
{
    const int16_t nr = files.freeFile();
    files.openForOutput(drivePath("board.pak"), nr);
    const std::string block((1 << 20) + 100, 'x');
    for (int n = 0; n < 4; ++n)
        files.writeBytes(nr, block);
    const std::vector<std::string> temporaries = temporariesInFolder();
    ASSERT_EQ(temporaries.size(), 1u);
    const std::optional<CachedPages> pages = cachedPagesOf(nativePath(temporaries[0]), 0, 3 << 20);
    if (!pages)
        GTEST_SKIP() << "the system does not tell the state of a file's pages here";
    EXPECT_EQ(pages->dirty, 0u) << pages->underWriteBack << " of " << pages->cached << " pages under write-back";
    files.close(nr);
    EXPECT_EQ(readBytes(nativePath("board.pak")), block + block + block + block);
}

} // namespace
