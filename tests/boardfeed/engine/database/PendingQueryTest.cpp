// An open on its own thread, against a connection of the test's own that hangs where it is told
// to: the answer, a wait given up, a late answer dropped, a cancel at each stage, a driver that
// ignores the cancel, the limits, one open at a time, and the program's end. The embedded
// database's own cancel: a statement that would run for hours, and a file another program holds.
#include "boardfeed/engine/database/PendingQuery.h"
#include "boardfeed/core/query/ConnectString.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityConnection.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/database/ActivityRows.h"
#include "boardfeed/engine/database/DatabaseFailure.h"
#include "boardfeed/engine/database/QueryThreads.h"
#include "boardfeed/engine/database/SqliteConnection.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"

#include "platform/core/ProgramControl.h"

#include "EngineTestSupport.h"
#include "LogCapture.h"
#include "Scripted.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using boardfeed::PendingQuery;
using boardfeed::QueryThreads;
using platform::PlatformError;
using namespace std::chrono_literals;

// The points at which a test can hold an open. Connection lies before any connection object
// exists, so FakeDriver is not entered there; a gate inside the factory holds that stage instead.
enum class Step { Connection, Login, Statement };

// Gives the suffix of the parameterised test's name, which GoogleTest accepts only if it is not
// empty and holds just letters, digits and underscores. The empty string after the switch is
// reached by no enumerator.
const char* stepName(Step step)
{
    switch (step) {
    case Step::Connection:
        return "BeforeTheConnection";
    case Step::Login:
        return "Login";
    case Step::Statement:
        return "Statement";
    }
    return "";
}

// What the test's connections do and what they saw. At the step it hangs at, a connection waits
// until it is released, or until it is cancelled unless it ignores the cancel.
struct FakeDriver {
    // Empty means that no step hangs, since an empty optional equals no Step. Tests write this and
    // ignoresCancel without the mutex, so both must be set before the open starts its thread.
    std::optional<Step> hangsAt;
    bool ignoresCancel = false;

    std::mutex mutex;
    std::condition_variable changed;
    // Stays true once set: every later step passes straight through, even one named by hangsAt.
    bool released = false;
    // The latest step entered, not a history. A test can wait for a step reliably only if the open
    // hangs there; otherwise the next step may already have replaced it.
    std::optional<Step> reached;
    int logins = 0;
    int interrupts = 0;

    // Runs on the open's own thread. The step is recorded and announced before the hang, so a test
    // waiting in waitUntilReached() learns that the driver is inside it and can then cancel or
    // release.
    void enter(Step step, const boardfeed::ActivityConnection& connection)
    {
        std::unique_lock<std::mutex> lock(mutex);
        reached = step;
        logins += step == Step::Login ? 1 : 0;
        changed.notify_all();
        if (hangsAt != step)
            return;
        // cancelled() is not guarded by this mutex, so the wait depends on the notification from
        // interrupt() to look at it again. With ignoresCancel set, only release() ends the wait.
        changed.wait(lock, [&] { return released || (connection.cancelled() && !ignoresCancel); });
        // A release wins over a cancel: the step then returns normally and the open goes on to its
        // rows although it was cancelled. That is how a late answer is produced.
        if (!released)
            boardfeed::failDatabase("the driver ended its work at the cancel");
    }
    void interrupt()
    {
        // Without the lock the notification could fall between the waiting thread's check and its
        // sleep, and be lost. The count lets a test demand exactly one interrupt for one cancel.
        const std::lock_guard<std::mutex> lock(mutex);
        ++interrupts;
        changed.notify_all();
    }
    void release()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
    // Returns false after 10 s, so that an open which never gets to the step fails its test
    // instead of hanging it.
    bool waitUntilReached(Step step)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return reached == step; });
    }
    int interruptsSeen()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return interrupts;
    }
};

