// A continuous run on the real event loop with short intervals: passes that wait, Stop at once,
// conversions only when the flat file or the packet file changed, and fresh rows at every
// refresh when the settings ask for them.
#include "boardfeed/core/Module1.h"
#include "boardfeed/core/flatfile/ConversionGate.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/run/EventLoopHandOver.h"
#include "boardfeed/engine/run/RunControl.h"
#include "boardfeed/engine/run/RunView.h"
#include "boardfeed/engine/settings/SettingsFile.h"

#include "platform/core/SequentialFiles.h"

#include "CaseNames.h"
#include "EngineTestSupport.h"
#ifndef _WIN32
#include "FileSizeLimit.h"
#endif
#include "LogCapture.h"
#include "QuietRunView.h"
#include "Scripted.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

namespace {

using boardfeed::FileIdentity;
using enginetest::bytesOf;
using enginetest::LogCapture;
using enginetest::onDrive;
using enginetest::putBytes;
using enginetest::rowsOf;
using Rows = std::vector<std::string>;

using enginetest::LiveRunView;

// The fixture has already built its run control when a test calls this, so the tests rely on the
// settings being read after construction. TearDown clears them again.
void setRunSettings(int passIntervalMs, bool requeryEachRefresh)
{
    const auto settings = boardfeed::openSettings();
    settings->setValue(QStringLiteral("PassIntervalMs"), passIntervalMs);
    settings->setValue(QStringLiteral("RequeryEachRefresh"), requeryEachRefresh);
}

// An open problem of severity 1 added to C:/activity.sqlite by another program.
void insertProblem(long long number)
{
    // A connection name of its own keeps this access apart from the default connection and from
    // whatever connection the run uses on the same database file.
    const QString connection = QStringLiteral("another program");
    {
        // The inner block ends the lives of the database object and the query before
        // removeDatabase is called. Qt warns that the connection is still in use if either of them
        // outlives it.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(QString::fromStdString(onDrive("activity.sqlite")));
        ASSERT_TRUE(database.open());
        QSqlQuery insert(database);
        insert.prepare(QStringLiteral("INSERT INTO activity VALUES (?, 101, 'ACME', ?, 'REF', 'NETWORK', 'PROBLEM', "
                                      "'OPENED')"));
        // The values are bound in the order of the question marks: the activity number first, then
        // the opening time as text.
        insert.addBindValue(number);
        insert.addBindValue(QString::fromStdString(boardfeed::actDtBefore(QDateTime::currentDateTime(), 60)));
        ASSERT_TRUE(insert.exec());
    }
    QSqlDatabase::removeDatabase(connection);
}

// Puts a real run control on a SQLite database and a live event loop. A test queues steps with
// when and after, then calls play, which does not return before the run has ended. The steps are
// therefore carried out by timers that fire inside the run's hand-overs, and one of them has to
// call Stop.
class ContinuousRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        enginetest::clearDatabaseSettings();
        enginetest::useActivities(enginetest::threeProblems());
        // The default for the tests: passes that wait up to 20 ms, and refreshes that reuse the
        // rows read at the Start. Tests that need another pace or a requery set it again before
        // the run starts.
        setRunSettings(20, false);
        module.SetFixedPaths();
        module.FlatFileName = "C:/feed.txt";
        // What a test finds under these names afterwards was written by its own run or its own
        // steps, not left by the test before.
        for (const char* name : {"feed.txt", "feed2.txt", "Wall.pak"})
            testsupport::removeOnDrive(name);
    }
    void TearDown() override
    {
        // The file numbers belong to one instance shared by the whole process, so a number left
        // open by a failed run would otherwise reach the next test.
        platform::SequentialFiles::instance().closeAll();
        boardfeed::openSettings()->clear();
    }

    // What a conversion of the flat file writes, made by a module of its own.
    std::string convertedFrom(const std::string& flatFile)
    {
        // The separate module and packet path leave the run's own state and packet file untouched,
        // so this can be called in the middle of a run. Tests compare bytes and need no knowledge
        // of the packet format.
        boardfeed::Module1 reference;
        reference.FlatFileName = flatFile;
        reference.PacketPath = "C:/expected.pak";
        reference.ConvertFlatFile();
        return bytesOf("expected.pak");
    }
    std::string packet() { return bytesOf("Wall.pak"); }

    // The run's script: each step runs once its condition holds, checked every few milliseconds
    // from within the run's hand-overs.
    void when(std::function<bool()> ready, std::function<void()> action)
    {
        // The steps form a queue and play looks at the front one alone: a condition is not asked
        // before the steps queued ahead of it have been taken.
        steps.push_back({std::move(ready), std::move(action)});
    }
    void after(int milliseconds, std::function<void()> action)
    {
        // The time counts from the moment the previous step was taken, or from play for the first
        // one. after(200) followed by after(100) acts at about 200 ms and 300 ms of the run.
        when([this, milliseconds] { return sinceLastStep.elapsed() >= milliseconds; }, std::move(action));
    }
    void afterThenStop(int milliseconds, std::function<void()> check)
    {
        // The check is captured by value because the step runs long after this call has returned.
        // Stop follows even when an expectation in the check fails, so a failing test still ends
        // its run.
        after(milliseconds, [this, check] {
            check();
            run.Stop();
        });
    }
    // Runs the script with a tick of the timer every tickMs (none for 0).
    void play(int tickMs = 0)
    {
        // Takes the place of the window's timer. With tickMs 0 no Beat comes, so the refresh of
        // the Start is the one refresh of the run unless a step calls Beat itself.
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [this] { run.Beat(); });
        if (tickMs > 0)
            ticks.start(tickMs);
        QElapsedTimer deadline;
        deadline.start();
        sinceLastStep.start();
        QTimer poll;
        // Capturing the locals by reference holds because run.Start below blocks until the run is
        // over, while they are still alive.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!steps.empty() && steps.front().ready()) {
                // The action is copied out first, since pop_front destroys the step that holds it.
                // The clock restarts before the action runs, so the action's own duration counts
                // towards the next wait.
                const auto action = steps.front().action;
                steps.pop_front();
                sinceLastStep.restart();
                action();
            } else if (deadline.elapsed() > 10000) {
                // Also reached with an empty queue, when the script is through but the run has not
                // ended after 10 seconds. The failure is not fatal, so the Stop below can still
                // bring Start back.
                ADD_FAILURE() << "the script did not come to its end";
                steps.clear();
                run.Stop();
            }
        });
        // Must be started before the run: Start returns when the run has ended, and until then
        // this timer fires from the event loop of the hand-overs.
        poll.start(5);
        run.Start();
    }

    struct Step {
        std::function<bool()> ready;
        std::function<void()> action;
    };
    // Consumed from the front by play, so an empty queue after the run means that the steps were
    // taken or that the deadline cleared them.
    std::deque<Step> steps;
    QElapsedTimer sinceLastStep;

    boardfeed::Module1 module;
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query{passwords};
    LiveRunView view;
    // Built on module, query and view, which therefore have to stay declared above it: members are
    // constructed in this order and destroyed in the reverse one. The same holds for the passwords
    // and the query.
    boardfeed::RunControl run{module, query, view};
    testsupport::ScriptedMessageBoxes boxes;
};

