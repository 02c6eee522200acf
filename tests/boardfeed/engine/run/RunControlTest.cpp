// The run control without a window: Start, the single shot, the continuous loop with its walk
// and hand-overs, Stop, the beat and the interval, on a small activity database.
#include "boardfeed/engine/run/RunControl.h"
#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/log/LogHandler.h"
#include "boardfeed/engine/run/FlatFileLine.h"
#include "boardfeed/engine/run/RunView.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"

#include "platform/core/SequentialFiles.h"

#include "EngineTestSupport.h"
#include "LogCapture.h"
#include "Scripted.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <stdexcept>

#include <unistd.h>

namespace {

using boardfeed::BeatColour;
using enginetest::bytesOf;
using enginetest::problem;
using enginetest::rowsOf;
using Rows = std::vector<std::string>;

// The main window as the run control sees it, with a script of what the user does in each
// hand-over (numbered from 1).
class ScriptedRunView : public boardfeed::RunView {
public:
    bool SingleShotSelected() const override { return singleShot; }
    bool SeverityTwoTicked() const override { return severityTwo; }
    int IntervalSliderValue() const override { return intervalSlider; }
    void SetConfigureAndIntervalVisible(bool visible) override { configureAndIntervalVisible = visible; }
    void HideStreamSlider() override { streamSliderVisible = false; }
    void SetStopVisible(bool visible) override
    {
        // The second flag remembers a Stop button that was shown and hidden again, which the first
        // one alone would not reveal after the run.
        stopVisible = visible;
        stopEverShown = stopEverShown || visible;
    }
    void SetTimerInterval(int milliseconds) override { timerInterval = milliseconds; }
    void SetIntervalCaption(const std::string& caption) override { intervalCaption = caption; }
    void SetBeatColour(BeatColour colour) override { beats.push_back(colour); }
    void ShowActivity(const boardfeed::ActivityShown& row) override { shown.push_back(row); }
    void ShowRunStatus(const std::string& text, const std::string& details, boardfeed::BoardState shown) override
    {
        status = text;
        statusDetails = details;
        health = shown;
    }
    // The pass's hand-over counts with the walk's: the script numbers them all.
    void HandOverWaitingUpTo(int milliseconds) override
    {
        // The allowed wait is noted but not waited for, so these tests run as fast as the passes
        // do.
        waits.push_back(milliseconds);
        HandOver();
    }
    void HandOver() override
    {
        // The count goes up before the lookup, so the first hand-over is number 1. A hand-over
        // without a step goes by quietly up to number 100; after that the exception ends a run
        // that a missing Stop would keep going forever.
        ++handOvers;
        const auto step = script.find(handOvers);
        if (step != script.end())
            step->second();
        else if (handOvers > 100)
            throw std::runtime_error("the run never ended");
        // As the window's hand-over does: the file notifications of the step reach the run.
        QCoreApplication::processEvents();
    }

    bool singleShot = false;
    bool severityTwo = false;
    int intervalSlider = 30000;
    bool configureAndIntervalVisible = true;
    bool streamSliderVisible = true;
    bool stopVisible = false;
    bool stopEverShown = false;
    int timerInterval = 0;
    std::string intervalCaption;
    std::vector<BeatColour> beats;
    std::vector<boardfeed::ActivityShown> shown;
    // A text that no run writes, so a test can tell whether the status has been touched.
    std::string status = "Data1";
    std::string statusDetails;
    boardfeed::BoardState health = boardfeed::BoardState::Fresh;
    std::vector<int> waits; // what each pass's hand-over was allowed to wait
    int handOvers = 0;
    // Keyed by the number of the hand-over. A step stays in the map after it has run, which
    // matters to a test that sets the count back to 0.
    std::map<int, std::function<void()>> script;
};

// The clock of the run stands still at this moment, which is why the expected texts hold 08:30:15
// and an age of "under 1 min ago".
const QDateTime kShotMoment(QDate(2024, 5, 17), QTime(8, 30, 15));

// Drives the run control without timers: the view's script acts at numbered hand-overs, and ticks
// are direct calls of Beat. Start blocks until the run ends, so the whole script, a Stop included,
// has to be set before it.
class RunControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        enginetest::useActivities(enginetest::threeProblems());
        module.FlatFileName = "C:/feed.txt";
        module.SetFixedPaths();
        testsupport::removeOnDrive("feed.txt");
        testsupport::removeOnDrive("Wall.pak");
    }
    void TearDown() override { platform::SequentialFiles::instance().closeAll(); }

    // The labels get the first row once at the Start and again from the walk, so a continuous run
    // over three rows gives 300, 300, 200, 500.
    std::vector<std::string> shownNumbers() const
    {
        std::vector<std::string> numbers;
        for (const auto& row : view.shown)
            numbers.push_back(row.activityNumber);
        return numbers;
    }
    void stopAt(int handOver)
    {
        // Replaces a step already set for this number. With three rows the first walk uses
        // hand-overs 1 to 3, so 4 is the first one outside a walk.
        view.script[handOver] = [this] { run.Stop(); };
    }

    boardfeed::Module1 module;
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query{passwords};
    ScriptedRunView view;
    // Built on the members above, which must stay declared before it. The last argument is the
    // clock, fixed here.
    boardfeed::RunControl run{module, query, view, [] { return kShotMoment; }};
    testsupport::ScriptedMessageBoxes boxes;
};

