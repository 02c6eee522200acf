// Boardfeed's log: the file in the user's state folder, and the handler that writes every
// message there and to standard error; each board's own log, health and settings files.
#include "boardfeed/engine/log/RunLog.h"
#include "boardfeed/core/board/BoardName.h"
#include "boardfeed/engine/log/LogHandler.h"
#include "boardfeed/engine/run/OutageLog.h"
#include "boardfeed/engine/settings/SettingsFile.h"

#include "FileHelpers.h"
#include "TestEnvironment.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using testsupport::TestEnvironment;

class RunLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = TestEnvironment::instance().root() + "/logs";
        // The log is appended to, so a folder left by an earlier test would spoil the counts of
        // lines and the checks for absent files.
        QDir(QString::fromStdString(folder)).removeRecursively();
    }
    std::string folder;
};

TEST_F(RunLogTest, TheFileLiesInTheStateFolderOfTheUser)
{
    // The variable belongs to the whole process, so its value is kept and put back at the end for
    // the tests that follow.
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    testsupport::setEnvironment("XDG_STATE_HOME", folder);
    EXPECT_EQ(boardfeed::logFilePath().toStdString(), folder + "/wallboard/boardfeed.log");
    // An empty value counts as none: the path falls back to .local/state in the home folder.
    testsupport::setEnvironment("XDG_STATE_HOME", "");
    EXPECT_EQ(boardfeed::logFilePath(), QDir::homePath() + "/.local/state/wallboard/boardfeed.log");
    testsupport::setEnvironment("XDG_STATE_HOME", before.toStdString());
}

TEST_F(RunLogTest, TheHandlerWritesEachMessageAsOneLineOfTheFile)
{
    testsupport::setEnvironment("XDG_STATE_HOME", folder);
    boardfeed::installLogHandler();
    qCInfo(boardfeedLog) << "Refresh: 3 rows";
    qCWarning(boardfeedLog) << "Refresh failed";
    // Gives messages back to Qt's own handler before the file is read, so nothing logged later
    // lands in it.
    qInstallMessageHandler(nullptr);

    const QString text = QString::fromStdString(testsupport::readBytes(folder + "/wallboard/boardfeed.log"));
    // Each message ends with a line break, which would give an empty last part; skipping empty
    // parts leaves exactly the two messages.
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << text.toStdString();
    // Only the end of the line is compared because it starts with the time of writing. That time
    // is checked below as the part before the first space, in ISO form with milliseconds.
    EXPECT_TRUE(lines[0].endsWith(" info wallboard.boardfeed: Refresh: 3 rows")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(" warning wallboard.boardfeed: Refresh failed")) << lines[1].toStdString();
    EXPECT_TRUE(QDateTime::fromString(lines[0].section(' ', 0, 0), Qt::ISODateWithMs).isValid())
        << lines[0].toStdString();
}

// A named board's log, health file and settings file carry its name; its lines name it too.
TEST_F(RunLogTest, ANamedBoardHasFilesOfItsOwnAndItsLinesNameIt)
{
    testsupport::setEnvironment("XDG_STATE_HOME", folder);
    EXPECT_EQ(boardfeed::healthFilePath().toStdString(), folder + "/wallboard/boardfeed.prom");
    // Read before the name is set, since openSettings() goes by the current board at the time of
    // the call. Both names are compared further down.
    const QString plainSettings = boardfeed::openSettings()->fileName();
    boardfeed::board::setCurrent("lobby");
    EXPECT_EQ(boardfeed::logFilePath().toStdString(), folder + "/wallboard/boardfeed-lobby.log");
    EXPECT_EQ(boardfeed::healthFilePath().toStdString(), folder + "/wallboard/boardfeed-lobby.prom");
    const QString boardSettings = boardfeed::openSettings()->fileName();
    // Installed after the board is named, so that the file and the "[lobby]" in each line belong
    // to that board.
    boardfeed::installLogHandler();
    qCInfo(boardfeedLog) << "Refresh: 3 rows";
    qInstallMessageHandler(nullptr);
    // The current board is shared by the whole process; left set, it would change the paths of
    // every later test. The last check shows that the plain name is back.
    boardfeed::board::setCurrent("");

    EXPECT_TRUE(plainSettings.endsWith("/wallboard/Boardfeed.conf")) << plainSettings.toStdString();
    EXPECT_EQ(boardSettings, QFileInfo(plainSettings).absolutePath() + "/Boardfeed-lobby.conf");
    const std::string text = testsupport::readBytes(folder + "/wallboard/boardfeed-lobby.log");
    EXPECT_NE(text.find(" info wallboard.boardfeed [lobby]: Refresh: 3 rows\n"), std::string::npos) << text;
    EXPECT_FALSE(testsupport::fileExists(folder + "/wallboard/boardfeed.log")) << "the board without a name's log";
    EXPECT_EQ(boardfeed::logFilePath().toStdString(), folder + "/wallboard/boardfeed.log");
}

TEST_F(RunLogTest, ARotationKeepsTheLineWhereThePresentOutageBegan)
{
    const QString path = QString::fromStdString(folder + "/boardfeed.log");
    // A small limit of 2000 makes the file rotate within the test, without writing a log of real
    // size.
    boardfeed::installLogHandler(path, 2000, 3);
    // Reads the file again at each call, because a rotation puts a new file at the same path.
    const auto firstLine = [&] {
        return QString::fromStdString(testsupport::readBytes(path.toStdString())).section('\n', 0, 0);
    };
    // 50 lines of 80 characters are 4000, twice the limit of 2000 even before the time and
    // category of each line. The file that was present at the start has thus been rotated away.
    const auto fillTheFileTwice = [] {
        for (int line = 0; line < 50; ++line)
            qCInfo(boardfeedLog).noquote() << QString(80, QLatin1Char('x'));
    };
    {
        boardfeed::OutageLog outage(&QDateTime::currentDateTime);
        // Logged once, before the filling. If it is still the first line afterwards, the rotation
        // must have carried it into the new file.
        outage.Failed("Refresh failed: the server is gone");
        fillTheFileTwice();
        EXPECT_TRUE(
            firstLine().contains(" warning wallboard.boardfeed: Board stale: Refresh failed: the server is gone"))
            << firstLine().toStdString();
        // The lines written after this force further rotations, and these must start their files
        // without the old outage.
        outage.Ended();
        fillTheFileTwice();
    }
    qInstallMessageHandler(nullptr);
    EXPECT_FALSE(firstLine().contains("Board stale")) << "an outage that ended is no longer repeated";
}

} // namespace
