// The board's health in a continuous run on the real event loop: the notice reaches the sign
// when the database fails for longer than its limit and goes with the next good refresh, the
// health file follows, and an empty table shows the all-clear.
#include "boardfeed/core/Module1.h"
#include "boardfeed/core/flatfile/ConversionGate.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/log/LogHandler.h"
#include "boardfeed/engine/run/RunControl.h"
#include "boardfeed/engine/settings/SettingsFile.h"

#include "platform/core/SequentialFiles.h"

#include "EngineTestSupport.h"
#include "QuietRunView.h"
#include "RunScript.h"
#include "Scripted.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>

namespace {

using enginetest::bytesOf;
using enginetest::putBytes;

// Runs the real RunControl with real files and timers. Each test gives runThrough() a list of
// steps; a step returns false to be asked again later and true to move on.
class BoardHealthRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        enginetest::clearDatabaseSettings();
        enginetest::useActivities(enginetest::threeProblems());
        const auto settings = boardfeed::openSettings();
        // Without this a refresh would not need to go back to the database, and a broken file
        // would not be noticed. The settings are written before the run starts.
        settings->setValue(QStringLiteral("RequeryEachRefresh"), true);
        settings->setValue(QStringLiteral("StaleNoticeAfterSeconds"), 3);
        settings->setValue(QStringLiteral("StaleNoticeText"), QStringLiteral("NO DATA"));
        module.SetFixedPaths();
        module.FlatFileName = "C:/feed.txt";
        // A health file from an earlier test would give samples at once; with it gone, sample()
        // has no value until this run writes one.
        QFile::remove(boardfeed::healthFilePath());
        ticks.callOnTimeout([this] { run.Beat(); });
        ticks.start(1000); // --interval 1
    }
    void TearDown() override
    {
        platform::SequentialFiles::instance().closeAll();
        boardfeed::openSettings()->clear();
    }

    // What the conversion of a flat file gives, made by a module of its own.
    static std::string encodingOf(const std::string& flatFile)
    {
        // Works on files of its own, so the comparison never touches the flat file or packet of
        // the run being watched.
        putBytes("expected.txt", flatFile);
        boardfeed::Module1 reference;
        reference.FlatFileName = "C:/expected.txt";
        reference.PacketPath = "C:/expected.pak";
        reference.ConvertFlatFile();
        return bytesOf("expected.pak");
    }
    static std::string healthFile()
    {
        QFile file(boardfeed::healthFilePath());
        // A file that is missing or cannot be opened reads as empty text, so a step that asks too
        // early just finds no sample and is asked again.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
    // The value of a sample of the health file, by the start of its line.
    static std::optional<double> sample(const std::string& metric)
    {
        // Matches a whole line made of the name, labels in braces and a plain number. A line such
        // as boardfeed_stale{...} 1 gives 1. The multiline option lets ^ and $ match at each line
        // and not only at the ends of the text.
        const QRegularExpression line(QStringLiteral("^%1\\{[^\\n]*\\} ([0-9.]+)$").arg(QString::fromStdString(metric)),
                                      QRegularExpression::MultilineOption);
        const auto match = line.match(QString::fromStdString(healthFile()));
        if (!match.hasMatch())
            return std::nullopt;
        return match.captured(1).toDouble();
    }

    boardfeed::Module1 module;
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query{passwords};
    enginetest::LiveRunView view;
    // Read by the run's clock at each call, so a step can move the time forward while the run goes
    // on.
    int clockAheadSeconds = 0; // the run's clock, ahead of the real one
    // Declared after the module, the query and the view, to which it refers, so they are still
    // there when it is destroyed.
    boardfeed::RunControl run{module, query, view,
                              [this] { return QDateTime::currentDateTime().addSecs(clockAheadSeconds); }};
    testsupport::ScriptedMessageBoxes boxes;
    QTimer ticks;
};

