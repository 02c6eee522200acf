/*
 * Checks the translation between drive-letter paths and native paths in both directions, and how
 * opening files through the sequential file layer treats drive folders. A table of paths runs on
 * every platform; the remaining tests are compiled only off Windows, where each drive is a
 * one-letter subfolder of a drives folder. That folder comes from WALLBOARD_DRIVES or else from a
 * per-user or per-board default. The variable, the selected board and the file layer are shared by
 * the whole process, so a test that changes the variable or the board sets it back for the tests
 * after it.
 */
#include "platform/core/DriveMapping.h"
#include "platform/core/PlatformError.h"
#include "platform/core/SequentialFiles.h"

#include "CaseNames.h"
#include "TestEnvironment.h"

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

namespace {

using testsupport::TestEnvironment;

struct MappingCase {
    const char* path;
    // Appended directly to the drives folder, so it starts with a slash and the lower-case drive
    // letter.
    const char* expectedBelowDrives; // nullptr: the path passes unchanged
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would show the raw
// bytes of the struct.
void PrintTo(const MappingCase& c, std::ostream* out) { *out << c.path; }

class DriveMappingTest : public ::testing::TestWithParam<MappingCase> {};

// Where the system has drive letters of its own, they are real: every path passes unchanged.
TEST_P(DriveMappingTest, MapsDriveLettersIntoTheDrivesFolder)
{
    const MappingCase& c = GetParam();
    const std::string mapped = platform::toNativePath(c.path);
#ifdef _WIN32
    EXPECT_EQ(mapped, c.path);
    EXPECT_EQ(platform::toDrivePath(c.path), c.path);
#else
    // Backslashes turn into slashes only behind a drive letter: "D:\\logs\\flat 1.txt" ends in
    // "/d/logs/flat 1.txt", while "relative\\name.txt" keeps its backslash.
    if (c.expectedBelowDrives)
        EXPECT_EQ(mapped, TestEnvironment::instance().drivesFolder() + c.expectedBelowDrives);
    else
        EXPECT_EQ(mapped, c.path);
#endif
}

// A drive letter without a slash counts from the root of the drive: "C:Wall.pak" gives
// "/c/Wall.pak", and a bare "C:" gives "/c" with no slash at the end.
INSTANTIATE_TEST_SUITE_P(Paths, DriveMappingTest,
                         ::testing::Values(MappingCase{"C:/Wall.ini", "/c/Wall.ini"},
                                           MappingCase{"c:\\my.ini", "/c/my.ini"},
                                           MappingCase{"D:\\logs\\flat 1.txt", "/d/logs/flat 1.txt"},
                                           MappingCase{"C:Wall.pak", "/c/Wall.pak"}, MappingCase{"C:", "/c"},
                                           MappingCase{"/tmp/flat.txt", nullptr},
                                           MappingCase{"relative\\name.txt", nullptr}),
                         [](const auto& info) { return testsupport::caseName(info.index, info.param.path); });

#ifndef _WIN32
// Drive folders exist only where the system has no drive letters of its own.
TEST(DriveMapping, DriveCIsMadeWhenAFileIsFirstWrittenThere)
{
    const std::string driveFolder = TestEnvironment::instance().drivesFolder() + "/c";
    // Other tests write to drive C too; a folder left by them would let this test pass without the
    // open having made one.
    std::filesystem::remove_all(driveFolder);

    auto& files = platform::SequentialFiles::instance();
    const int16_t nr = files.freeFile();
    files.openForOutput("C:/file.txt", nr);
    files.close(nr);
    EXPECT_TRUE(std::filesystem::is_regular_file(driveFolder + "/file.txt"));
}

TEST(DriveMapping, ADriveLetterWithoutAFolderIsAPathNotFound)
{
    const std::string driveFolder = TestEnvironment::instance().drivesFolder() + "/q";
    auto& files = platform::SequentialFiles::instance();
    const int16_t nr = files.freeFile();
    // Both elements are spelled as std::function because two lambdas have different types and
    // could not share one initializer list. Neither mode may create the folder: only writing to
    // drive C does that.
    for (const auto& open : {std::function<void()>([&] { files.openForOutput("Q:\\spare.ini", nr); }),
                             std::function<void()>([&] { files.openForInput("Q:/spare.ini", nr); })}) {
        try {
            open();
            ADD_FAILURE() << "the open succeeded";
        } catch (const platform::PlatformError& failure) {
            EXPECT_EQ(failure.number(), platform::ErrorNumber::FolderNotFound);
            EXPECT_EQ(failure.description(), "Path not found");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(driveFolder));

    // The same path and file number now work, which shows that the missing folder was the only
    // obstacle and that the failed opens did not use up the number.
    std::filesystem::create_directory(driveFolder);
    files.openForOutput("Q:\\spare.ini", nr);
    files.close(nr);
    EXPECT_TRUE(std::filesystem::is_regular_file(driveFolder + "/spare.ini"));
}

TEST(DriveMapping, MapsNativePathsInsideADriveBackToDrivePaths)
{
    const std::string drives = TestEnvironment::instance().drivesFolder();
    EXPECT_EQ(platform::toDrivePath(drives + "/c/flat/one.txt"), "C:/flat/one.txt");
    // The drive's own folder comes back with a slash, although "C:" maps to "/c" without one.
    EXPECT_EQ(platform::toDrivePath(drives + "/c"), "C:/");
    EXPECT_EQ(platform::toDrivePath("/etc/hosts"), "/etc/hosts");
    // This path also begins with the text of the "/c" folder, but "cc" is no drive letter, so a
    // bare prefix match would be wrong here.
    EXPECT_EQ(platform::toDrivePath(drives + "/cc/x"), drives + "/cc/x");
}

// The dialogs hand out the folder as the system resolves it; the variable may name it otherwise.
TEST(DriveMapping, RecognisesTheDrivesFolderNamedWithATrailingSlashOrThroughALink)
{
    const std::string drives = TestEnvironment::instance().drivesFolder();
    const std::string link = TestEnvironment::instance().root() + "/drives-link";
    std::filesystem::create_directory_symlink(drives, link);
    for (const std::string& named : {drives + "/", drives + "//", link, link + "/"}) {
        testsupport::setEnvironment("WALLBOARD_DRIVES", named);
        // The path stays under the plain folder name while the variable changes, so the link must
        // be resolved before the two are compared.
        EXPECT_EQ(platform::toDrivePath(drives + "/c/flat/one.txt"), "C:/flat/one.txt") << named;
        // Joining "drives/" and "/c/Wall.ini" as they stand would leave a double slash.
        EXPECT_EQ(platform::toNativePath("C:/Wall.ini").find("//"), std::string::npos) << named;
    }
    testsupport::setEnvironment("WALLBOARD_DRIVES", drives);
}

TEST(DriveMapping, UsesAPerUserFolderWhenTheVariableIsUnset)
{
    const std::string saved = TestEnvironment::instance().drivesFolder();
    testsupport::setEnvironment("WALLBOARD_DRIVES", "");
    const std::string mapped = platform::toNativePath("C:/Wall.ini");
    // Has to run before the variable is restored, or the folder would be made under the test's
    // usual drives folder.
    platform::createDriveFolderFor("C:/Wall.ini");
    testsupport::setEnvironment("WALLBOARD_DRIVES", saved);

    const std::string expectedRoot = TestEnvironment::instance().root() + "/home/.local/share/wallboard/drives";
    EXPECT_EQ(mapped, expectedRoot + "/c/Wall.ini");
    EXPECT_TRUE(std::filesystem::is_directory(expectedRoot + "/c"));
}

// Each board of a program has a drives folder of its own; the variable still names one for all.
TEST(DriveMapping, GivesEachBoardAFolderOfItsOwnUnlessTheVariableNamesOne)
{
    const std::string saved = TestEnvironment::instance().drivesFolder();
    const std::string dataHome = TestEnvironment::instance().root() + "/home/.local/share";
    testsupport::setEnvironment("WALLBOARD_DRIVES", "");
    platform::useDrivesOfBoard("lobby");
    const std::string lobby = platform::toNativePath("C:/Wall.pak");
    platform::useDrivesOfBoard("night");
    const std::string night = platform::toNativePath("C:/Wall.pak");
    testsupport::setEnvironment("WALLBOARD_DRIVES", saved);
    // Board "night" is still selected at this point, so a result under the saved folder shows that
    // the variable takes precedence over the board.
    const std::string named = platform::toNativePath("C:/Wall.pak");
    platform::useDrivesOfBoard("");

    EXPECT_EQ(lobby, dataHome + "/wallboard/boards/lobby/drives/c/Wall.pak");
    EXPECT_EQ(night, dataHome + "/wallboard/boards/night/drives/c/Wall.pak");
    EXPECT_EQ(named, saved + "/c/Wall.pak");
    EXPECT_EQ(platform::toNativePath("C:/Wall.pak"), saved + "/c/Wall.pak");
}

#endif

} // namespace