// The bounds are wide on purpose for slow machines. 300 ms of full 20 ms waits make 15 passes; the
// limit of 30 leaves room for waits that an event cuts short.
TEST_F(ContinuousRunTest, PassesWaitForEventsAndStopEndsTheRunAtOnce)
{
    int passesAtStop = 0;
    QElapsedTimer sinceStop;
    // Fires from within the run, as run.Start below does not return before Stop. The clock starts
    // just ahead of Stop and is read once Start is back, so it measures how long the run takes to
    // end.
    QTimer::singleShot(300, [&] {
        passesAtStop = view.passes;
        sinceStop.start();
        run.Stop();
    });
    run.Start();

    EXPECT_GE(passesAtStop, 3) << "the run makes passes while it rests";
    EXPECT_LE(passesAtStop, 30) << "300 ms of passes that wait up to 20 ms each";
    EXPECT_LE(view.passes - passesAtStop, 1) << "the pass of the Stop ends the run";
    EXPECT_LT(sinceStop.elapsed(), 1000) << "Stop waits for nothing";
    EXPECT_EQ(rowsOf("feed.txt"), (Rows{" 1; 300", " 1; 200", " 7; 500"}));
    EXPECT_EQ(packet(), convertedFrom("C:/feed.txt"));
}

// With the fixture's 20 ms the same 300 ms would hold about 15 passes. More than 100 means less
// than 3 ms for a pass, which leaves no room for such a wait.
TEST_F(ContinuousRunTest, APassIntervalOfZeroNeverWaits)
{
    setRunSettings(0, false);
    QTimer::singleShot(300, [&] { run.Stop(); });
    run.Start();
    EXPECT_GT(view.passes, 100);
}