// Passes each step of a real connection on to the FakeDriver. It holds the driver by reference
// from another thread, so the driver must outlive that thread.
class FakeConnection : public boardfeed::ActivityConnection {
public:
    explicit FakeConnection(FakeDriver& driver) : ActivityConnection(boardfeed::Password()), driver_(driver) {}
    std::string dbmsName() const override { return "Fake"; }

protected:
    void login() override { driver_.enter(Step::Login, *this); }
    std::unique_ptr<boardfeed::ActivityRows> readRows(const std::string&, const std::vector<std::string>&) override
    {
        // The statement and its parameters are ignored. Once the driver lets the step go, the
        // answer is one row of one column holding "42".
        driver_.enter(Step::Statement, *this);
        return std::make_unique<boardfeed::ActivityRows>(1, 1, std::vector<boardfeed::ActivityRows::Value>{"42"});
    }
    // Called for a cancel while the open's thread may be sitting in enter(). That wait gives up
    // the mutex as it sleeps, so this call can get in and wake it.
    void interrupt() override { driver_.interrupt(); }

private:
    FakeDriver& driver_;
};

// An open through the fake driver; the connection is made once the gate opens.
std::unique_ptr<PendingQuery> openOn(FakeDriver& driver, std::function<void()> gate = {})
{
    // The first function makes the connection, the second builds the statement from it. Using
    // dbmsName() in the statement shows that the connection was at hand when the text was made.
    return std::make_unique<PendingQuery>(
        [&driver, gate = std::move(gate)] {
            // The gate runs before the FakeConnection exists, which lets a test cancel while there
            // is no connection yet to interrupt.
            if (gate)
                gate();
            return std::make_unique<FakeConnection>(driver);
        },
        [](const boardfeed::ActivityConnection& connection) { return "SELECT 42 FROM " + connection.dbmsName(); },
        std::vector<std::string>{"n"});
}

// Polls every 10 ms until no thread is left over from a dropped open, and gives up with false
// after 10 s rather than block the whole test program.
bool noneLingers()
{
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (QueryThreads::instance().lingering() > 0) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// A wait that gives up once the condition holds.
PendingQuery::WhileWaiting givingUpWhen(std::function<bool()> condition)
{
    // WhileWaiting returns true to go on waiting and false to give up, hence the negation. The
    // short sleep keeps the awaiting loop from spinning when the condition answers at once.
    return [condition = std::move(condition)] {
        std::this_thread::sleep_for(5ms);
        return !condition();
    };
}

// Both limits lie above the 10 s bounds used by these tests, so an open that ends early under them
// was ended by the test and not by a limit.
const boardfeed::DatabaseSettings kLimits{}; // 15 s login, 60 s statement

class PendingQueryTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The release must come first, as a thread whose driver ignores the cancel would otherwise
        // never end. The wait must follow, because those threads still refer to the driver, which
        // is destroyed right after TearDown.
        driver.release();
        EXPECT_TRUE(noneLingers()) << "every thread of the test ends once its driver lets it";
    }
    FakeDriver driver;
    enginetest::LogCapture log;
};

TEST_F(PendingQueryTest, AnAnswerBringsTheRowsTheServerAndTheStatement)
{
    const auto pending = openOn(driver);
    std::optional<PendingQuery::Answer> answer = pending->await(kLimits, {});
    ASSERT_TRUE(answer);
    ASSERT_FALSE(answer->failure) << answer->failure->description();
    EXPECT_EQ(answer->dbmsName, "Fake");
    EXPECT_EQ(answer->statement, "SELECT 42 FROM Fake");
    ASSERT_TRUE(answer->rows);
    EXPECT_EQ(answer->rows->value(0), "42");
    // An open that runs to its end is not interrupted, not even as a matter of tidying up.
    EXPECT_EQ(driver.interruptsSeen(), 0);
}

