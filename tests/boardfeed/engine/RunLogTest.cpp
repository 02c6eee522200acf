// Boardfeed's log: the file in the user's state folder, capped and rotated, and the handler that
// writes every message there and to standard error.
#include "boardfeed/engine/RunLog.h"
#include "boardfeed/engine/LogHandler.h"
#include "boardfeed/engine/RotatingLogFile.h"

#include "FileHelpers.h"
#include "TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using testsupport::TestEnvironment;

// The log folder is deleted before each test, since files left by an earlier one would shift the
// rotation and add lines.
class RunLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = TestEnvironment::instance().root() + "/logs";
        QDir(QString::fromStdString(folder)).removeRecursively();
    }
    QString logPath(const char* suffix = "") const
    {
        return QString::fromStdString(folder + "/boardfeed.log" + suffix);
    }
    std::string bytes(const char* suffix = "") const { return testsupport::readBytes(logPath(suffix).toStdString()); }

    std::string folder;
};

TEST_F(RunLogTest, AFullFileMovesOnAndOnlyThreeEarlierOnesAreKept)
{
    boardfeed::RotatingLogFile log(logPath(), 20, 3);
    // A line is 10 bytes with its line feed, so the cap of 20 is reached exactly by two. The third
    // would exceed it, and the file moves to ".1" first.
    for (char line = 'a'; line <= 'f'; ++line)
        log.write(QByteArray(9, line) + '\n'); // two lines fit in the cap

    // The log object is still alive here, so what it writes must be in the file at once and not
    // wait for its end.
    EXPECT_EQ(bytes(), "eeeeeeeee\nfffffffff\n");
    EXPECT_EQ(bytes(".1"), "ccccccccc\nddddddddd\n");
    EXPECT_EQ(bytes(".2"), "aaaaaaaaa\nbbbbbbbbb\n");

    for (char line = 'g'; line <= 'l'; ++line)
        log.write(QByteArray(9, line) + '\n');
    // Six more lines make three more files. Those with c to d and a to b would be the fourth and
    // fifth earlier ones, and they are dropped.
    EXPECT_EQ(bytes(".3"), "eeeeeeeee\nfffffffff\n");
    EXPECT_EQ(bytes(), "kkkkkkkkk\nlllllllll\n");
    EXPECT_FALSE(QFile::exists(logPath(".4")));
}

TEST_F(RunLogTest, ALineLongerThanTheCapStillGetsAFileOfItsOwn)
{
    boardfeed::RotatingLogFile log(logPath(), 10, 3);
    log.write("short\n");
    log.write("a line longer than the cap\n");
    // The line has 27 bytes against a cap of 10. It is neither cut nor split; the file before it
    // moves on, and the line stands alone.
    EXPECT_EQ(bytes(), "a line longer than the cap\n");
    EXPECT_EQ(bytes(".1"), "short\n");
}

TEST_F(RunLogTest, TheFileLiesInTheStateFolderOfTheUser)
{
    // Kept so that the variable can be put back at the end; the tests share one process
    // environment.
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    testsupport::setEnvironment("XDG_STATE_HOME", folder);
    EXPECT_EQ(boardfeed::logFilePath().toStdString(), folder + "/wallboard/boardfeed.log");
    // Without a value the path falls back to .local/state in the home folder.
    testsupport::setEnvironment("XDG_STATE_HOME", "");
    EXPECT_EQ(boardfeed::logFilePath(), QDir::homePath() + "/.local/state/wallboard/boardfeed.log");
    testsupport::setEnvironment("XDG_STATE_HOME", before.toStdString());
}

TEST_F(RunLogTest, TheHandlerWritesEachMessageAsOneLineOfTheFile)
{
    // Set before the handler goes in, so that the messages land in the test folder and not in the
    // user's own log.
    testsupport::setEnvironment("XDG_STATE_HOME", folder);
    boardfeed::installLogHandler();
    qCInfo(boardfeedLog) << "Refresh: 3 rows";
    qCWarning(boardfeedLog) << "Refresh failed";
    // Passing null brings back Qt's own handler, so messages of later tests stay out of this file.
    qInstallMessageHandler(nullptr);

    const QString text = QString::fromStdString(testsupport::readBytes(folder + "/wallboard/boardfeed.log"));
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << text.toStdString();
    // Only the end of the line is compared, because it starts with the time of writing, which is
    // checked separately below.
    EXPECT_TRUE(lines[0].endsWith(" info wallboard.boardfeed: Refresh: 3 rows")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(" warning wallboard.boardfeed: Refresh failed")) << lines[1].toStdString();
    EXPECT_TRUE(QDateTime::fromString(lines[0].section(' ', 0, 0), Qt::ISODateWithMs).isValid())
        << lines[0].toStdString();
}

} // namespace