// The first look comes once the Start's refresh and conversion have had 300 ms to finish. The 400
// ms after it hold some twenty passes, and without ticks none of them has a reason to write.
TEST_F(ContinuousRunTest, NothingIsWrittenWhileNothingChanges)
{
    FileIdentity flat;
    FileIdentity board;
    after(300, [&] {
        flat = FileIdentity::of(onDrive("feed.txt"));
        board = FileIdentity::of(onDrive("Wall.pak"));
    });
    afterThenStop(400, [&] {
        EXPECT_EQ(FileIdentity::of(onDrive("feed.txt")), flat);
        EXPECT_EQ(FileIdentity::of(onDrive("Wall.pak")), board) << "same file, same size, same time";
    });
    play();
    // Without these two checks a file missing at both looks could pass for one that did not
    // change.
    EXPECT_TRUE(flat.exists);
    EXPECT_TRUE(board.exists);
    EXPECT_EQ(packet(), convertedFrom("C:/feed.txt"));
}

// Goes through the ways a file can change one after another in a single run: another size, the
// same size with other digits, a new file under the old name, and then a write to that new file.
TEST_F(ContinuousRunTest, AFlatFileChangedByAnotherProgramReachesThePacketFile)
{
    after(200, [&] { putBytes("feed.txt", " 1; 999;1: 2:3\r\n 7; 998;4: 5:6\r\n"); });
    after(100, [&] { EXPECT_EQ(packet(), convertedFrom("C:/feed.txt")) << "a change of size"; });
    // The same size again, written in place as an editor saves.
    after(100, [&] { putBytes("feed.txt", " 1; 111;1: 2:3\r\n 7; 222;4: 5:6\r\n"); });
    after(100, [&] {
        EXPECT_EQ(packet(), convertedFrom("C:/feed.txt")) << "a change of content only";
        EXPECT_NE(packet().find("111"), std::string::npos);
    });
    // A new file renamed over the flat file, as a program that saves safely does.
    after(100, [&] {
        putBytes("feed.new", " 1; 333;1: 2:3\r\n");
        std::filesystem::rename(onDrive("feed.new"), onDrive("feed.txt"));
    });
    // Waits for the content and not for a fixed time. If it never arrives, the deadline in play
    // fails the test.
    when([&] { return packet().find("333") != std::string::npos; }, [] {});
    // And once more, so that the file renamed over is watched in its turn.
    after(0, [&] { putBytes("feed.txt", " 1; 444;1: 2:3\r\n"); });
    when([&] { return packet().find("444") != std::string::npos; }, [&] { run.Stop(); });
    play();
    EXPECT_EQ(packet(), convertedFrom("C:/feed.txt"));
}