TEST_F(PendingQueryTest, AWaitGivenUpCancelsTheOpenAndItsThreadIsJoined)
{
    driver.hangsAt = Step::Statement;
    auto pending = openOn(driver);
    // The condition itself blocks until the driver is in the statement, so the wait is given up at
    // that step and no sooner.
    EXPECT_FALSE(pending->await(kLimits, givingUpWhen([this] { return driver.waitUntilReached(Step::Statement); })));
    EXPECT_TRUE(pending->waitUntilDone(10s)) << "the cancel ended the statement";
    EXPECT_EQ(driver.interruptsSeen(), 1);
    // The work is already over here, so dropping the object can join the thread: none is left
    // lingering, and no line about an abandoned one is logged.
    pending.reset();
    EXPECT_EQ(QueryThreads::instance().lingering(), 0u);
    EXPECT_TRUE(enginetest::LogCapture::linesStartingWith("Database:").empty());
}

TEST_F(PendingQueryTest, ALateAnswerOfACancelledOpenIsDropped)
{
    driver.hangsAt = Step::Statement;
    driver.ignoresCancel = true;
    const auto pending = openOn(driver);
    ASSERT_TRUE(driver.waitUntilReached(Step::Statement));
    // The cancel has to come before the release. In the other order the rows could arrive while
    // the open was still wanted, and would be a proper answer.
    pending->cancel();
    driver.release(); // the rows come all the same
    ASSERT_TRUE(pending->waitUntilDone(10s));
    EXPECT_FALSE(pending->await(kLimits, {})) << "no rows of a cancelled open reach anyone";
}

class PendingQueryCancel : public PendingQueryTest, public ::testing::WithParamInterface<Step> {};

TEST_P(PendingQueryCancel, AtEachStageEndsTheOpenWithoutAnAnswer)
{
    const Step stage = GetParam();
    std::mutex gateMutex;
    std::condition_variable gateChanged;
    // Closed only for the stage before the connection; for the other two the factory runs straight
    // through and the driver does the holding.
    bool gateOpen = stage != Step::Connection;
    std::function<void()> gate = [&] {
        std::unique_lock<std::mutex> lock(gateMutex);
        gateChanged.wait(lock, [&] { return gateOpen; });
    };
    // Before the connection is made, a cancel keeps it from logging in at all: this login would
    // never end by itself.
    driver.hangsAt = stage == Step::Connection ? Step::Login : stage;
    // Makes a login after the cancel show itself: nothing would release it, so waitUntilDone()
    // below would run out its 10 s and fail.
    driver.ignoresCancel = stage == Step::Connection;
    auto pending = openOn(driver, gate);

    EXPECT_FALSE(pending->await(
        kLimits, givingUpWhen([&] { return stage == Step::Connection || driver.waitUntilReached(stage); })));
    {
        // Opened only after the wait was given up, so in the first case the connection is made by
        // an open that is already cancelled.
        const std::lock_guard<std::mutex> lock(gateMutex);
        gateOpen = true;
        gateChanged.notify_all();
    }
    EXPECT_TRUE(pending->waitUntilDone(10s));
    // Ends the thread's part before logins and reached are read below without the driver's mutex.
    pending.reset();
    // This holds for the first stage too: a connection made after the cancel is still told of it,
    // once.
    EXPECT_EQ(driver.interruptsSeen(), 1);
    if (stage == Step::Connection)
        EXPECT_EQ(driver.logins, 0);
    else
        EXPECT_EQ(driver.reached, stage) << "nothing runs after the cancel";
}

INSTANTIATE_TEST_SUITE_P(Stages, PendingQueryCancel, ::testing::Values(Step::Connection, Step::Login, Step::Statement),
                         [](const auto& info) { return std::string(stepName(info.param)); });

TEST_F(PendingQueryTest, AnOpenPastItsTimeLimitIsCancelledAndFails)
{
    driver.hangsAt = Step::Login;
    boardfeed::DatabaseSettings limits;
    // Short enough for a test; the statement's limit keeps its default, so the message can only be
    // about the login.
    limits.LoginTimeoutSeconds = 1;
    const auto pending = openOn(driver);
    try {
        // Passing a limit throws, unlike a wait given up by the caller, which returns no answer.
        pending->await(limits, {});
        ADD_FAILURE() << "the open did not fail";
    } catch (const PlatformError& failure) {
        EXPECT_EQ(failure.description(),
                  "The database server did not answer the login within 1 s (LoginTimeoutSeconds in Boardfeed.conf)");
    }
    EXPECT_TRUE(pending->waitUntilDone(10s)) << "the cancel ended the login";
    EXPECT_EQ(driver.interruptsSeen(), 1);
}

