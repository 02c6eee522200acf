// A continuous run on a real server through its ODBC driver: a fault of the server during a run
// that asks the database again at every refresh is reported, the board keeps the last good flat
// file and packet file, and the run recovers at the first refresh after the fault has gone. A
// Start that waits for a hung server gives up at Stop, and a run that walks the rows of its Start
// goes on whatever the server does. Stop cancels a statement that waits on a locked table: the
// server's own list of running statements no longer holds it soon after.
#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/database/QueryThreads.h"
#include "boardfeed/engine/run/RunControl.h"
#include "boardfeed/engine/settings/SettingsFile.h"

#include "EngineTestSupport.h"
#include "LogCapture.h"
#include "PrivateDatabaseServer.h"
#include "QuietRunView.h"
#include "RunScript.h"
#include "Scripted.h"

#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::PrivateDatabaseServer;
using testsupport::ServerKind;

constexpr int kLimitSeconds = 2; // the login and query time limits of these runs

// The password of the test login, or a wrong one while the fault says so.
struct SwitchablePassword : boardfeed::PasswordSource {
    boardfeed::Password passwordFor(const boardfeed::DatabaseSettings&, const boardfeed::ConnectString&) const override
    {
        return boardfeed::Password(wrong ? "not-the-password" : PrivateDatabaseServer::kPassword);
    }
    bool wrong = false;
};

// The run's strip as the tests read it: every text it showed, the last one first to hand.
struct WatchedView : enginetest::LiveRunView {
    void ShowRunStatus(const std::string& text, const std::string& details, boardfeed::BoardState shown) override
    {
        LiveRunView::ShowRunStatus(text, details, shown);
        texts.push_back(text);
    }
    bool saysRefreshed() const
    {
        return health == boardfeed::BoardState::Fresh &&
               (status.rfind("Refreshed", 0) == 0 || status.rfind("Rows", 0) == 0);
    }
    bool saysFailed() const { return health == boardfeed::BoardState::Stale; }
    std::vector<std::string> texts;
};

class RunOnServer : public ::testing::Test {
protected:
    void SetUpServer(ServerKind kind, bool requery)
    {
        server_ = testsupport::requireServer(kind);
        if (!server_)
            return;
        server_->fillActivity(enginetest::openProblems(4));
        enginetest::setDatabaseSettings(server_->dataSource(), server_->connectString());
        const auto settings = boardfeed::openSettings();
        settings->setValue(QStringLiteral("RequeryEachRefresh"), requery);
        settings->setValue(QStringLiteral("LoginTimeoutSeconds"), kLimitSeconds);
        settings->setValue(QStringLiteral("QueryTimeoutSeconds"), kLimitSeconds);
        module.SetFixedPaths();
        module.FlatFileName = "C:/feed.txt";
    }
    void TearDown() override
    {
        if (!server_)
            return;
        server_->resume();
        server_->start();
        server_->unlockActivity();
        server_->fillActivity(enginetest::openProblems(4));
        // The server answers again: a login or a statement that it held ends now, so that no
        // thread of this test is still inside its driver when the next test, or the program's
        // end, takes down what that thread uses.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (boardfeed::QueryThreads::instance().lingering() > 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(boardfeed::QueryThreads::instance().lingering(), 0u) << "a thread stayed inside its driver";
    }

    void runThrough(std::vector<std::function<bool()>> steps) { enginetest::runThrough(run, std::move(steps)); }
    // A refresh is due at the next pass.
    std::function<bool()> refreshDue()
    {
        return [this] {
            if (module.CycleDone)
                run.Beat();
            return true;
        };
    }

    PrivateDatabaseServer* server_ = nullptr;
    testsupport::ScriptedMessageBoxes boxes;
    enginetest::LogCapture log;
    SwitchablePassword password;
    boardfeed::Module1 module;
    boardfeed::ActivityQuery query{password};
    WatchedView view;
    boardfeed::RunControl run{module, query, view};
};