// Where the system gives no notifications for the flat file's folder (here one that does not
// exist yet), the run says so once and looks at the files at its pace.
TEST_F(ContinuousRunTest, WithoutNotificationsTheRunLooksAtTheFilesItselfAndSaysSoOnce)
{
    const LogCapture log;
    // The folder does not exist when the run starts, so there is nothing to watch. The step at 200
    // ms makes it, after some ten passes that could each have repeated the message.
    module.FlatFileName = "C:/later/feed.txt";
    after(200, [&] {
        std::filesystem::create_directory(onDrive("later"));
        putBytes("later/feed.txt", " 1; 555;1: 2:3\r\n");
    });
    when([&] { return packet().find("555") != std::string::npos; }, [&] { run.Stop(); });
    play();
    const auto told = LogCapture::linesStartingWith("No file notifications:");
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("later"), std::string::npos) << told[0];
}

// The flat file's folder deleted and made again during a run: the run hears of the flat file
// written into the new folder, whether its notifications reach the new folder yet or it looks at
// the files itself meanwhile, and of the next change after that too.
TEST_F(ContinuousRunTest, AWatchedFolderDeletedAndMadeAgainStillReachesThePacketFile)
{
    module.FlatFileName = "C:/watched/feed.txt";
    std::filesystem::create_directory(onDrive("watched"));
    const auto boardHolds = [this](const char* text) { return packet().find(text) != std::string::npos; };
    // Waits until the first refresh has reached the packet file, so the folder is deleted after
    // the run has used it.
    when([&] { return boardHolds(" 1; 300"); }, [&] { std::filesystem::remove_all(onDrive("watched")); });
    // True right after the deletion, but play takes one step per poll. The folder is thus made
    // again in a later poll, and the run can get a turn in between.
    when([&] { return !std::filesystem::exists(onDrive("watched/feed.txt")); },
         [&] {
             std::filesystem::create_directory(onDrive("watched"));
             putBytes("watched/feed.txt", " 1; 777;1: 2:3\r\n");
         });
    when([&] { return boardHolds("777"); },
         [&] { putBytes("watched/feed.txt", " 1; 888;1: 2:3\r\n 7; 889;4: 5:6\r\n"); });
    when([&] { return boardHolds("889"); }, [&] { run.Stop(); });
    play();
    // Catches a run that ended by itself before the script did. The deadline empties the queue
    // too, but reports its own failure.
    EXPECT_TRUE(steps.empty()) << "the run did not get through its script";
    EXPECT_EQ(packet(), convertedFrom("C:/watched/feed.txt"));
}

TEST_F(ContinuousRunTest, AStreamChangeConvertsTheOtherFlatFileWithoutARefresh)
{
    // Written before the run, so the change of name is the one event of the script and the other
    // flat file is already complete when the run turns to it.
    putBytes("feed2.txt", " 7; 4242;0: 1:2\r\n");
    after(200, [&] { module.FlatFileName = "C:/feed2.txt"; });
    afterThenStop(100, [&] { EXPECT_EQ(packet(), convertedFrom("C:/feed2.txt")); });
    play();
    EXPECT_EQ(rowsOf("feed.txt"), (Rows{" 1; 300", " 1; 200", " 7; 500"})) << "no refresh came";
}

