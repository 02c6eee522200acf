// The health file: the board's health in the text format monitoring reads, checked by the
// format's own checker, and written where the settings say, at events only.
#include "boardfeed/engine/run/HealthMetrics.h"
#include "boardfeed/engine/run/HealthFile.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using boardfeed::BoardHealth;

// The time is local, as QDateTime takes it by default. Expected time stamps are computed through
// this same function, so the machine's time zone does not matter.
QDateTime at(const char* time) { return QDateTime(QDate(2026, 12, 22), QTime::fromString(time, "HH:mm:ss")); }

// What the format's checker says of a text; empty when it takes it.
std::string checkerComplaints(const std::string& text)
{
    QProcess check;
    check.start(QStringLiteral("promtool"), {QStringLiteral("check"), QStringLiteral("metrics")});
    // A checker that does not start returns a text as well, so it counts as a complaint and not as
    // a pass.
    if (!check.waitForStarted(30000))
        return "no checker";
    check.write(text.data(), static_cast<qint64>(text.size()));
    // Closing the channel gives the checker the end of its input; without it promtool would go on
    // waiting for more text.
    check.closeWriteChannel();
    check.waitForFinished(60000);
    const std::string said = (check.readAllStandardOutput() + check.readAllStandardError()).toStdString();
    // The exit status is asked first because the exit code says nothing after a crash. What the
    // checker prints while it exits with 0 is dropped.
    return check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0 ? std::string() : "said: " + said;
}

// Searches the PATH, so a machine without the tool skips the cases instead of failing them.
bool haveChecker() { return !QStandardPaths::findExecutable(QStringLiteral("promtool")).isEmpty(); }

// The events act on the health and on the clock it reads, so a case can let time pass between two
// of them.
struct MetricsCase {
    const char* name;
    std::function<void(BoardHealth&, QDateTime&)> events;
    std::vector<std::string> samples; // lines the file holds
};

class HealthMetricsTest : public ::testing::TestWithParam<MetricsCase> {
protected:
    // Declared before the health, whose clock reads this member at each call. Assigning it is how
    // a case moves the time.
    QDateTime now = at("09:00:00");
    BoardHealth health{[this] { return now; }};
};

TEST_P(HealthMetricsTest, PassTheCheckerAndHoldTheSamples)
{
    // Skips the whole test, so the samples are not compared either.
    if (!haveChecker())
        GTEST_SKIP() << "promtool is not installed";
    GetParam().events(health, now);
    const std::string text = boardfeed::healthMetrics(health, "default", "/srv/board/Wall.pak");
    EXPECT_EQ(checkerComplaints(text), "") << text;
    // The line breaks on both sides make a sample match a whole line: a sample that ends in "} 2"
    // is not found in a line that ends in "} 24".
    for (const std::string& sample : GetParam().samples)
        EXPECT_NE(text.find("\n" + sample + "\n"), std::string::npos) << sample << "\nin\n" << text;
}

// The labels that each sample carries. A state or a reason follows them after a comma, within the
// same braces.
const std::string kLabels = "board=\"default\",packet_file=\"/srv/board/Wall.pak\"";

INSTANTIATE_TEST_SUITE_P(
    Cases, HealthMetricsTest,
    ::testing::Values(
        MetricsCase{"BeforeAnyRun",
                    [](BoardHealth&, QDateTime&) {},
                    {"boardfeed_running{" + kLabels + "} 0", "boardfeed_state{" + kLabels + ",state=\"stopped\"} 1",
                     "boardfeed_last_success_timestamp_seconds{" + kLabels + "} 0",
                     "boardfeed_refresh_failures_total{" + kLabels + "} 0"}},
        MetricsCase{"AFreshBoard",
                    [](BoardHealth& health, QDateTime& now) {
                        // The clock stands at 09:00:01.500 when the refresh is told, which gives
                        // the seconds of 09:00:01 and ".500" in the sample. The 250 ms of the
                        // refresh become 0.250.
                        health.Starting(30000, 0);
                        health.Started();
                        now = now.addMSecs(1500);
                        health.Refreshed(24, 250, true);
                    },
                    {"boardfeed_running{" + kLabels + "} 1", "boardfeed_stale{" + kLabels + "} 0",
                     "boardfeed_state{" + kLabels + ",state=\"fresh\"} 1", "boardfeed_rows{" + kLabels + "} 24",
                     "boardfeed_last_success_timestamp_seconds{" + kLabels + "} " +
                         std::to_string(at("09:00:01").toSecsSinceEpoch()) + ".500",
                     "boardfeed_last_refresh_duration_seconds{" + kLabels + "} 0.250"}},
        MetricsCase{
            "AnOutageWithAReasonThatNeedsEscapes",
            [](BoardHealth& health, QDateTime& now) {
                // The same failure told twice counts 2 but fills a single info line. In the label
                // a quote, a line break and a backslash each appear as a backslash with a second
                // character.
                health.Starting(30000, 0);
                health.Started();
                health.Refreshed(3, 10, true);
                now = now.addSecs(30);
                health.Failed("the server said \"no\"\nat C:\\db");
                health.Failed("the server said \"no\"\nat C:\\db");
            },
            {"boardfeed_stale{" + kLabels + "} 1", "boardfeed_state{" + kLabels + ",state=\"stale\"} 1",
             "boardfeed_refresh_failures_total{" + kLabels + "} 2",
             "boardfeed_last_failure_info{" + kLabels + ",reason=\"the server said \\\"no\\\"\\nat C:\\\\db\"} 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HealthFile, IsWrittenAtEveryEventAndNeverAtRest)
{
    const std::string path = testsupport::TestEnvironment::instance().root() + "/state/boardfeed.prom";
    QDateTime now = at("09:00:00");
    BoardHealth health([&now] { return now; });
    boardfeed::HealthFile file;
    // Comes before the first event, so that each event has a path to be written to.
    file.Aim(path, "default", "/srv/board/Wall.pak");
    int writes = 0;
    // Counts the events told along with the writes; an equal count after the ten ticks shows that
    // a tick alone tells nothing.
    health.Follow([&](const BoardHealth& told) {
        file.Write(told);
        ++writes;
    });
    health.Starting(30000, 0);
    health.Started();
    health.Refreshed(2, 5, true);
    const int afterRefresh = writes;
    for (int second = 0; second < 10; ++second) { // at rest
        now = now.addSecs(1);
        health.Tick();
    }
    EXPECT_EQ(writes, afterRefresh) << "nothing is told while nothing happens";
    QFile written(QString::fromStdString(path));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The text is computed ten seconds after the last write and still equals the file, so it must
    // not depend on the current time.
    EXPECT_EQ(written.readAll().toStdString(), boardfeed::healthMetrics(health, "default", "/srv/board/Wall.pak"));
}

} // namespace