TEST_F(RunControlTest, ASingleShotWritesOneTimeStampLineAndLeavesThePacketFileAlone)
{
    // Gives the packet file a content that no conversion would produce, so a conversion during the
    // single shot would show.
    enginetest::putBytes("Wall.pak", "the board's packets");
    view.singleShot = true;
    run.Start();

    // The expected line comes from the same function with its default locale, so the test holds on
    // a machine with any locale.
    EXPECT_EQ(bytesOf("feed.txt"), boardfeed::timeStampLine(kShotMoment) + "\r\n");
    EXPECT_EQ(bytesOf("Wall.pak"), "the board's packets");
    EXPECT_EQ(shownNumbers(), (Rows{"300", "200"})) << "the labels stay on the second row";
    EXPECT_EQ(view.handOvers, 0);
    EXPECT_FALSE(view.stopEverShown);
    EXPECT_TRUE(view.configureAndIntervalVisible);
    EXPECT_FALSE(view.streamSliderVisible) << "the stream slider is not shown again";
    EXPECT_TRUE(module.Running) << "a single shot leaves the flag up";
    EXPECT_TRUE(boxes.notices.empty());
}

// With a single row there is no second one to step to, so the labels are set once.
TEST_F(RunControlTest, ASingleShotOnOneRowLeavesTheLabelsOnIt)
{
    enginetest::useActivities({problem(42, 101, "ONLY")});
    view.singleShot = true;
    run.Start();
    EXPECT_EQ(shownNumbers(), (Rows{"42"}));
    EXPECT_EQ(enginetest::linesOf("feed.txt").size(), 1u);
}

// Follows one run through eleven hand-overs: four for the first refresh, three for passes that
// only convert, and four for the refresh that the tick at 7 brings. The conversion of a pass comes
// after its hand-over, so its result is seen in the next step.
TEST_F(RunControlTest, ContinuousRunRefreshesOncePerTickAndConvertsWhatChanged)
{
    // Hand-overs 1 to 3 are the walk of the first refresh, 4 the end of its pass.
    view.script[1] = [this] {
        EXPECT_TRUE(view.stopVisible);
        EXPECT_FALSE(view.configureAndIntervalVisible);
        EXPECT_EQ(view.beats, (std::vector<BeatColour>{BeatColour::RefreshDue}));
    };
    view.script[2] = [this] {
        // Beat inverts the module's flag, so this tick during the walk gives RefreshDone and no
        // new refresh. The hand-over numbers below would shift if it started one.
        run.Beat(); // a tick during the walk starts no extra refresh
        EXPECT_EQ(view.beats.back(), BeatColour::RefreshDone);
    };
    view.script[4] = [this] {
        EXPECT_FALSE(testsupport::fileExists(enginetest::onDrive("feed.txt")))
            << "the refresh's flat file takes its place with its packet file";
    };
    view.script[5] = [this] {
        EXPECT_EQ(rowsOf("feed.txt"), (Rows{" 1; 300", " 1; 200", " 7; 500"})) << "the first row is written too";
        EXPECT_EQ(enginetest::packetRecords(), 3u);
        // Written by the test in place of the run's rows. The next step finds it converted to one
        // record and still in the flat file, which shows that a pass without a tick does not
        // refresh.
        enginetest::putBytes("feed.txt", "marker\r\n");
    };
    view.script[6] = [this] {
        EXPECT_EQ(bytesOf("feed.txt"), "marker\r\n") << "no refresh without a tick";
        EXPECT_EQ(enginetest::packetRecords(), 1u) << "the conversion takes the flat file as it is";
        testsupport::removeOnDrive("Wall.pak");
    };
    view.script[7] = [this] {
        EXPECT_EQ(enginetest::packetRecords(), 1u) << "a deleted packet file is written again without a refresh";
        // The flag is up since the refresh ended; this tick takes it down, and the next pass
        // refreshes.
        run.Beat();
        EXPECT_EQ(view.beats.back(), BeatColour::RefreshDue);
    };
    // The tick at 7 makes the next pass refresh: its walk hands over at 8 to 10, its pass at 11.
    view.script[11] = [this] {
        EXPECT_EQ(bytesOf("feed.txt"), "marker\r\n") << "until the conversion of the pass";
        // Stop gives the settings controls back at once, while its own button goes away when Start
        // returns.
        run.Stop();
        EXPECT_TRUE(view.configureAndIntervalVisible);
        EXPECT_TRUE(view.stopVisible) << "Stop stays until the pass ends";
    };
    run.Start();

    EXPECT_EQ(view.handOvers, 11);
    EXPECT_EQ(rowsOf("feed.txt"), (Rows{" 1; 300", " 1; 200", " 7; 500"}));
    EXPECT_EQ(enginetest::packetRecords(), 3u);
    EXPECT_FALSE(view.stopVisible);
    EXPECT_TRUE(view.configureAndIntervalVisible);
    EXPECT_FALSE(module.Running);
    EXPECT_TRUE(boxes.notices.empty());
}