#ifndef _WIN32
// A full disk, made real by a limit on the size of the files the process writes: the packet
// file keeps the last board, and the next pass after the limit is lifted writes the new one
// although neither file has changed since the failed conversion.
TEST_F(ContinuousRunTest, AConversionThatCouldNotWriteThePacketFileKeepsTheBoardAndIsTriedAgainAfterAPause)
{
    // Each line has 17 bytes, so the 200 lines make 3400 bytes, well above the limit of 1024 set
    // below.
    std::string flatFile;
    for (int n = 0; n < 200; ++n)
        flatFile += " 1; " + std::to_string(1000 + n) + ";1: 2:3\r\n";
    std::string board;
    // Held in an optional so that a step can lift the limit in the middle of the run. It is also
    // lifted when the test ends early.
    std::optional<testsupport::FileSizeLimit> fullDisk;
    after(200, [&] {
        board = packet();
        // Has to come before the limit, which holds for the whole process and would cut this write
        // of 3400 bytes too.
        putBytes("feed.txt", flatFile);
        fullDisk.emplace(1024);
    });
    after(150, [&] {
        EXPECT_EQ(packet(), board) << "the failed conversion kept the board";
        EXPECT_EQ(view.status.rfind("Board stale since", 0), 0u) << view.status;
        EXPECT_NE(view.status.find("Wall.pak was not written"), std::string::npos) << view.status;
        fullDisk.reset();
    });
    // Together with the next step this brackets the pause: no new try in the first 100 ms after
    // the limit is lifted, though several passes go by, and a finished one by 1300 ms.
    after(100, [&] { EXPECT_EQ(packet(), board) << "not tried again at every pass"; });
    afterThenStop(1200, [&] { EXPECT_EQ(packet(), convertedFrom("C:/feed.txt")); });
    play();
    EXPECT_FALSE(board.empty());
    // Shows that the new board really is larger than the limit, so the limit did stand in the way
    // of the failed conversion.
    EXPECT_GT(packet().size(), 1024u);
}
#endif

// A missing flat file is a finished conversion: the packet file is emptied once, and the passes
// after it write nothing.
TEST_F(ContinuousRunTest, AMissingFlatFileEmptiesThePacketFileOnceAndThenNothingIsWritten)
{
    FileIdentity board;
    int passes = 0;
    after(200, [&] { testsupport::removeOnDrive("feed.txt"); });
    // The 150 ms give the run time to notice the deletion and empty the packet file. The identity
    // and the pass count taken here are the base for the comparison 300 ms later.
    after(150, [&] {
        board = FileIdentity::of(onDrive("Wall.pak"));
        passes = view.passes;
    });
    afterThenStop(300, [&] {
        EXPECT_GE(view.passes - passes, 5) << "passes went on";
        EXPECT_EQ(FileIdentity::of(onDrive("Wall.pak")), board) << "same file, same size, same time";
    });
    play();
    // The packet file stays in place with a size of 0; it is not deleted along with the flat file.
    EXPECT_TRUE(board.exists);
    EXPECT_EQ(board.size, 0u);
}

// The text serves as the name of the case and as its printed form. The change is made from a step
// of the script, while the run goes on.
struct PacketFileChange {
    const char* what;
    std::function<void()> change;
};

// GoogleTest finds this by the type of its argument and uses it in messages; without it the struct
// would be printed as raw bytes.
void PrintTo(const PacketFileChange& change, std::ostream* out) { *out << change.what; }

class PacketFileChangedTest : public ContinuousRunTest, public ::testing::WithParamInterface<PacketFileChange> {};

TEST_P(PacketFileChangedTest, IsRewrittenAtTheNextPass)
{
    std::string before;
    after(200, [&] {
        before = packet();
        GetParam().change();
    });
    afterThenStop(100, [&] {
        // Both hold together because the flat file was not touched: converting it again must give
        // the bytes the packet file had before the change.
        EXPECT_EQ(packet(), before);
        EXPECT_EQ(packet(), convertedFrom("C:/feed.txt"));
    });
    play();
}

// GoogleTest accepts only letters, digits and underscores in a case name and wants each to be
// unique. The texts here contain blanks and a comma, so the index and the text go through
// caseName.
INSTANTIATE_TEST_SUITE_P(
    ByAnotherProgram, PacketFileChangedTest,
    ::testing::Values(PacketFileChange{"deleted", [] { testsupport::removeOnDrive("Wall.pak"); }},
                      PacketFileChange{"emptied", [] { std::filesystem::resize_file(onDrive("Wall.pak"), 0); }},
                      PacketFileChange{"replaced",
                                       [] {
                                           putBytes("other.pak", "\"another board\"\r\n");
                                           std::filesystem::rename(onDrive("other.pak"), onDrive("Wall.pak"));
                                       }},
                      PacketFileChange{"overwritten in place, same size",
                                       [] { putBytes("Wall.pak", std::string(bytesOf("Wall.pak").size(), 'x')); }}),
    [](const auto& info) { return testsupport::caseName(info.index, info.param.what); });

