// A log file capped in size: a full file moves on to <name>.1 and only the files kept stay.
#include "platform/qt/RotatingLogFile.h"

#include "FileHelpers.h"
#include "TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using testsupport::TestEnvironment;

class RotatingLogFileTest : public ::testing::Test {
protected:
    // Removes the logs of an earlier test or run, which would otherwise be moved on and counted
    // with the new ones.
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

TEST_F(RotatingLogFileTest, AFullFileMovesOnAndOnlyThreeEarlierOnesAreKept)
{
    // Each line is 10 bytes, so two fill the cap of 20 exactly and the third opens a new file: a
    // and b move to .1, then to .2 when e arrives.
    platform::RotatingLogFile log(logPath(), 20, 3);
    for (char line = 'a'; line <= 'f'; ++line)
        log.write(QByteArray(9, line) + '\n'); // two lines fit in the cap

    EXPECT_EQ(bytes(), "eeeeeeeee\nfffffffff\n");
    EXPECT_EQ(bytes(".1"), "ccccccccc\nddddddddd\n");
    EXPECT_EQ(bytes(".2"), "aaaaaaaaa\nbbbbbbbbb\n");

    // Six more lines move the files on three times. The pair e and f ends at .3, and the two older
    // pairs are dropped.
    for (char line = 'g'; line <= 'l'; ++line)
        log.write(QByteArray(9, line) + '\n');
    EXPECT_EQ(bytes(".3"), "eeeeeeeee\nfffffffff\n");
    EXPECT_EQ(bytes(), "kkkkkkkkk\nlllllllll\n");
    EXPECT_FALSE(QFile::exists(logPath(".4")));
}

TEST_F(RotatingLogFileTest, ALineLongerThanTheCapStillGetsAFileOfItsOwn)
{
    // The long line has 27 bytes against a cap of 10; it is written whole, after "short" has moved
    // on.
    platform::RotatingLogFile log(logPath(), 10, 3);
    log.write("short\n");
    log.write("a line longer than the cap\n");
    EXPECT_EQ(bytes(), "a line longer than the cap\n");
    EXPECT_EQ(bytes(".1"), "short\n");
}

TEST_F(RotatingLogFileTest, EveryNewFileBeginsWithTheHeadingWhileItIsSet)
{
    // The first file holds 7 + 10 + 10 = 27 bytes, so c would pass 30 and opens a new file: 13
    // bytes of heading and 10 of line. The 21 bytes of d then open the third.
    platform::RotatingLogFile log(logPath(), 30, 3);
    log.write("before\n");
    log.setHeading("outage began\n");
    for (char line = 'a'; line <= 'c'; ++line)
        log.write(QByteArray(9, line) + '\n');
    log.setHeading({});
    log.write(QByteArray(20, 'd') + '\n');

    EXPECT_EQ(bytes(".2"), "before\naaaaaaaaa\nbbbbbbbbb\n") << "the file that was open keeps its start";
    EXPECT_EQ(bytes(".1"), "outage began\nccccccccc\n");
    EXPECT_EQ(bytes(), std::string(20, 'd') + "\n") << "a heading set empty is no longer written";
}

} // namespace
