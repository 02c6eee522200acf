// The fault helpers of the private servers do what the tests of waits and threads rely on: a
// stopped server takes no connection and a restarted one answers, a hung server's processes are
// all stopped until they are let go, and the slow view pauses once per statement, not per row.
#include "boardfeed/core/query/ActivityStatement.h"
#include "boardfeed/engine/database/ActivityConnection.h"
#include "boardfeed/engine/database/ActivityRows.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"
#include "platform/core/PlatformError.h"

#include "ChildProcess.h"
#include "ConnectedDatabase.h"
#include "PrivateDatabaseServer.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <string>

namespace {

using boardfeed::ActivityConnection;
using testsupport::PrivateDatabaseServer;
using testsupport::ServerKind;

std::vector<boardfeed::ActivityRecord> openProblems(int count)
{
    std::vector<boardfeed::ActivityRecord> rows;
    for (int number = 1; number <= count; ++number)
        rows.push_back({number, 101, std::string("ACME"), boardfeed::actDtBefore(QDateTime::currentDateTime(), 60),
                        std::string("REF"), std::string("NET"), std::string("PROBLEM"), std::string("OPENED")});
    return rows;
}

class ServerHelpers : public ::testing::TestWithParam<ServerKind> {
protected:
    void SetUp() override
    {
        server_ = testsupport::requireServer(GetParam());
        if (server_)
            server_->fillActivity(openProblems(5));
    }
    // A failed test leaves the server as the next one needs it.
    void TearDown() override
    {
        if (!server_)
            return;
        server_->resume();
        if (!server_->running())
            server_->start();
    }

    std::unique_ptr<ActivityConnection> open() const
    {
        return enginetest::connected({"", server_->connectString()},
                                     boardfeed::Password(PrivateDatabaseServer::kPassword));
    }
    std::size_t activityRows() const
    {
        auto connection = open();
        const std::string sql = boardfeed::activityStatement(boardfeed::dialectForDbms(connection->dbmsName()),
                                                             boardfeed::kSeverityTwoClause);
        auto rows = connection->openRows(sql, {"activity_num"});
        std::size_t count = 0;
        for (; !rows->eof(); rows->moveNext())
            ++count;
        return count;
    }

    PrivateDatabaseServer* server_ = nullptr;
};

TEST_P(ServerHelpers, AStoppedServerRefusesTheOpenAndAnswersAgainAfterItsStart)
{
    server_->stop();
    EXPECT_FALSE(server_->running());
    EXPECT_THROW(open(), platform::PlatformError);
    server_->start();
    EXPECT_EQ(activityRows(), 5u);
}

TEST_P(ServerHelpers, AHungServerHasAllItsProcessesStoppedUntilItIsLetGo)
{
    auto connection = open(); // a PostgreSQL server then has a process for it, which must stop too
    const auto processes = testsupport::processWithChildren(server_->pid());
    server_->hang();
    for (const pid_t process : processes)
        EXPECT_EQ(testsupport::processState(process), 'T') << process;
    server_->resume();
    for (const pid_t process : processes)
        EXPECT_NE(testsupport::processState(process), 'T') << process;
    EXPECT_EQ(activityRows(), 5u);
}

TEST_P(ServerHelpers, TheSlowViewPausesOncePerStatementAndGivesTheSameRows)
{
    server_->makeActivitySlow(1);
    EXPECT_EQ(server_->pausesTaken(), 0);
    EXPECT_EQ(activityRows(), 5u);
    EXPECT_EQ(server_->pausesTaken(), 1);
    server_->fillActivity({});
    server_->makeActivitySlow(1);
    EXPECT_EQ(activityRows(), 0u);
    EXPECT_EQ(server_->pausesTaken(), 1) << "no rows, and still one pause";
    server_->fillActivity(openProblems(2));
    EXPECT_EQ(activityRows(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerHelpers, ::testing::Values(ServerKind::PostgreSql, ServerKind::MariaDb),
                         [](const auto& info) { return testsupport::kindName(info.param); });

} // namespace
