// The drive, directory and file lists of the editor as it starts: on the program's current
// folder, all three, with that folder in view in the directory list until the user scrolls it.
#include "rostermanager/core/Module1.h"
#include "rostermanager/windows/Form1.h"

#include "platform/widgets/FileListBoxes.h"

#include "FileHelpers.h"
#include "Scripted.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::TestEnvironment;

// Starts the program in another current folder, and puts the old one back.
class StartedIn {
public:
    explicit StartedIn(const std::string& nativeFolder) : before_(QDir::currentPath())
    {
        QDir::setCurrent(QString::fromStdString(nativeFolder));
    }
    ~StartedIn() { QDir::setCurrent(before_); }

private:
    QString before_;
};

TEST(ListsAtStart, ShowTheCurrentFolderWithItInViewInTheDirectoryList)
{
    // More folders above the current one than the directory list can show at once.
    for (int n = 0; n < 40; ++n)
        testsupport::makeFolder(TestEnvironment::instance().nativeOnDrive('c', "folder" + std::to_string(n + 10)));
    testsupport::makeFolder(TestEnvironment::instance().nativeOnDrive('c', "started/here"));
    StartedIn started(TestEnvironment::instance().nativeOnDrive('c', "started/here"));

    testsupport::ScriptedMessageBoxes boxes;
    rostermanager::Module1 module;
    rostermanager::Form1 form(module);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* drives = form.findChild<platform::DriveListBox*>(QStringLiteral("Drive1"));
    auto* dirs = form.findChild<platform::DirListBox*>(QStringLiteral("Dir1"));
    auto* files = form.findChild<platform::FileListBox*>(QStringLiteral("File1"));
    ASSERT_TRUE(drives && dirs && files);

    EXPECT_EQ(drives->Drive(), "c:");
    EXPECT_EQ(dirs->Path(), "C:/started/here");
    EXPECT_EQ(files->Path(), "C:/started/here");

    // The folders are read and sorted in the background; once the drive's are, with "started"
    // after the 40 others, the current folder is in view.
    const QPersistentModelIndex startedRow = dirs->currentIndex().parent();
    ASSERT_EQ(startedRow.parent().data().toString(), "C:/");
    ASSERT_TRUE(QTest::qWaitFor([&] { return startedRow.row() == 40; }, 3000));
    const auto currentInView = [&] {
        const QModelIndex current = dirs->currentIndex();
        return current.data().toString() == QLatin1String("here") &&
               dirs->viewport()->rect().contains(dirs->visualRect(current));
    };
    EXPECT_TRUE(QTest::qWaitFor(currentInView, 3000));

    // Once the user scrolls the list, a folder that appears later leaves it where the user put it.
    dirs->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    testsupport::makeFolder(TestEnvironment::instance().nativeOnDrive('c', "appeared"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dirs->model()->rowCount(startedRow.parent()) == 42; }, 3000));
    QCoreApplication::processEvents();
    EXPECT_EQ(dirs->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(boxes.notices.empty());
}

} // namespace