// The first hand-over comes after the first row. Stop there lets the walk write row 200 and ends
// it before row 500; the second hand-over is then the one of the pass. The labels show 300 twice,
// once from the Start and once from the walk.
TEST_F(RunControlTest, StopDuringAWalkWritesAtMostOneMoreRow)
{
    stopAt(1);
    run.Start();

    EXPECT_EQ(rowsOf("feed.txt"), (Rows{" 1; 300", " 1; 200"}));
    EXPECT_EQ(shownNumbers(), (Rows{"300", "300", "200"}));
    EXPECT_EQ(view.handOvers, 2) << "the pass of the Stop still hands over once";
    EXPECT_TRUE(module.CycleDone);
    EXPECT_EQ(enginetest::packetRecords(), 2u) << "and converts once more";
    EXPECT_FALSE(view.stopVisible);
    // A walk that is cut short still has to close its flat file.
    EXPECT_FALSE(platform::SequentialFiles::instance().isOpen(module.FlatFileNr));
}

TEST_F(RunControlTest, AStartDuringARunIsIgnored)
{
    view.script[1] = [this] {
        // Called from inside the running Start, as a second click during a hand-over would do. It
        // returns at once, and the count of hand-overs stays where it was.
        run.Start();
        EXPECT_EQ(view.handOvers, 1) << "no second loop";
    };
    stopAt(4);
    run.Start();

    // A query opened again would put row 300 into this list once more.
    EXPECT_EQ(shownNumbers(), (Rows{"300", "300", "200", "500"})) << "the query was not reopened under the walk";
    EXPECT_EQ(rowsOf("feed.txt"), (Rows{" 1; 300", " 1; 200", " 7; 500"}));
    EXPECT_EQ(view.handOvers, 4);
}

// The one row is closed and the query leaves it out. With no rows the walk hands over nothing, so
// hand-overs 1 to 3 are three passes.
TEST_F(RunControlTest, AnEmptyResultWritesAnEmptyFlatFileAndTheRunGoesOn)
{
    boardfeed::ActivityRecord closed = problem(1, 101, "ACME");
    closed.statusId = "CLOSED";
    enginetest::useActivities({closed});
    stopAt(3);
    run.Start();

    EXPECT_EQ(bytesOf("feed.txt"), "");
    EXPECT_TRUE(testsupport::fileExists(enginetest::onDrive("feed.txt")));
    EXPECT_EQ(view.handOvers, 3);
    EXPECT_EQ(view.shown.back(), (boardfeed::ActivityShown{"", "", ""}));
    EXPECT_EQ(bytesOf("Wall.pak"), "");
    EXPECT_TRUE(boxes.notices.empty());
}

// The walk still goes over the three rows for the labels, so the first pass hands over at 4 as in
// a good refresh. What must not happen is a conversion that replaces the old packet file.
TEST_F(RunControlTest, AFlatFileThatCannotBeOpenedFailsTheRefreshKeepsTheBoardAndTheLabelsStillStep)
{
    module.FlatFileName = "C:/no such folder/feed.txt";
    enginetest::putBytes("Wall.pak", "old");
    stopAt(4);
    run.Start();

    EXPECT_EQ(shownNumbers(), (Rows{"300", "300", "200", "500"}));
    EXPECT_TRUE(boxes.notices.empty());
    EXPECT_EQ(bytesOf("Wall.pak"), "old") << "the board keeps what it had";
    EXPECT_EQ(view.status.rfind("Board stale since", 0), 0u) << view.status;
    EXPECT_NE(view.status.find("the flat file C:/no such folder/feed.txt cannot be written: Error "), std::string::npos)
        << view.status;
    // Free numbers are given out from the lowest, so 1 means that none is open.
    EXPECT_EQ(platform::SequentialFiles::instance().freeFile(), 1) << "no file number is left open";
}

TEST_F(RunControlTest, ADatabaseFailureIsShownOnceAndTheWindowReturnsToIdle)
{
    testsupport::removeOnDrive("activity.sqlite");
    // Set by hand, as a single shot leaves the flag up. The failed Start has to take it down
    // again.
    module.Running = true;
    run.Start();

    ASSERT_EQ(boxes.notices.size(), 1u);
    EXPECT_NE(boxes.notices[0].find("C:/activity.sqlite"), std::string::npos) << boxes.notices[0];
    EXPECT_FALSE(module.Running);
    EXPECT_TRUE(view.configureAndIntervalVisible);
    EXPECT_FALSE(view.stopVisible);
    EXPECT_EQ(view.handOvers, 0);
    EXPECT_FALSE(testsupport::fileExists(enginetest::onDrive("feed.txt")));

    // The same run control is used again with the database restored. No hand-over has happened
    // yet, so the script's numbers still start at 1: one in the walk that is stopped, one for its
    // pass.
    enginetest::useActivities(enginetest::threeProblems());
    stopAt(1);
    run.Start();
    EXPECT_EQ(view.handOvers, 2) << "the next Start runs";
}