TEST_F(PendingQueryTest, AThreadThatIgnoresTheCancelIsLeftToEndOnItsOwnNamedInTheLog)
{
    driver.hangsAt = Step::Statement;
    driver.ignoresCancel = true;
    auto pending = openOn(driver);
    // Taken now because the object is gone by the time the log and the lingering names are
    // compared with it.
    const std::string name = pending->name();
    EXPECT_FALSE(pending->await(kLimits, givingUpWhen([this] { return driver.waitUntilReached(Step::Statement); })));
    pending.reset(); // does not wait for the driver

    EXPECT_EQ(QueryThreads::instance().lingeringNames(), std::vector<std::string>{name});
    const auto left = enginetest::LogCapture::linesStartingWith("Database:");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(left[0].find(name), std::string::npos) << left[0];
    EXPECT_NE(left[0].find("left to end on its own"), std::string::npos) << left[0];

    // Only now can the thread end. The log then gets a second line with the same name, so a reader
    // can pair the abandoned work with its end.
    driver.release();
    EXPECT_TRUE(noneLingers());
    EXPECT_EQ(
        enginetest::LogCapture::linesStartingWith("Database: the cancelled work of " + name + " has ended").size(), 1u);
}

TEST_F(PendingQueryTest, TheProgramsEndCancelsTheWorkUnderWay)
{
    driver.hangsAt = Step::Statement;
    const auto pending = openOn(driver);
    ASSERT_TRUE(driver.waitUntilReached(Step::Statement));
    {
        // Turns the program's end into a ProgramEnded exception for this block only, so the test
        // can go on and look at what the end did.
        const testsupport::CatchProgramEnd caught;
        EXPECT_THROW(platform::endProgram(), testsupport::ProgramEnded);
    }
    EXPECT_EQ(driver.interruptsSeen(), 1);
    // Asked without any waiting: endProgram() must have waited for the thread itself before it
    // went on.
    EXPECT_TRUE(pending->done()) << "the program's end waited for the cancelled work";
}

// The activity query itself, on the embedded database.
class ActivityQueryOpens : public ::testing::Test {
protected:
    void SetUp() override
    {
        boardfeed::createActivityDatabase("C:/fixture.sqlite", {enginetest::problem(42, 101, "A")});
        enginetest::setDatabaseSettings("", "SQLite;DATABASE=C:/fixture.sqlite");
    }
    // Threads end first, then the rows are let go, and the file is removed last, after everything
    // the test opened on it.
    void TearDown() override
    {
        EXPECT_TRUE(noneLingers());
        query.ActivityRs.reset();
        testsupport::removeOnDrive("fixture.sqlite");
        enginetest::clearDatabaseSettings();
    }
    // Turns a thrown failure into its text. "no failure" means only that nothing was thrown;
    // whether the open gave rows or was given up is not told apart.
    std::string openFailure(const boardfeed::DatabaseSettings& settings)
    {
        try {
            query.OpenActivityQuery("", settings);
        } catch (const PlatformError& failure) {
            return failure.description();
        }
        return "no failure";
    }

    enginetest::LogCapture log;
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query{passwords};
};