struct Fault {
    const char* name;
    std::function<void(PrivateDatabaseServer&, SwitchablePassword&)> begin;
    std::function<void(PrivateDatabaseServer&, SwitchablePassword&)> end;
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

const Fault kFaults[] = {
    {"Stopped", [](PrivateDatabaseServer& s, SwitchablePassword&) { s.stop(); },
     [](PrivateDatabaseServer& s, SwitchablePassword&) { s.start(); }},
    {"Hung", [](PrivateDatabaseServer& s, SwitchablePassword&) { s.hang(); },
     [](PrivateDatabaseServer& s, SwitchablePassword&) { s.resume(); }},
    {"WrongPassword", [](PrivateDatabaseServer&, SwitchablePassword& p) { p.wrong = true; },
     [](PrivateDatabaseServer&, SwitchablePassword& p) { p.wrong = false; }},
    {"SlowStatement", [](PrivateDatabaseServer& s, SwitchablePassword&) { s.makeActivitySlow(3 * kLimitSeconds); },
     [](PrivateDatabaseServer& s, SwitchablePassword&) { s.fillActivity(enginetest::openProblems(4)); }},
};

class RunOnServerFaults : public RunOnServer, public ::testing::WithParamInterface<std::tuple<ServerKind, Fault>> {};

TEST_P(RunOnServerFaults, AreReportedKeepTheBoardAndTheRunRecovers)
{
    SetUpServer(std::get<0>(GetParam()), true);
    if (!server_)
        return;
    const Fault& fault = std::get<1>(GetParam());
    std::string goodFlatFile, goodPacketFile, failure;

    runThrough({[this] { return view.saysRefreshed(); },
                [&] {
                    goodFlatFile = enginetest::bytesOf("feed.txt");
                    goodPacketFile = enginetest::bytesOf("Wall.pak");
                    server_->fillActivity(enginetest::openProblems(2)); // what a refresh would show now
                    fault.begin(*server_, password);
                    view.status.clear();
                    return true;
                },
                refreshDue(), [&] { return view.saysFailed(); },
                [&] {
                    failure = view.statusDetails;
                    EXPECT_EQ(enginetest::bytesOf("feed.txt"), goodFlatFile) << "the flat file is kept";
                    EXPECT_EQ(enginetest::bytesOf("Wall.pak"), goodPacketFile) << "the packet file is kept";
                    fault.end(*server_, password);
                    if (std::string(fault.name) == "SlowStatement")
                        server_->fillActivity(enginetest::openProblems(2));
                    return true;
                },
                // An open the server never answered ends once it is let go; the next tick tries again.
                // The files are read when no refresh writes the flat file.
                [&] {
                    if (view.saysFailed())
                        refreshDue()();
                    return module.CycleDone && view.saysRefreshed();
                }});

    EXPECT_FALSE(failure.empty());
    EXPECT_EQ(failure.find(PrivateDatabaseServer::kPassword), std::string::npos) << failure;
    EXPECT_EQ(failure.find("not-the-password"), std::string::npos) << failure;
    EXPECT_EQ(enginetest::rowsOf("feed.txt").size(), 2u) << "the board shows the database as it is now";
    EXPECT_TRUE(boxes.notices.empty()) << "a failing refresh shows no box";
}

INSTANTIATE_TEST_SUITE_P(Servers, RunOnServerFaults,
                         ::testing::Combine(::testing::Values(ServerKind::PostgreSql, ServerKind::MariaDb),
                                            ::testing::ValuesIn(kFaults)),
                         [](const auto& info) {
                             return testsupport::kindName(std::get<0>(info.param)) + std::get<1>(info.param).name;
                         });

class RunOnHungServer : public RunOnServer, public ::testing::WithParamInterface<ServerKind> {};

TEST_P(RunOnHungServer, StopGivesUpAStartThatWaitsForIt)
{
    SetUpServer(GetParam(), false);
    if (!server_)
        return;
    server_->hang();
    QTimer::singleShot(300, [this] { run.Stop(); });
    run.Start(); // had it waited for the server, it would have failed at the login's time limit
    server_->resume();

    EXPECT_EQ(enginetest::LogCapture::linesStartingWith("Stop: no run was started").size(), 1u);
    EXPECT_TRUE(enginetest::LogCapture::linesStartingWith("Start failed").empty());
    EXPECT_NE(std::find(view.texts.begin(), view.texts.end(), "Connecting ..."), view.texts.end());
    EXPECT_FALSE(module.Running);
    EXPECT_FALSE(testsupport::fileExists(enginetest::onDrive("feed.txt")));
    EXPECT_TRUE(boxes.notices.empty());
}

TEST_P(RunOnHungServer, DoesNotStopARunThatWalksTheRowsOfItsStart)
{
    SetUpServer(GetParam(), false);
    if (!server_)
        return;
    int refreshes = 0;
    runThrough({[this] { return view.saysRefreshed(); },
                [this] {
                    server_->hang();
                    return true;
                },
                [&] {
                    if (module.CycleDone) {
                        ++refreshes;
                        run.Beat();
                    }
                    return refreshes == 3;
                },
                [this] { return module.CycleDone; }});
    EXPECT_TRUE(view.saysRefreshed()) << view.status;
    EXPECT_EQ(enginetest::rowsOf("feed.txt").size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Servers, RunOnHungServer, ::testing::Values(ServerKind::PostgreSql, ServerKind::MariaDb),
                         [](const auto& info) { return testsupport::kindName(info.param); });

class RunOnLockedTable : public RunOnServer, public ::testing::WithParamInterface<ServerKind> {};

TEST_P(RunOnLockedTable, StopCancelsTheStatementOnTheServerAndAStartAfterTheLockMakesABoard)
{
    using Clock = std::chrono::steady_clock;
    SetUpServer(GetParam(), false);
    if (!server_)
        return;
    // The limits are far away: only the cancel can end the statement.
    boardfeed::openSettings()->setValue(QStringLiteral("QueryTimeoutSeconds"), 600);
    const std::string activityStatement = "FROM activity WHERE";
    server_->lockActivity();

    std::optional<Clock::time_point> stopped;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!stopped && !server_->sessionsRunning(activityStatement).empty()) {
            stopped = Clock::now();
            run.Stop();
        }
    });
    watch.start(50);
    QTimer::singleShot(60000, [this] { run.Stop(); }); // a bound, should the statement never show
    run.Start();
    watch.stop();
    ASSERT_TRUE(stopped) << "the activity statement never waited on the lock";

    while (!server_->sessionsRunning(activityStatement).empty() && Clock::now() - *stopped < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto gone = Clock::now() - *stopped;
    EXPECT_LT(gone, std::chrono::seconds(2)) << "the statement still ran on the server after Stop";
    EXPECT_EQ(enginetest::LogCapture::linesStartingWith("Stop: Stop cancelled the database's work").size(), 1u);
    EXPECT_NE(std::find(view.texts.begin(), view.texts.end(), "Stop cancelled the database's work"), view.texts.end());
    EXPECT_TRUE(enginetest::LogCapture::linesStartingWith("Start failed").empty());
    // An earlier test's thread may end meanwhile and say so; none of this test's is left behind.
    for (const std::string& line : enginetest::LogCapture::linesStartingWith("Database:"))
        EXPECT_EQ(line.find("left to end on its own"), std::string::npos)
            << "a thread was left in the driver: " << line;
    EXPECT_TRUE(boxes.notices.empty()) << "a cancelled statement is no failure";

    server_->unlockActivity();
    const Clock::time_point restarted = Clock::now();
    std::optional<Clock::duration> boardAfter;
    runThrough({[&] {
        if (!view.saysRefreshed())
            return false;
        boardAfter = Clock::now() - restarted;
        return true;
    }});
    ASSERT_TRUE(boardAfter);
    EXPECT_LT(*boardAfter, std::chrono::seconds(5));
    EXPECT_EQ(enginetest::rowsOf("feed.txt").size(), 4u);
    std::cout << "[ figures  ] " << testsupport::kindName(GetParam()) << ": statement gone "
              << std::chrono::duration_cast<std::chrono::milliseconds>(gone).count() << " ms after Stop, board "
              << std::chrono::duration_cast<std::chrono::milliseconds>(*boardAfter).count()
              << " ms after the next Start\n";
}

INSTANTIATE_TEST_SUITE_P(Servers, RunOnLockedTable, ::testing::Values(ServerKind::PostgreSql, ServerKind::MariaDb),
                         [](const auto& info) { return testsupport::kindName(info.param); });

} // namespace