TEST_F(BoardHealthRunTest, AnOutageLongerThanTheLimitPutsTheNoticeOnTheSignUntilTheNextGoodRefresh)
{
    using namespace std::chrono_literals;
    // Kept so that the second step can put the good database back byte for byte.
    const std::string database = bytesOf("activity.sqlite");
    std::string rows;
    QElapsedTimer since;
    // Allows three times the expected time, so 7 s fails only beyond 21 s. The clock is restarted
    // whenever the database file is swapped.
    const auto within = [&since](std::chrono::milliseconds limit) {
        EXPECT_LE(since.elapsed(), limit.count() * 3) << "far beyond its time, even on a loaded machine";
    };
    enginetest::runThrough(
        run, {[&] {
                  // A good refresh on the board, and in the health file.
                  const auto success = sample("boardfeed_last_success_timestamp_seconds");
                  // No sample yet, or a time of 0, means that no refresh has succeeded so far; the
                  // step is asked again.
                  if (!success || *success == 0)
                      return false;
                  EXPECT_NEAR(*success, static_cast<double>(QDateTime::currentSecsSinceEpoch()), 10);
                  EXPECT_EQ(sample("boardfeed_stale"), 0);
                  // Taken while the board is fresh, as the rows that must stay on the sign below
                  // the notice during the outage.
                  rows = bytesOf("feed.txt");
                  putBytes("activity.sqlite", "this is no database, only some text that is long enough to be read");
                  since.start();
                  return true;
              },
              [&] {
                  // The notice is one more line before the old rows, and it goes to the packet
                  // only. Until the limit of 3 s has passed the packet still lacks it and the step
                  // repeats.
                  if (bytesOf("Wall.pak") != encodingOf("NO DATA\r\n" + rows))
                      return false;
                  EXPECT_EQ(bytesOf("feed.txt"), rows) << "the flat file keeps the rows only";
                  EXPECT_EQ(sample("boardfeed_stale"), 1);
                  EXPECT_GE(sample("boardfeed_refresh_failures_total").value_or(0), 1);
                  EXPECT_NE(view.status.find("the sign shows \"NO DATA\""), std::string::npos) << view.status;
                  EXPECT_EQ(view.health, boardfeed::BoardState::Stale);
                  within(7s);
                  putBytes("activity.sqlite", database);
                  since.start();
                  return true;
              },
              [&] {
                  // The packet matches the flat file alone again, so the notice line has gone with
                  // the good refresh.
                  if (bytesOf("Wall.pak") != encodingOf(bytesOf("feed.txt")))
                      return false;
                  within(4s);
                  EXPECT_EQ(sample("boardfeed_stale"), 0);
                  return true;
              }});
    // The run is over here, so this value can only have been left by the stop.
    EXPECT_EQ(sample("boardfeed_running"), 0) << "written at Stop";
}

TEST_F(BoardHealthRunTest, TheStripsAgeTicksByTheMinuteAtRestWhileTheFilesStayAsTheyAre)
{
    // The beats of the timer are what bring refreshes; without them only the run's own display of
    // the age is left to change anything.
    ticks.stop(); // no refresh after the first
    boardfeed::openSettings()->setValue(QStringLiteral("RequeryEachRefresh"), false);
    boardfeed::openSettings()->setValue(QStringLiteral("StaleNoticeAfterSeconds"), 0);
    const std::string health = boardfeed::healthFilePath().toStdString();
    // Identities of both files, taken together, so a single comparison shows whether either was
    // written again.
    const auto identities = [&] {
        return std::make_pair(boardfeed::FileIdentity::of(enginetest::onDrive("Wall.pak")),
                              boardfeed::FileIdentity::of(health));
    };
    auto atRest = identities();
    QElapsedTimer unchanged;
    unchanged.start();
    // Waits until the strip shows the given age, then sets the clock for the next step. The
    // minutes count from the real time and do not add up.
    const auto stripSays = [&](const char* age, int minutesLater) {
        return [&, age, minutesLater] {
            if (view.status.find(age) == std::string::npos)
                return false;
            clockAheadSeconds = 60 * minutesLater;
            return true;
        };
    };
    // First the files settle, then the clock jumps. At +1 minute the strip must say "1 min ago",
    // at +62 it must say "1 h 02 min ago", as 62 minutes are one hour and two. The last step
    // compares the files with those at rest.
    enginetest::runThrough(run, {[&] {
                                     // The conversions that follow a refresh are over.
                                     const auto now = identities();
                                     // Any change restarts the count, so the step passes only
                                     // after both files exist and have stayed the same for 1.5 s.
                                     // A conversion still under way would otherwise look like
                                     // writing at rest.
                                     if (now != atRest || !now.first.exists) {
                                         atRest = now;
                                         unchanged.restart();
                                     }
                                     return now.second.exists && unchanged.elapsed() >= 1500;
                                 },
                                 stripSays("(under 1 min ago)", 1), stripSays("(1 min ago)", 62),
                                 stripSays("(1 h 02 min ago)", 62),
                                 [&] {
                                     EXPECT_EQ(identities(), atRest) << "nothing is written at rest";
                                     return true;
                                 }});
}

TEST_F(BoardHealthRunTest, AnEmptyTableShowsTheAllClear)
{
    // Replaces the three problems of SetUp before the run starts, so that the first refresh
    // already finds no rows.
    enginetest::useActivities({});
    boardfeed::openSettings()->setValue(QStringLiteral("AllClearText"), QStringLiteral("ALL CLEAR"));
    // The text is converted like a flat file of one line, but it is put on the sign only. The flat
    // file goes on telling what the table holds, which is nothing.
    enginetest::runThrough(run, {[&] { return bytesOf("Wall.pak") == encodingOf("ALL CLEAR\r\n"); }});
    EXPECT_EQ(bytesOf("feed.txt"), "") << "the flat file stays empty";
}

} // namespace