class RequeryTest : public ContinuousRunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RequeryTest, ARowInsertedDuringTheRunIsInTheFlatFileAfterTheNextRefreshOnlyWhenAsked)
{
    const bool requery = GetParam();
    setRunSettings(20, requery);
    // At 50 ms the Start has read its rows and the first tick, at 100 ms, is still to come. Row
    // 900 can therefore reach the flat file through a later query alone.
    after(50, [&] { insertProblem(900); });
    afterThenStop(500, [&] {
        const Rows expected =
            requery ? Rows{" 1; 900", " 1; 300", " 1; 200", " 7; 500"} : Rows{" 1; 300", " 1; 200", " 7; 500"};
        EXPECT_EQ(rowsOf("feed.txt"), expected);
        EXPECT_EQ(packet(), convertedFrom("C:/feed.txt"));
    });
    play(100);
}

INSTANTIATE_TEST_SUITE_P(RequeryEachRefresh, RequeryTest, ::testing::Bool(),
                         [](const auto& info) { return testsupport::caseName(info.index, info.param ? "On" : "Off"); });

TEST_F(ContinuousRunTest, ADatabaseGoneDuringTheRunKeepsTheBoardAndItsReturnRecovers)
{
    LogCapture log;
    setRunSettings(20, true);
    std::string flatBefore;
    std::string boardBefore;
    // The bytes are kept before the database file goes, as the state that the failing refreshes
    // have to leave alone.
    after(150, [&] {
        flatBefore = bytesOf("feed.txt");
        boardBefore = packet();
        testsupport::removeOnDrive("activity.sqlite");
    });
    when([&] { return view.status.rfind("Board stale since ", 0) == 0; },
         [&] {
             EXPECT_NE(view.status.find("(last good refresh "), std::string::npos) << view.status;
             // A fatal assertion inside a step returns from that step alone; the script goes on
             // with the next one.
             ASSERT_NE(query.ActivityRs, nullptr) << "the rows of the last good refresh are kept";
             query.ShowFirstActivity();
             EXPECT_EQ(query.CurrentActivity().activityNumber, "300");
             EXPECT_NE(view.status.find("C:/activity.sqlite"), std::string::npos) << view.status;
             EXPECT_NE(view.statusDetails.find(onDrive("Wall.pak")), std::string::npos) << view.statusDetails;
         });
    // 250 ms with a tick every 60 ms hold about four ticks, so more than one refresh can fail
    // before the warnings are counted.
    after(250, [&] {
        EXPECT_EQ(bytesOf("feed.txt"), flatBefore) << "the flat file of the last good refresh";
        EXPECT_EQ(packet(), boardBefore);
        EXPECT_EQ(LogCapture::linesStartingWith("Board stale: Refresh failed:").size(), 1u)
            << "one warning for the outage, however many refreshes fail";
        // The new database holds one row that the old one did not, so the rows in the flat file
        // tell a real requery from the kept rows.
        enginetest::useActivities({enginetest::problem(77, 101, "ACME")});
    });
    when([&] { return view.status.rfind("Refreshed ", 0) == 0; },
         [&] {
             EXPECT_EQ(rowsOf("feed.txt"), (Rows{" 1; 77"}));
             run.Stop();
         });
    play(60);

    EXPECT_TRUE(boxes.notices.empty()) << "no box interrupts the run";
    EXPECT_EQ(LogCapture::linesStartingWith("Recovered").size(), 1u);
    EXPECT_EQ(packet(), convertedFrom("C:/feed.txt"));
}

} // namespace