TEST_F(RunControlTest, DisplaySevTwoAddsSeverityTwoToTheQuery)
{
    // Two rows make a walk of two hand-overs, so Stop at 3 falls in the first pass.
    enginetest::useActivities({problem(1, 101, "ACME"), problem(2, 102, "ACME")});
    view.severityTwo = true;
    stopAt(3);
    run.Start();
    EXPECT_EQ(module.SeverityTwoClause, "'2',");
    EXPECT_EQ(rowsOf("feed.txt"), (Rows{" 1; 1", " 2; 2"}));

    view.severityTwo = false;
    // The script counts from 1 again for the second run. One row now means the walk is hand-over 1
    // and the pass 2; the step left at 3 is not reached.
    view.handOvers = 0;
    stopAt(2);
    run.Start();
    EXPECT_EQ(module.SeverityTwoClause, "");
    EXPECT_EQ(rowsOf("feed.txt"), (Rows{" 1; 1"}));
}

// The flag starts down. The first tick raises it and shows RefreshDone, the second lowers it and
// shows RefreshDue.
TEST_F(RunControlTest, EachTickInvertsCycleDoneAndColoursTheBeat)
{
    run.Beat();
    EXPECT_TRUE(module.CycleDone);
    run.Beat();
    EXPECT_FALSE(module.CycleDone);
    EXPECT_EQ(view.beats, (std::vector<BeatColour>{BeatColour::RefreshDone, BeatColour::RefreshDue}));
}

TEST_F(RunControlTest, TheIntervalFollowsTheSliderWithoutABlank)
{
    // The caption is the plain number, without the leading blank that numbers get in the flat
    // file.
    view.intervalSlider = 1500;
    run.Interval();
    EXPECT_EQ(view.timerInterval, 1500);
    EXPECT_EQ(view.intervalCaption, "1500");
}

} // namespace

// Adds the captured log and a tick that also runs the event loop. A failed unattended start leaves
// the run control waiting, and later ticks try again.
class UnattendedStartTest : public RunControlTest {
protected:
    // A tick of the timer, and the event loop that carries out what it posted.
    void tickAndHandleEvents()
    {
        // The tick by itself only posts the try. The start is carried out in processEvents, and
        // when it succeeds the whole run takes place inside that call, so its Stop must be in the
        // script beforehand.
        run.Beat();
        QCoreApplication::processEvents();
    }

    enginetest::LogCapture log;
};

TEST_F(UnattendedStartTest, AFailingStartShowsNoBoxAndTriesAgainAtEveryTickUntilTheDatabaseIsBack)
{
    testsupport::removeOnDrive("activity.sqlite");
    run.StartUnattended();

    EXPECT_TRUE(boxes.notices.empty());
    // Although no run goes on, the Stop button is there, as the way to end the retries.
    EXPECT_TRUE(view.stopVisible) << "Stop gives up the start";
    EXPECT_EQ(view.status.rfind("Board stale since 08:30:15: ", 0), 0u) << view.status;
    EXPECT_NE(view.status.find("C:/activity.sqlite"), std::string::npos) << view.status;
    EXPECT_EQ(view.health, boardfeed::BoardState::Stale);
    // Two more failing tries make three in all, yet the log may hold just one warning for them.
    tickAndHandleEvents();
    tickAndHandleEvents();
    EXPECT_EQ(enginetest::LogCapture::linesStartingWith("Board stale: Start failed:").size(), 1u)
        << "one warning for the outage, not one per try";
    EXPECT_EQ(view.handOvers, 0);

    enginetest::useActivities(enginetest::threeProblems());
    // Set before the tick that succeeds: three hand-overs of the walk, then the Stop in the pass.
    stopAt(4);
    tickAndHandleEvents();
    EXPECT_EQ(rowsOf("feed.txt"), (Rows{" 1; 300", " 1; 200", " 7; 500"}));
    EXPECT_EQ(view.status, "Rows of the Start at 08:30:15 (under 1 min ago)");
    EXPECT_EQ(view.health, boardfeed::BoardState::Fresh);
    EXPECT_EQ(enginetest::LogCapture::linesStartingWith("Recovered").size(), 1u);
    EXPECT_FALSE(view.stopVisible);
    EXPECT_TRUE(boxes.notices.empty());
}

