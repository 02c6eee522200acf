// A log file capped in size: a full file moves on to <name>.1 and only the files kept stay.
#include "platform/qt/RotatingLogFile.h"

#include "FileHelpers.h"
#include "TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#ifndef _WIN32
#include "SpecialFiles.h"
#endif

namespace {

using testsupport::TestEnvironment;

// Writes short lines through a RotatingLogFile with a small cap and then reads the log and its
// numbered predecessors back byte by byte. The fixture gives each test an empty place and builds
// the paths, where a suffix such as ".1" selects an earlier file. A second suite, left out on
// Windows, puts a special node at the log's path and checks what reaches standard error instead.
class RotatingLogFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = TestEnvironment::instance().root() + "/logs";
        // Files left by an earlier test would be moved along and change the results. The folder is
        // not made again here, so the log has to create it before its first line.
        QDir(QString::fromStdString(folder)).removeRecursively();
    }
    QString logPath(const char* suffix = "") const
    {
        return QString::fromStdString(folder + "/boardfeed.log" + suffix);
    }
    std::string bytes(const char* suffix = "") const { return testsupport::readBytes(logPath(suffix).toStdString()); }

    std::string folder;
};

TEST_F(RotatingLogFileTest, AFullFileMovesOnAndOnlyThreeEarlierOnesAreKept)
{
    platform::RotatingLogFile log(logPath(), 20, 3);
    // Each line is 10 bytes, so two reach the cap of 20 exactly and still share a file. The third
    // line, c, is the first to move the file on.
    for (char line = 'a'; line <= 'f'; ++line)
        log.write(QByteArray(9, line) + '\n'); // two lines fit in the cap

    EXPECT_EQ(bytes(), "eeeeeeeee\nfffffffff\n");
    EXPECT_EQ(bytes(".1"), "ccccccccc\nddddddddd\n");
    EXPECT_EQ(bytes(".2"), "aaaaaaaaa\nbbbbbbbbb\n");

    // Twelve lines fill six files: kl is the current one, ij, gh and ef are .1 to .3, and ab and
    // cd are gone.
    for (char line = 'g'; line <= 'l'; ++line)
        log.write(QByteArray(9, line) + '\n');
    EXPECT_EQ(bytes(".3"), "eeeeeeeee\nfffffffff\n");
    EXPECT_EQ(bytes(), "kkkkkkkkk\nlllllllll\n");
    EXPECT_FALSE(QFile::exists(logPath(".4")));
}

TEST_F(RotatingLogFileTest, ALineLongerThanTheCapStillGetsAFileOfItsOwn)
{
    platform::RotatingLogFile log(logPath(), 10, 3);
    log.write("short\n");
    // With 6 bytes already in the file, this line of 27 cannot fit under 10, so the short one
    // moves to .1 first.
    log.write("a line longer than the cap\n");
    EXPECT_EQ(bytes(), "a line longer than the cap\n");
    EXPECT_EQ(bytes(".1"), "short\n");
}

TEST_F(RotatingLogFileTest, EveryNewFileBeginsWithTheHeadingWhileItIsSet)
{
    platform::RotatingLogFile log(logPath(), 30, 3);
    log.write("before\n");
    log.setHeading("outage began\n");
    // The open file holds 7 bytes and takes a and b, which makes 27 of 30. Line c would make 37,
    // so it opens a new file: 13 bytes of heading and 10 of its own.
    for (char line = 'a'; line <= 'c'; ++line)
        log.write(QByteArray(9, line) + '\n');
    log.setHeading({});
    // These 21 bytes do not fit behind the 23 already there, so a new file starts, now without a
    // heading.
    log.write(QByteArray(20, 'd') + '\n');

    EXPECT_EQ(bytes(".2"), "before\naaaaaaaaa\nbbbbbbbbb\n") << "the file that was open keeps its start";
    EXPECT_EQ(bytes(".1"), "outage began\nccccccccc\n");
    EXPECT_EQ(bytes(), std::string(20, 'd') + "\n") << "a heading set empty is no longer written";
}

#ifndef _WIN32
class LogFileAsNode : public RotatingLogFileTest, public ::testing::WithParamInterface<testsupport::NodeKind> {};

// A log file that is a FIFO would hold up every line of the program: it is never opened, the
// lines are lost, standard error says why once, and the node stays.
TEST_P(LogFileAsNode, IsNeverOpenedAndStaysThatNode)
{
    // SetUp removed the folder, and the node can only be made in one that exists.
    QDir().mkpath(QString::fromStdString(folder));
    const std::string node = logPath().toStdString();
    const std::string made = testsupport::makeNode(GetParam(), node);
    if (testsupport::isRightsReason(made))
        GTEST_SKIP() << made;
    ASSERT_EQ(made, "");

    platform::RotatingLogFile log(logPath(), 20, 3);
    ::testing::internal::CaptureStderr();
    // Six lines would move a regular file on twice, which is why a missing .1 below proves that
    // nothing was moved.
    for (char line = 'a'; line <= 'f'; ++line)
        log.write(QByteArray(9, line) + '\n');
    const std::string told = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(told, "Error 111: Not a regular file: " + node + " (" + testsupport::nodeWords(GetParam()) +
                        ") - the log file gets no lines\n");
    EXPECT_TRUE(testsupport::isNode(GetParam(), node));
    EXPECT_FALSE(QFile::exists(logPath(".1")));
}

INSTANTIATE_TEST_SUITE_P(Nodes, LogFileAsNode,
                         ::testing::Values(testsupport::NodeKind::Fifo, testsupport::NodeKind::Device,
                                           testsupport::NodeKind::Socket),
                         [](const auto& info) { return std::string(testsupport::nodeName(info.param)); });
#endif

} // namespace
