// The file-open dialog the toolkit draws: typed names of new files accepted, the drives in its
// side bar by their names, the chosen file given back as a drive path.
#include "platform/widgets/QtFileOpenDialog.h"

#include "FileHelpers.h"
#include "TestEnvironment.h"

#include <QAbstractItemView>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using platform::FileOpenDialog;
using testsupport::TestEnvironment;

QString nativeFolderOfDrive(char drive)
{
    return QDir::cleanPath(QString::fromStdString(TestEnvironment::instance().nativeOnDrive(drive, "")));
}

class FileOpenDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::makeFolder(TestEnvironment::instance().nativeOnDrive('c', ""));
        testsupport::makeFolder(TestEnvironment::instance().nativeOnDrive('e', ""));
    }

    // Shows the dialog without waiting for it, as a user sees it.
    void open(FileOpenDialog& dialog)
    {
        dialog.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
};

TEST_F(FileOpenDialogTest, IsTheToolkitsOwnAndAcceptsATypedNameOfANewFile)
{
    testsupport::removeOnDrive("new.ini");
    FileOpenDialog dialog({"", "C:\\*.ini", "*.ini"});
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    open(dialog);
    EXPECT_EQ(QDir::cleanPath(dialog.directory().absolutePath()), nativeFolderOfDrive('c'));

    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, QStringLiteral("new.ini"));
    QTest::keyClick(name, Qt::Key_Return);

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenFile(), std::optional<std::string>("C:/new.ini"));
    EXPECT_FALSE(testsupport::existsOnDrive("new.ini"));
}

TEST_F(FileOpenDialogTest, ACancelledDialogChoosesNothing)
{
    FileOpenDialog dialog({"", "C:\\*.ini", "*.ini"});
    open(dialog);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.chosenFile(), std::nullopt);
}

#ifndef _WIN32
TEST_F(FileOpenDialogTest, ItsSideBarListsTheDrivesByTheirNames)
{
    FileOpenDialog dialog({"", "C:\\*.ini", "*.ini"});
    auto* sideBar = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    ASSERT_NE(sideBar, nullptr);
    QSignalSpy renamed(sideBar->model(), &QAbstractItemModel::dataChanged);
    open(dialog);
    // Once it has read the folders, the toolkit names the entries again by the folders' own
    // names, each such change followed by the dialog's own; the drives' names must last.
    static_cast<void>(QTest::qWaitFor([&] { return renamed.count() >= 2; }, 2000)); // the names tell

    // The side bar's rows follow its list of folders.
    const QList<QUrl> folders = dialog.sidebarUrls();
    ASSERT_EQ(folders.size(), sideBar->model()->rowCount());
    QMap<QString, QString> nameOfFolder;
    for (int row = 0; row < folders.size(); ++row)
        nameOfFolder[QDir::cleanPath(folders.at(row).toLocalFile())] =
            sideBar->model()->index(row, 0).data().toString();
    EXPECT_EQ(nameOfFolder.value(nativeFolderOfDrive('c')), "C:");
    EXPECT_EQ(nameOfFolder.value(nativeFolderOfDrive('e')), "E:");
    EXPECT_EQ(nameOfFolder.value(QStringLiteral("/")), "/");
    EXPECT_EQ(folders.constLast().toLocalFile(), "/");
}
#endif

// The detail view shows each column in full: a file's size and date are never cut.
TEST_F(FileOpenDialogTest, ItsDetailColumnsFitTheirContents)
{
    testsupport::writeBytes(TestEnvironment::instance().nativeOnDrive('c', "roster-with-a-long-name.ini"),
                            std::string(123456, 'x'));
    FileOpenDialog dialog({"", "C:\\*.ini", "*.ini"});
    dialog.setViewMode(QFileDialog::Detail);
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(details, nullptr);
    open(dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->model()->rowCount(details->rootIndex()) > 0; }, 5000));
    QTest::qWait(50); // the view sizes its columns once the rows have arrived
    for (int column = 0; column < details->header()->count(); ++column) {
        SCOPED_TRACE(column);
        EXPECT_GE(details->header()->sectionSize(column),
                  static_cast<QAbstractItemView*>(details)->sizeHintForColumn(column));
        EXPECT_GE(details->header()->sectionSize(column), details->header()->sectionSizeHint(column));
    }
}

} // namespace
