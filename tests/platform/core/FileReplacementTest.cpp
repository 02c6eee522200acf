// How a file written through the file layer replaces its target: what the reader of the target
// relies on stays as it was, and nothing is left behind.
#include "platform/core/PlatformError.h"
#include "platform/core/SequentialFiles.h"

#include "CaseNames.h"
#include "ChildProcess.h"
#include "ErrorHelpers.h"
#include "FileHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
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

} // namespace