TEST_F(UnattendedStartTest, StopEndsTheRetries)
{
    testsupport::removeOnDrive("activity.sqlite");
    run.StartUnattended();
    run.Stop();
    EXPECT_FALSE(view.stopVisible);
    EXPECT_TRUE(view.configureAndIntervalVisible);

    // With the database back a try would succeed, so a run that does not start shows that the
    // tries have ended and are not merely failing.
    enginetest::useActivities(enginetest::threeProblems());
    tickAndHandleEvents();
    EXPECT_EQ(view.handOvers, 0) << "no run started";
    EXPECT_EQ(enginetest::LogCapture::linesStartingWith("Board stale: Start failed:").size(), 1u);
    EXPECT_EQ(enginetest::LogCapture::linesStartingWith("Stop: no run").size(), 1u);
}

TEST_F(UnattendedStartTest, TheLogTellsStartRefreshesAndStop)
{
    // Hand-over 4 is the end of the first pass. The second refresh then walks at 5 to 7 and its
    // pass hands over at 8, where Stop makes it the second and last pass.
    view.script[4] = [this] { run.Beat(); }; // the refresh is done: this tick makes the next one due
    stopAt(8);
    run.Start();

    const auto& lines = enginetest::LogCapture::lines();
    // Fatal, since the checks below read the lines by their index: the start, two refreshes and
    // the stop.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("Start: continuous run of stream", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("C:/feed.txt"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(enginetest::onDrive("Wall.pak")), std::string::npos) << lines[0];
    for (const std::size_t refresh : {1u, 2u})
        EXPECT_TRUE(std::regex_match(
            lines[refresh], std::regex("Refresh: 3 rows of the Start at 08:30:15 written to C:/feed.txt in [0-9]+ ms")))
            << lines[refresh];
    EXPECT_TRUE(std::regex_match(lines[3], std::regex("Stop: the run ended after 2 passes in [0-9]+ ms"))) << lines[3];
}

TEST_F(UnattendedStartTest, NoLogLineAndNoStatusHoldsThePassword)
{
    const std::string password = "Secret-4711";
    // The source does not exist, so each start fails with a message built around a connection text
    // that holds the password.
    enginetest::setDatabaseSettings("NoSuchActivitySource",
                                    "ODBC;DATABASE=ops;DSN=NoSuchActivitySource;PWD=" + password);
    run.StartUnattended();
    // A second try, so the texts of a repeated failure are covered as well as those of the first.
    tickAndHandleEvents();
    run.Start(); // the box of an attended Start is logged as well

    ASSERT_EQ(enginetest::LogCapture::linesStartingWith("Board stale: Start failed:").size(), 1u);
    ASSERT_EQ(boxes.notices.size(), 1u);
    EXPECT_EQ(boxes.notices[0].find(password), std::string::npos) << boxes.notices[0];
    for (const std::string& line : enginetest::LogCapture::lines())
        EXPECT_EQ(line.find(password), std::string::npos) << line;
    EXPECT_EQ(view.statusDetails.find(password), std::string::npos) << view.statusDetails;
    // The fixture's TearDown does not clear these settings, so the test does it for the ones that
    // follow.
    enginetest::clearDatabaseSettings();
}

TEST_F(RunControlTest, TheStatusShowsTheLastRefreshAndThePacketFile)
{
    EXPECT_EQ(view.status, "Data1") << "before the first run";
    // Hand-over 2 lies within the walk; a status written before the walk ends would already show
    // here.
    view.script[2] = [this] { EXPECT_EQ(view.status, "Data1") << "the walk is not done yet"; };
    stopAt(4);
    run.Start();
    EXPECT_EQ(view.status, "Rows of the Start at 08:30:15 (under 1 min ago)");
    EXPECT_EQ(view.statusDetails, "3 rows, written 08:30:15\nPacket file: " + enginetest::onDrive("Wall.pak"));

    view.singleShot = true;
    // The count is not set back, which does no harm because a single shot makes no hand-over.
    run.Start();
    EXPECT_EQ(view.status, "Single shot 08:30:15");
}

namespace {

// A Start that has nothing to feed the board with, or a board that another program feeds, starts
// no run and leaves the packet file as it is.
class RefusedStartTest : public UnattendedStartTest {
protected:
    void SetUp() override
    {
        // The base goes first, as it sets a flat file and deletes the packet file. The lines below
        // undo both and remove the roster, so the Start finds no path for stream 1.
        UnattendedStartTest::SetUp();
        module.FlatFileName.clear();
        module.StreamIndex = 1;
        testsupport::removeOnDrive("Wall.ini");
        testsupport::putBytes("Wall.pak", kGoodPacket);
    }
    // Covers what a refusal has to leave behind: no pass, the same packet bytes, no flat file, and
    // a board shown as stale.
    void expectNoRunAndTheBoardKept()
    {
        EXPECT_EQ(view.handOvers, 0) << "no run started";
        EXPECT_EQ(bytesOf("Wall.pak"), kGoodPacket);
        EXPECT_FALSE(testsupport::existsOnDrive("feed.txt"));
        EXPECT_EQ(view.health, boardfeed::BoardState::Stale);
    }

