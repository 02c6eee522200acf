// The real program, started unattended on a private server: SIGTERM while its activity statement
// runs on a server that then freezes, so that not even the driver's cancel is answered, ends it
// within a second, and its log says that it ended.
#include "boardfeed/engine/settings/SettingsFile.h"

#include "ChildProcess.h"
#include "EngineTestSupport.h"
#include "PrivateDatabaseServer.h"
#include "TestEnvironment.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

namespace {

using testsupport::PrivateDatabaseServer;
using testsupport::ServerKind;
using Clock = std::chrono::steady_clock;

// Waits up to the time given for the condition, looking every 20 ms.
bool within(std::chrono::seconds longest, const std::function<bool()>& condition)
{
    const auto deadline = Clock::now() + longest;
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string textOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ProgramOnFrozenServer : public ::testing::TestWithParam<ServerKind> {
protected:
    void TearDown() override
    {
        if (program_ > 0)
            testsupport::endProcess(program_, SIGKILL);
        if (!server_)
            return;
        server_->resume();
        server_->fillActivity({enginetest::problem(1, 101, "ACME")});
    }

    PrivateDatabaseServer* server_ = nullptr;
    pid_t program_ = 0;
};

TEST_P(ProgramOnFrozenServer, SigtermDuringTheStatementEndsItWithinASecond)
{
    server_ = testsupport::requireServer(GetParam());
    if (!server_)
        return;
    server_->fillActivity({enginetest::problem(1, 101, "ACME")});
    server_->makeActivitySlow(600);
    // The program has no credential store here: the password stands in the connect string.
    enginetest::setDatabaseSettings(server_->dataSource(),
                                    server_->connectString() + ";PWD=" + PrivateDatabaseServer::kPassword);
    boardfeed::openSettings()->setValue(QStringLiteral("QueryTimeoutSeconds"), 600);
    enginetest::writeRoster({{"C:/feed.txt", "Feed"}});
    const std::string root = testsupport::TestEnvironment::instance().root();
    program_ = testsupport::startProcess({BOARDFEED_PROGRAM, "--start"}, testsupport::ownUser(), root + "/program.out");

    const std::string activityStatement = "FROM activity WHERE";
    ASSERT_TRUE(within(std::chrono::seconds(60), [&] { return !server_->sessionsRunning(activityStatement).empty(); }))
        << "the program's statement never ran: " << textOf(root + "/program.out");
    server_->hang();
    const Clock::time_point sent = Clock::now();
    ASSERT_EQ(kill(program_, SIGTERM), 0);
    ASSERT_TRUE(within(std::chrono::seconds(30), [&] { return !testsupport::processAlive(program_); }));
    const auto took = Clock::now() - sent;
    program_ = 0;

    EXPECT_LT(took, std::chrono::seconds(1));
    const std::string log = textOf(root + "/home/.local/state/wallboard/boardfeed.log");
    EXPECT_NE(log.find("the program ends"), std::string::npos) << log;
    std::cout << "[ figures  ] " << testsupport::kindName(GetParam()) << ": SIGTERM to the end of the program "
              << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Servers, ProgramOnFrozenServer, ::testing::Values(ServerKind::PostgreSql, ServerKind::MariaDb),
                         [](const auto& info) { return testsupport::kindName(info.param); });

} // namespace
