// The drive, directory and file lists: what they offer, where they move and what they report.
#include "platform/widgets/FileListBoxes.h"
#include "platform/core/PlatformError.h"

#include "FileHelpers.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::DirListBox;
using platform::DriveListBox;
using platform::FileListBox;
using testsupport::TestEnvironment;

// Files are created under the native path, while the lists are given drive paths such as C:/logs.
// Both must name the same folder for the checks to mean anything.
std::string onDrive(char drive, const std::string& relative)
{
    return TestEnvironment::instance().nativeOnDrive(drive, relative);
}
using testsupport::makeFolder;

// The letter comes back in lower case with its colon, whatever follows it. A path without a drive
// letter belongs to "/".
TEST(FileListBoxes, TheDriveOfAPathIsItsLetterOrTheFileSystemRoot)
{
    EXPECT_EQ(platform::driveOf("C:/logs"), "c:");
    EXPECT_EQ(platform::driveOf("d:"), "d:");
    EXPECT_EQ(platform::driveOf("/tmp/flat.txt"), "/");
}

#ifndef _WIN32
TEST(FileListBoxes, TheDriveListOffersTheMappedDrivesAndTheFileSystemRoot)
{
    makeFolder(onDrive('c', ""));
    makeFolder(onDrive('e', ""));
    // This folder sits in the drives folder under a name longer than one letter, so the list has
    // to pass over it, both bare and with a colon added.
    makeFolder(TestEnvironment::instance().drivesFolder() + "/notadrive");
    DriveListBox drives;
    QStringList offered;
    for (int i = 0; i < drives.count(); ++i)
        offered << drives.itemText(i);
    EXPECT_TRUE(offered.contains("c:")) << offered.join(' ').toStdString();
    EXPECT_TRUE(offered.contains("e:"));
    EXPECT_TRUE(offered.contains("/"));
    EXPECT_FALSE(offered.contains("notadrive:"));
    EXPECT_FALSE(offered.contains("notadrive"));
}
#endif

TEST(FileListBoxes, TheDriveListReportsAChangeOnlyWhenTheSelectionMoves)
{
    makeFolder(onDrive('c', ""));
    DriveListBox drives;
    // The spy is attached after this first selection, so the count starts at zero with c: current.
    drives.SetDrive("C:/anything");
    QSignalSpy changes(&drives, &DriveListBox::Change);
    drives.SetDrive("c:");
    EXPECT_EQ(changes.count(), 0);
    // This test makes no folder for f:, yet the selection still moves there and counts as one
    // change.
    drives.SetDrive("F:/new");
    EXPECT_EQ(drives.Drive(), "f:");
    EXPECT_EQ(changes.count(), 1);
}

TEST(FileListBoxes, TheDirectoryListMovesToFoldersAndRemembersEachDrivesLastFolder)
{
    makeFolder(onDrive('c', "logs/old"));
    makeFolder(onDrive('d', ""));
    DirListBox dirs;
    QSignalSpy changes(&dirs, &DirListBox::Change);

    dirs.SetPath("C:/logs");
    EXPECT_EQ(dirs.Path(), "C:/logs");
    // The same folder written with backslashes is no move, so the count stays at one.
    dirs.SetPath("C:\\logs");
    EXPECT_EQ(changes.count(), 1);

    // A bare drive letter asks for the drive's remembered folder. Nothing was visited on d: yet,
    // so its root is taken, while the later "c:" returns to C:/logs. With the first move that
    // makes three changes.
    dirs.SetPath("d:");
    EXPECT_EQ(dirs.Path(), "D:/");
    dirs.SetPath("c:");
    EXPECT_EQ(dirs.Path(), "C:/logs");
    EXPECT_EQ(changes.count(), 3);

    // A remembered folder that has gone since leaves its drive reachable at the root.
    dirs.SetPath("C:/logs/old");
    dirs.SetPath("d:");
    // The folder is removed while d: is current, so the list still remembers it when c: is asked
    // for again.
    QDir(QString::fromStdString(onDrive('c', "logs/old"))).removeRecursively();
    dirs.SetPath("c:");
    EXPECT_EQ(dirs.Path(), "C:/");
}

TEST(FileListBoxes, AFolderThatCannotBeReadIsAnErrorAndTheListStays)
{
    makeFolder(onDrive('c', "logs"));
    testsupport::writeBytes(onDrive('c', "plain.txt"), "x");
    DirListBox dirs;
    FileListBox files;
    dirs.SetPath("C:/logs");
    files.SetPath("C:/logs");
    QSignalSpy changes(&dirs, &DirListBox::Change);

    // One path does not exist and the other is a file, and both lists must refuse each. A refused
    // move leaves the old path in place and sends no Change.
    for (const char* unreadable : {"C:/missing", "C:/plain.txt"}) {
        EXPECT_THROW(dirs.SetPath(unreadable), platform::PlatformError) << unreadable;
        EXPECT_THROW(files.SetPath(unreadable), platform::PlatformError) << unreadable;
    }
    EXPECT_EQ(dirs.Path(), "C:/logs");
    EXPECT_EQ(files.Path(), "C:/logs");
    EXPECT_EQ(changes.count(), 0);
}

TEST(FileListBoxes, TheFileListShowsTheFilesOfItsFolderAndReportsTheOneClicked)
{
    makeFolder(onDrive('c', "listed/sub"));
    testsupport::writeBytes(onDrive('c', "listed/flat.txt"), "x");
    FileListBox files;
    files.resize(200, 200);
    files.show();
    // The click further down needs a laid-out, visible list, because its position is taken from
    // the row's rectangle.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&files));
    auto* model = qobject_cast<QFileSystemModel*>(files.model());
    ASSERT_NE(model, nullptr);
    // QFileSystemModel reads folders in the background. The spy must exist before SetPath, or the
    // signal for this folder could be missed.
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    files.SetPath("C:/listed");
    EXPECT_EQ(files.FileName(), "");

    const QString folder = QDir::cleanPath(QString::fromStdString(onDrive('c', "listed")));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The model may report other folders as well, so the wait looks for this folder's path,
        // cleaned on both sides to compare equal.
        for (const QList<QVariant>& arguments : loaded)
            if (QDir::cleanPath(arguments.at(0).toString()) == folder)
                return true;
        return false;
    }));
    ASSERT_EQ(model->rowCount(files.rootIndex()), 1); // the subfolder is not listed
    QSignalSpy clicks(&files, &FileListBox::Click);
    const QModelIndex file = files.model()->index(0, 0, files.rootIndex());
    // Item views receive the mouse on their viewport, and visualRect is given in its coordinates.
    QTest::mouseClick(files.viewport(), Qt::LeftButton, {}, files.visualRect(file).center());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(files.FileName(), "flat.txt");
    EXPECT_EQ(files.Path(), "C:/listed");

    // Moving to another folder drops the chosen file name, so a name cannot be joined to a folder
    // it was not clicked in.
    files.SetPath("C:/");
    EXPECT_EQ(files.Path(), "C:/");
    EXPECT_EQ(files.FileName(), "");

    // Back in the folder, the file clicked before is no longer highlighted.
    files.SetPath("C:/listed");
    EXPECT_EQ(files.FileName(), "");
    EXPECT_TRUE(files.selectionModel()->selectedIndexes().isEmpty());
}

} // namespace