    // The literal is in two parts because a hexadecimal escape takes in each hexadecimal digit
    // that follows, and the letter A is one.
    const std::string kGoodPacket = std::string("\x01Z00\x02"
                                                "AA good board\x04",
                                                17);
};

TEST_F(RefusedStartTest, AMissingRosterFileIsSaidInABoxTheLogAndTheStrip)
{
    run.Start();
    expectNoRunAndTheBoardKept();
    ASSERT_EQ(boxes.notices.size(), 1u);
    EXPECT_NE(boxes.notices[0].find("the roster file C:/Wall.ini does not exist"), std::string::npos)
        << boxes.notices[0];
    EXPECT_NE(view.status.find("C:/Wall.ini does not exist"), std::string::npos) << view.status;
    ASSERT_EQ(enginetest::LogCapture::linesStartingWith("Board stale: Start refused:").size(), 1u);
    // The refusal is the one line in the log, so neither a start nor a refresh was announced
    // before it.
    EXPECT_EQ(enginetest::LogCapture::lines().size(), 1u) << "no line claims a flat file or a refresh";
    EXPECT_TRUE(view.configureAndIntervalVisible);
    EXPECT_TRUE(view.streamSliderVisible);
}

TEST_F(RefusedStartTest, AStreamWithoutAPathIsSaid)
{
    // The roster exists this time, but its entry for the stream has an empty path, which gives a
    // message of its own.
    enginetest::writeRoster({{"", "; an empty stream"}});
    run.Start();
    expectNoRunAndTheBoardKept();
    ASSERT_EQ(boxes.notices.size(), 1u);
    EXPECT_NE(boxes.notices[0].find("stream 1 has no flat file to write"), std::string::npos) << boxes.notices[0];
}

TEST_F(RefusedStartTest, AnUnattendedStartTriesAgainAtEveryTickAndReadsTheRosterAgain)
{
    run.StartUnattended();
    tickAndHandleEvents();
    expectNoRunAndTheBoardKept();
    EXPECT_TRUE(boxes.notices.empty());

    // Written between two tries. The name checked below was empty until then, so it can only come
    // from a roster read again at the tick.
    enginetest::writeRoster({{"C:/feed.txt", "; the feed"}});
    stopAt(4);
    tickAndHandleEvents();
    EXPECT_EQ(module.FlatFileName, "C:/feed.txt");
    EXPECT_EQ(rowsOf("feed.txt"), (Rows{" 1; 300", " 1; 200", " 7; 500"}));
    EXPECT_NE(bytesOf("Wall.pak"), kGoodPacket);
}

TEST_F(RefusedStartTest, ABoardThatAnotherProgramFeedsIsRefusedNamingItsProcess)
{
    module.FlatFileName = "C:/feed.txt";
    const std::string lockFile = enginetest::onDrive("Wall.pak.lock");
    auto other = platform::ProcessLock::take(lockFile); // another open of the lock file: another feeder
    ASSERT_TRUE(other.held());
    // The test itself holds the lock, so the process named in the message is the test's own.
    const std::string feeder =
        "is already fed by Boardfeed process " + std::to_string(QCoreApplication::applicationPid());

    run.Start();
    expectNoRunAndTheBoardKept();
    ASSERT_EQ(boxes.notices.size(), 1u);
    EXPECT_NE(boxes.notices[0].find(feeder), std::string::npos) << boxes.notices[0];

    // Turns the end of the program into an exception, so the test can go on after the unattended
    // start that ends it.
    testsupport::CatchProgramEnd catchEnd;
    EXPECT_THROW(run.StartUnattended(), testsupport::ProgramEnded) << "--start ends the program";
    EXPECT_EQ(boxes.notices.size(), 1u) << "no box without anyone at the window";
    EXPECT_EQ(view.handOvers, 0);
    const auto refused = enginetest::LogCapture::linesStartingWith("Start refused:");
    ASSERT_FALSE(refused.empty());
    EXPECT_NE(refused.back().find(feeder), std::string::npos) << refused.back();

    // The same run control starts normally once the lock is free. The lock taken after that run
    // shows that its end released it again.
    other.release();
    stopAt(4);
    run.Start();
    EXPECT_EQ(rowsOf("feed.txt"), (Rows{" 1; 300", " 1; 200", " 7; 500"}));
    EXPECT_TRUE(platform::ProcessLock::take(lockFile).held()) << "the run gave the board up when it ended";
}

// A flat file that is another file of the suite: no refresh at all, every file as it was, and
// the box, the strip and the log name both files.
struct SuiteFileCase {
    // The paths are functions and not texts because they depend on the test drive, the settings
    // and the log, and one case has to make a link first. They are called in SetUp, once the files
    // are there.
    const char* name;
    std::function<std::string()> flatFile;   // the stream's path, once the case's files are made
    std::function<std::string()> suiteFile;  // the file it is, as the message names it
    std::function<std::string()> nativeFile; // that file's native path, to compare its bytes
    const char* role;
};

// Lets GoogleTest print a case by its name instead of the bytes of the struct.
void PrintTo(const SuiteFileCase& c, std::ostream* out) { *out << c.name; }

std::string onDriveOf(const char* name) { return enginetest::onDrive(name); }

const SuiteFileCase kSuiteFileCases[] = {
    {"TheRoster", [] { return "C:/Wall.ini"; }, [] { return "C:/Wall.ini"; }, [] { return onDriveOf("Wall.ini"); },
     "the roster file"},
    {"TheRosterWrittenOtherwise", [] { return "c:\\Wall.ini"; }, [] { return "C:/Wall.ini"; },
     [] { return onDriveOf("Wall.ini"); }, "the roster file"},
    {"TheActivityDatabase", [] { return "C:/activity.sqlite"; }, [] { return "C:/activity.sqlite"; },
     [] { return onDriveOf("activity.sqlite"); }, "the activity database"},
    {"ALinkToTheActivityDatabase",
     [] {
         // The target is relative and is resolved in the folder of the link. The message must name
         // the database and not the link, so C:/link.txt is reported as C:/activity.sqlite.
         EXPECT_EQ(::symlink("activity.sqlite", onDriveOf("link.txt").c_str()), 0);
         return "C:/link.txt";
     },
     [] { return "C:/activity.sqlite"; }, [] { return onDriveOf("activity.sqlite"); }, "the activity database"},
    {"TheActivityDatabasesJournal", [] { return "C:/activity.sqlite-wal"; }, [] { return "C:/activity.sqlite-wal"; },
     [] { return onDriveOf("activity.sqlite-wal"); }, "a journal of the activity database"},
    {"ThePacketFile", [] { return "C:/Wall.pak"; }, [] { return "C:/Wall.pak"; }, [] { return onDriveOf("Wall.pak"); },
     "the packet file"},
    {"ThePacketFilesLock", [] { return "C:/Wall.pak.lock"; }, [] { return "C:/Wall.pak.lock"; },
     [] { return onDriveOf("Wall.pak.lock"); }, "the lock file of the packet file"},
    {"TheSettingsFile", [] { return boardfeed::DatabaseSettings::fileName(); },
     [] { return boardfeed::DatabaseSettings::fileName(); }, [] { return boardfeed::DatabaseSettings::fileName(); },
     "the settings file"},
    {"TheLogFile", [] { return boardfeed::logFilePath().toStdString(); },
     [] { return boardfeed::logFilePath().toStdString(); }, [] { return boardfeed::logFilePath().toStdString(); },
     "the log file"},
};

class FlatFileIsASuiteFile : public RefusedStartTest, public ::testing::WithParamInterface<SuiteFileCase> {
protected:
    void SetUp() override
    {
        // The base removes the roster and writes the packet file, so it has to run before the
        // files of the case are made.
        RefusedStartTest::SetUp();
        const SuiteFileCase& c = GetParam();
        testsupport::putBytes("Wall.ini", "C:/feed.txt\r\r\n; the feed\r\r\n");
        native = c.nativeFile();
        QDir().mkpath(QFileInfo(QString::fromStdString(native)).absolutePath());
        // Fills in a file that does not exist yet, such as the journal, so there are bytes to
        // compare. One that is already there keeps its content.
        if (!testsupport::fileExists(native))
            testsupport::writeBytes(native, "a file of the suite");
        before = testsupport::readBytes(native);
        module.SetFixedPaths();
        // Called after the files are in place, since the link case needs its database. For the
        // packet file the text below becomes "the flat file C:/Wall.pak of stream 1 is the packet
        // file C:/Wall.pak".
        module.FlatFileName = c.flatFile();
        said = "the flat file " + module.FlatFileName + " of stream 1 is " + c.role + " " + c.suiteFile();
    }
    void expectEveryFileAsItWas()
    {
        expectNoRunAndTheBoardKept();
        EXPECT_EQ(testsupport::readBytes(native), before) << "byte for byte";
        EXPECT_NE(view.status.find(said), std::string::npos) << view.status;
        // Exactly one line, also after the unattended test, which has made three tries by the time
        // it gets here.
        const auto logged = enginetest::LogCapture::linesStartingWith("Board stale: Start refused: " + said);
        EXPECT_EQ(logged.size(), 1u) << "the log names both files";
    }