TEST_F(ActivityQueryOpens, OneAtATimeAndAFileThatAnotherProgramHoldsIsLeftAtStop)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(enginetest::onDrive("fixture.sqlite").c_str(), &other), SQLITE_OK);
    // The exclusive transaction keeps the open's statement from reading, so it sits in the wait
    // for a busy file, which lasts up to kBusyWaitMs.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const boardfeed::DatabaseSettings settings = boardfeed::DatabaseSettings::read();
    std::string nested;
    const auto began = std::chrono::steady_clock::now();
    // The first hand-over tries a second open, then gives the wait up.
    EXPECT_FALSE(query.OpenActivityQuery("", settings, [&] {
        // Runs inside the first open's wait, while that one is still pending, so the nested open
        // on the same query object must be refused. Returning false then gives up the first.
        nested = openFailure(settings);
        return false;
    }));
    const auto waited = std::chrono::steady_clock::now() - began;
    // The lock is let go only after the time was taken, so a short wait cannot be explained by the
    // file becoming free.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(nested, "An earlier open of the database is still awaited; no further one is started until it ends");
    EXPECT_TRUE(query.CancelledByStop);
    EXPECT_LT(waited, std::chrono::milliseconds(boardfeed::SqliteConnection::kBusyWaitMs))
        << "the cancel ended the wait for the file";
    EXPECT_EQ(QueryThreads::instance().lingering(), 0u);
    // The same query object works again after the stop, and a good open clears the CancelledByStop
    // left by the last one.
    EXPECT_TRUE(query.OpenActivityQuery("", settings));
    EXPECT_FALSE(query.CancelledByStop);
    EXPECT_EQ(query.CurrentActivity().activityNumber, "42");
}

TEST_F(ActivityQueryOpens, AStatementOfTheEmbeddedDatabaseIsInterrupted)
{
    boardfeed::DatabaseSettings settings = boardfeed::DatabaseSettings::read();
    settings.QueryTimeoutSeconds = 3600; // only the cancel can end it
    const auto pending = PendingQuery::start(
        settings, boardfeed::ConnectString::parse(settings.ConnectString), {},
        [](const boardfeed::ActivityConnection&) {
            return std::string("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < "
                               "1000000000000) SELECT count(*) AS n FROM c");
        },
        {"n"});
    // A cancel before this stage would end the open without a running statement and prove nothing
    // about sqlite3_interrupt.
    while (pending->stage() != PendingQuery::Stage::Querying)
        std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(pending->waitUntilDone(200ms)) << "the statement runs";
    pending->cancel();
    ASSERT_TRUE(pending->waitUntilDone(10s)) << "sqlite3_interrupt ended the statement";
    // await() keeps a cancelled open's answer from its caller; take() hands it over as it is, with
    // the cancelled mark and the failure to look at.
    const PendingQuery::Answer answer = pending->take();
    EXPECT_TRUE(answer.cancelled);
    ASSERT_TRUE(answer.failure);
    EXPECT_EQ(answer.failure->description(), boardfeed::kCancelledWork);
}

TEST_F(ActivityQueryOpens, AThirdOpenIsRefusedWhileTwoCancelledOnesAreStillInTheirDrivers)
{
    FakeDriver first, second;
    // Lets both drivers go on every way out, including a failed ASSERT. Declared after the
    // drivers, it is destroyed before them, and it waits for the threads that still refer to them.
    struct Released {
        FakeDriver& first;
        FakeDriver& second;
        ~Released()
        {
            first.release();
            second.release();
            noneLingers();
        }
    } released{first, second};
    // Each pass drops its PendingQuery while the driver still ignores the cancel, so its thread is
    // left behind. Two passes leave the two lingering threads counted below.
    for (FakeDriver* driver : {&first, &second}) {
        driver->hangsAt = Step::Login;
        driver->ignoresCancel = true;
        auto pending = openOn(*driver);
        ASSERT_TRUE(driver->waitUntilReached(Step::Login));
        pending->cancel();
    }
    ASSERT_EQ(QueryThreads::instance().lingering(), 2u);

    // This open goes to the real embedded database, yet the fake ones block it: the count is kept
    // by the one QueryThreads instance of the program. Finding the text at position 0 means the
    // message starts with it.
    const std::string refused = openFailure(boardfeed::DatabaseSettings::read());
    EXPECT_EQ(refused.rfind("2 database opens that were cancelled are still inside the database's driver", 0), 0u)
        << refused;
    first.release();
    second.release();
    ASSERT_TRUE(noneLingers());
    EXPECT_EQ(openFailure(boardfeed::DatabaseSettings::read()), "no failure");
}

} // namespace