    std::string native, before, said;
};

TEST_P(FlatFileIsASuiteFile, IsRefusedAtStartNamingBothAndNothingIsWritten)
{
    run.Start();
    expectEveryFileAsItWas();
    ASSERT_EQ(boxes.notices.size(), 1u);
    EXPECT_NE(boxes.notices[0].find("Start refused: " + said), std::string::npos) << boxes.notices[0];

    // The same refusal has to come before the time stamp line is written. The second box shows
    // that the single shot was refused and not merely skipped.
    view.singleShot = true; // a single shot would write the flat file too
    run.Start();
    EXPECT_EQ(testsupport::readBytes(native), before);
    EXPECT_EQ(boxes.notices.size(), 2u);
}

TEST_P(FlatFileIsASuiteFile, AnUnattendedStartSaysItAndTriesAgainAtEveryTick)
{
    run.StartUnattended();
    tickAndHandleEvents();
    tickAndHandleEvents();
    expectEveryFileAsItWas();
    EXPECT_TRUE(boxes.notices.empty());

    // Changes the name in the module alone; the roster already names this path.
    module.FlatFileName = "C:/feed.txt"; // the stream is mended
    stopAt(4);
    tickAndHandleEvents();
    EXPECT_EQ(rowsOf("feed.txt"), (Rows{" 1; 300", " 1; 200", " 7; 500"})) << "the run starts once mended";
}

INSTANTIATE_TEST_SUITE_P(Files, FlatFileIsASuiteFile, ::testing::ValuesIn(kSuiteFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The stream chosen during a run may name another file of the suite: it is neither refreshed nor
// converted, as the Start would be refused, and the file stays byte for byte.
TEST_F(UnattendedStartTest, AStreamChosenDuringTheRunThatIsASuiteFileIsNeitherRefreshedNorConverted)
{
    testsupport::putBytes("Wall.ini", "C:/feed.txt\r\r\n; the feed\r\r\n");
    // Read back and not taken from the literal, so the comparison rests on the bytes in the file.
    const std::string roster = bytesOf("Wall.ini");
    // Hand-overs 1 to 3 are the first walk, 4 its pass; the second pass hands over at 5, the
    // third (refused) at 6.
    view.script[5] = [this] {
        // The flag is up after the first refresh, so the Beat makes the next pass due for one, now
        // with the roster as its flat file.
        module.FlatFileName = "C:/Wall.ini";
        run.Beat();
    };
    stopAt(7);
    run.Start();

    EXPECT_EQ(bytesOf("Wall.ini"), roster);
    EXPECT_NE(view.status.find("the flat file C:/Wall.ini of stream 0 is the roster file C:/Wall.ini"),
              std::string::npos)
        << view.status;
    EXPECT_EQ(enginetest::packetRecords(), 3u) << "the board keeps the last good refresh";
}

TEST_F(UnattendedStartTest, TheEndOfTheProgramDuringARunLogsAStop)
{
    testsupport::CatchProgramEnd catchEnd;
    view.script[2] = [] { platform::endProgram(); }; // SIGTERM, the end of the session or Quit
    EXPECT_THROW(run.Start(), testsupport::ProgramEnded);
    EXPECT_EQ(enginetest::LogCapture::linesStartingWith("Stop: the program ends, and the run with it").size(), 1u);
    // The exception left Start before the run could take its flag down. It is cleared here so that
    // the second end of the program counts as one without a run.
    module.Running = false;

    EXPECT_THROW(platform::endProgram(), testsupport::ProgramEnded);
    EXPECT_EQ(enginetest::LogCapture::linesStartingWith("End: the program ends").size(), 1u);
}

} // namespace

namespace {

// The user selects a stream without a flat file while a continuous run goes on.
TEST_F(RunControlTest, AStreamWithoutAFlatFileChosenDuringARunEmptiesTheBoardAndSaysWhy)
{
    enginetest::LogCapture log;
    // Hand-overs 1 to 4 are the first refresh and its pass; its conversion follows.
    view.script[5] = [this] {
        // At hand-over 5 the first conversion is done. The step then leaves the stream without a
        // flat file, and the tick makes the next pass refresh.
        EXPECT_EQ(enginetest::packetRecords(), 3u);
        module.StreamIndex = 3;
        module.FlatFileName.clear();
        module.LogFileName.clear();
        run.Beat();
    };
    stopAt(8);
    run.Start();

    EXPECT_EQ(enginetest::packetRecords(), 0u) << "the board shows what the stream has: nothing";
    EXPECT_EQ(view.status.find("Rows of the Start"), std::string::npos) << view.status;
    EXPECT_NE(view.status.find("the board is empty because stream 3 has no flat file"), std::string::npos)
        << view.status;
    const auto lines = enginetest::LogCapture::linesStartingWith("Board stale: Refresh: the board is empty because "
                                                                 "stream 3 has no flat file");
    // Passes go on until Stop at 8, but the reason is logged once.
    EXPECT_EQ(lines.size(), 1u);
    // The drive's folder stands in no line or strip where a file's name should be.
    const std::string folder = enginetest::onDrive("");
    // Lines may well name files in this folder, such as the packet file. The blank after the
    // folder matches a path that ends there, which is what an empty file name would give.
    for (const std::string& line : enginetest::LogCapture::lines())
        EXPECT_EQ(line.find(folder + ' '), std::string::npos) << line;
    EXPECT_EQ(view.status.find(folder), std::string::npos) << view.status;
}

} // namespace
