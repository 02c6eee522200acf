// What the strip and the log say of the board's rows and of its outages, on a clock the test sets.
#include "boardfeed/engine/run/RunReport.h"

#include "boardfeed/core/Module1.h"

#include "LogCapture.h"
#include "QuietRunView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using boardfeed::BoardState;

// Every time in these tests falls in December 2026, so a case gives just a day and a time. The day
// counts where an outage runs past midnight and the strip has to write dates.
QDateTime at(int day, const char* time) { return QDateTime(QDate(2026, 12, day), QTime::fromString(time, "HH:mm:ss")); }

// Drives a RunReport by hand, with no run behind it: a test sets `now`, calls the report's events
// in the order a run would, and reads the result from `view` and the captured log. `report` is
// handed `module`, `view` and `health`, so these must stay declared before it; members are built
// in the order of declaration and destroyed in reverse.
class RunReportTest : public ::testing::Test {
protected:
    RunReportTest() { module.SetFixedPaths(); }

    boardfeed::Module1 module;
    enginetest::LiveRunView view;
    // Null until a test assigns it, so an event reported before that carries an invalid time. The
    // strip cases rely on this being harmless for Starting.
    QDateTime now;
    // The lambda reads `now` at each call instead of keeping a copy. `health` and `report`
    // therefore share one clock, and assigning `now` moves both.
    boardfeed::BoardHealth health{[this] { return now; }};
    boardfeed::RunReport report{module, view, health, [this] { return now; }};
    enginetest::LogCapture log;
};

// One sequence of events and what the strip shows after the last of them. `events` gets the
// fixture's clock by reference, so setting `now` inside a case moves the time the report sees.
struct StripCase {
    const char* name;
    std::function<void(boardfeed::RunReport&, QDateTime&)> events;
    std::string strip;
    BoardState health;
};

class StripTest : public RunReportTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(StripTest, SaysWhereTheRowsComeFromAndHowOldTheyAre)
{
    // Each case begins after a Start with an interval of 30 s and no unusable settings; a case
    // that needs others calls Starting again, and the later list replaces this one.
    report.Starting(30000, 0, {});
    GetParam().events(report, now);
    EXPECT_EQ(view.status, GetParam().strip);
    EXPECT_EQ(view.health, GetParam().health);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StripTest,
    ::testing::Values(
        StripCase{"RowsOfTheStart",
                  [](auto& report, auto& now) {
                      now = at(22, "09:42:34");
                      // With false as the third argument the strip dates the rows by the Start,
                      // not by the refresh. From 09:42:34 to 10:45:40 is 1 h 3 min 6 s, and the
                      // seconds are dropped.
                      report.Started(false, 20, false, "SQLite");
                      now = at(22, "10:45:40");
                      report.Refreshed(24, 3);
                  },
                  "Rows of the Start at 09:42:34 (1 h 03 min ago)", BoardState::Fresh},
        StripCase{"UnusableSettingsAtStart",
                  [](auto& report, auto&) {
                      report.Starting(30000, 0, {"PassIntervalMs=-5 is outside 0 to 60000; 20 is used"});
                  },
                  "PassIntervalMs=-5 is outside 0 to 60000; 20 is used", BoardState::Fresh},
        StripCase{"UnusableSettingsStayBesideTheRun",
                  [](auto& report, auto& now) {
                      // Both problems must appear behind the refresh text, in the order given and
                      // each after its own " - ", so neither hides the other nor the state of the
                      // run.
                      report.Starting(30000, 0,
                                      {"PassIntervalMs=-5 is outside 0 to 60000; 20 is used",
                                       "QueryTimeoutSeconds=x is not a whole number from 1 to 3600; 60 is used"});
                      now = at(22, "09:42:34");
                      report.Started(false, 20, true, "SQLite");
                      report.Refreshed(24, 3);
                  },
                  "Refreshed 09:42:34 with 24 rows - PassIntervalMs=-5 is outside 0 to 60000; 20 is used - "
                  "QueryTimeoutSeconds=x is not a whole number from 1 to 3600; 60 is used",
                  BoardState::Fresh},
        StripCase{"SettingsMendedByTheNextStart",
                  [](auto& report, auto& now) {
                      report.Starting(30000, 0, {"PassIntervalMs=-5 is outside 0 to 60000; 20 is used"});
                      // An empty list has to clear what the Start before it named; otherwise a
                      // mended setting would stay in the strip for good.
                      report.Starting(30000, 0, {});
                      now = at(22, "09:42:34");
                      report.Started(false, 20, true, "SQLite");
                      report.Refreshed(24, 3);
                  },
                  "Refreshed 09:42:34 with 24 rows", BoardState::Fresh},
        StripCase{"AFreshRefresh",
                  [](auto& report, auto& now) {
                      now = at(22, "09:42:34");
                      report.Started(false, 20, true, "SQLite");
                      now = at(22, "10:45:12");
                      // With true as the third argument of Started the strip gives the time of the
                      // refresh, 10:45:12, and no longer that of the Start.
                      report.Refreshed(24, 3);
                  },
                  "Refreshed 10:45:12 with 24 rows", BoardState::Fresh},
        StripCase{"AFirstFailure",
                  [](auto& report, auto& now) {
                      now = at(22, "09:42:34");
                      report.Started(false, 20, true, "SQLite");
                      now = at(22, "09:43:20");
                      report.Refreshed(24, 3);
                      now = at(22, "09:44:53");
                      // The strip carries two times: the outage counts from the failure at
                      // 09:44:53, not from the last good refresh at 09:43:20, which stands in the
                      // brackets.
                      report.RefreshFailed("the server is gone");
                  },
                  "Board stale since 09:44:53: the server is gone (last good refresh 09:43:20)", BoardState::Stale},
        StripCase{"AFailurePastMidnight",
                  [](auto& report, auto& now) {
                      now = at(21, "23:58:00");
                      report.Started(false, 20, true, "SQLite");
                      now = at(21, "23:59:10");
                      report.Refreshed(24, 3);
                      now = at(21, "23:59:40");
                      report.RefreshFailed("the server is gone");
                      // The second failure comes on the next day, so both times, which lie on the
                      // 21st, now need their date. The reason is the newest one, while the
                      // beginning of the outage stays at the first failure, 23:59:40.
                      now = at(22, "00:10:00");
                      report.RefreshFailed("the server is still gone");
                  },
                  "Board stale since 2026-12-21 23:59:40: the server is still gone (last good refresh 2026-12-21 "
                  "23:59:10)",
                  BoardState::Stale},
        StripCase{"AStartThatFailedBeforeAnyRefresh",
                  [](auto& report, auto& now) {
                      now = at(22, "08:00:00");
                      // No Refreshed came before, so there is no time to give for a last good
                      // refresh and the strip says so in words.
                      report.StartFailed("no database", true);
                  },
                  "Board stale since 08:00:00: no database (no good refresh yet)", BoardState::Stale}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunReportTest, TheAgeOfTheRowsTicksWithoutARefreshAndTheNoticeIsNamed)
{
    now = at(22, "09:42:34");
    report.Starting(30000, 0, {});
    report.Started(false, 20, false, "SQLite");
    report.Refreshed(24, 3);
    EXPECT_EQ(view.status, "Rows of the Start at 09:42:34 (under 1 min ago)");
    // 59 s after the Start, still under a minute. One second later, at 60 s, the text becomes "1
    // min ago", which pins the edge from both sides.
    now = at(22, "09:43:33");
    report.Tick();
    EXPECT_EQ(view.status, "Rows of the Start at 09:42:34 (under 1 min ago)") << "the strip changes by the minute";
    now = at(22, "09:43:34");
    report.Tick();
    EXPECT_EQ(view.status, "Rows of the Start at 09:42:34 (1 min ago)");
    now = at(22, "10:45:40");
    report.Tick();
    EXPECT_EQ(view.status, "Rows of the Start at 09:42:34 (1 h 03 min ago)");
    // The notice is set on the module without telling the report; the next Tick has to pick it up
    // and quote it behind the age.
    module.BoardNotice = "NO NEW DATA SINCE 09:42";
    report.Tick();
    EXPECT_EQ(view.status,
              "Rows of the Start at 09:42:34 (1 h 03 min ago) - the sign shows \"NO NEW DATA SINCE 09:42\"");
}

TEST_F(RunReportTest, AWaitLongerThanAnIntervalIsAFaultAndAFailureKeepsItsReasonWhileTheNextAttemptConnects)
{
    now = at(22, "09:00:00");
    // This interval is the limit for the wait below: 23 s of waiting is past 20 s, although it is
    // far within the query timeout of 60 s.
    report.Starting(20000, 0, {}); // an interval of 20 s
    report.Started(false, 20, true, "SQLite");
    report.Refreshed(24, 3);
    now = at(22, "09:00:30");
    report.Connecting();
    // No time has passed since Connecting, so the wait is 0 s and neither the strip nor the health
    // may change yet.
    report.Waiting(60);
    EXPECT_EQ(view.status, "Connecting ...");
    EXPECT_EQ(view.health, BoardState::Fresh);
    // 23 s after Connecting at 09:00:30. The wait is counted from there and not from the last
    // refresh at 09:00:00, which would give 53 s.
    now = at(22, "09:00:53");
    report.Waiting(60);
    EXPECT_EQ(view.status, "Waiting 23 s for the database (QueryTimeoutSeconds 60)");
    EXPECT_EQ(view.health, BoardState::Stale);
    now = at(22, "09:01:30");
    report.RefreshFailed("the server is gone");
    // Kept to compare with the strip after the next Connecting, which must leave the failure
    // standing: "Connecting ..." would hide the reason for as long as the attempt takes.
    const std::string failed = view.status;
    EXPECT_EQ(failed, "Board stale since 09:01:30: the server is gone (last good refresh 09:00:00)");
    now = at(22, "09:02:00");
    report.Connecting();
    EXPECT_EQ(view.status, failed);
    EXPECT_NE(view.statusDetails.find("the server is gone"), std::string::npos);
    EXPECT_EQ(view.health, BoardState::Stale);
}

TEST_F(RunReportTest, SettingsNotTakenAreNamedInTheStripAndTheLog)
{
    now = at(22, "09:00:00");
    // The text is taken as it stands: the report neither parses the problem nor needs a known
    // setting's name, and the same words go to the strip and, behind "Settings: ", to the log.
    report.Starting(30000, 0, {"AllClearText holds the control byte 0x07; none is shown"});
    report.Started(false, 20, true, "SQLite");
    report.Refreshed(2, 3);
    EXPECT_EQ(view.status, "Refreshed 09:00:00 with 2 rows - AllClearText holds the control byte 0x07; none is shown");
    EXPECT_EQ(enginetest::LogCapture::linesStartingWith("Settings: AllClearText holds the control byte 0x07").size(),
              1u);
}

TEST_F(RunReportTest, AnOutageIsLoggedOnceWhenItBeginsHourlyWhileItLastsAndOnceWhenItEnds)
{
    now = at(22, "09:00:00");
    report.Started(false, 20, true, "SQLite");
    report.Refreshed(24, 3);
    const QDateTime begins = at(22, "09:44:53");
    // Both ends count, so there are 301 failures, the last one 300 * 30 = 9000 s after the first,
    // which is 2 h 30 min.
    for (int tick = 0; tick <= 2 * 150; ++tick) { // a failed refresh every 30 s for 2 h 30 min
        now = begins.addSecs(30 * tick);
        report.RefreshFailed("the server is gone");
    }
    // The clock still stands at the last failure, so the recovery reports exactly 2 h 30 min.
    report.Refreshed(24, 3);

    EXPECT_EQ(enginetest::LogCapture::linesStartingWith("Board stale: Refresh failed: the server is gone").size(), 1u);
    // Reminders fall due at 1 h (tick 120) and 2 h (tick 240); the outage ends before a third. The
    // prefix holds the time of the first failure, so a reminder that moved the beginning would not
    // be counted.
    const auto reminders = enginetest::LogCapture::linesStartingWith("Board still stale since 2026-12-22T09:44:53");
    ASSERT_EQ(reminders.size(), 2u) << "one an hour";
    EXPECT_EQ(reminders[0], "Board still stale since 2026-12-22T09:44:53 (for 1 h 00 min): Refresh failed: the server "
                            "is gone - the board keeps the last good refresh; the next refresh tries again");
    EXPECT_EQ(
        enginetest::LogCapture::linesStartingWith("Recovered: the board is live again after 2 h 30 min stale").size(),
        1u);
    EXPECT_TRUE(enginetest::LogCapture::linesStartingWith("Refresh failed").empty()) << "no line per failure";
}

// Unusable settings are logged at every Start, but a Start tried again at every tick during an
// outage logs them once, unless they changed.
TEST_F(RunReportTest, UnusableSettingsAreLoggedOncePerOutageOfRetriedStarts)
{
    const std::vector<std::string> unusable{"PassIntervalMs=-5 is outside 0 to 60000; 20 is used"};
    // Asks the log anew at each call, so the same lambda gives the running total at every stage: 2
    // after two Starts, still 2 after the retries, 3 after the change.
    const auto logged = [] { return enginetest::LogCapture::linesStartingWith("Settings: PassIntervalMs=").size(); };
    now = at(22, "09:00:00");
    report.Starting(30000, 0, unusable);
    report.Started(false, 20, true, "SQLite");
    report.Refreshed(24, 3);
    // A good refresh lies between the two Starts, so this one is no retry and names the settings
    // again.
    report.Starting(30000, 0, unusable); // a new Start after a good run
    EXPECT_EQ(logged(), 2u);

    for (int tick = 0; tick < 10; ++tick) {
        // Each round is a failed Start followed by its retry with the same list. Ten rounds must
        // add no line, or an outage would fill the log at the pace of the ticks.
        report.StartFailed("no database", true);
        report.Starting(30000, 0, unusable);
    }
    EXPECT_EQ(logged(), 2u) << "the Start that failed said them already";
    // Still within the outage, but -6 in place of -5 makes the text differ. It is the text that
    // decides, so a setting edited while the database is away is reported at once.
    report.Starting(30000, 0, {"PassIntervalMs=-6 is outside 0 to 60000; 20 is used"});
    EXPECT_EQ(logged(), 3u) << "changed settings are logged again";
    EXPECT_NE(view.status.find("PassIntervalMs=-6"), std::string::npos) << view.status;
}

// A failure of another reason during an outage is logged once, whole, as the strip shows it.
TEST_F(RunReportTest, AnotherReasonDuringAnOutageIsLoggedOnceWhole)
{
    now = at(22, "09:00:00");
    report.Started(false, 20, true, "SQLite");
    // Two line breaks inside one reason: the log must keep all three lines in a single entry.
    const std::string threeLines = "connection to server failed: FATAL:  password authentication failed\n"
                                   "connection to server failed: FATAL:  no pg_hba.conf entry\n[unixODBC]";
    // An empty string stands for `threeLines`. The outage begins at 09:00:30 with the first
    // reason; the reason changes at 09:01:00 and again at 09:02:00, while the repeat at 09:01:30
    // adds nothing. That makes two changes.
    for (const char* reason : {"the server is gone", "", "", "the server is gone"}) {
        now = now.addSecs(30);
        report.RefreshFailed(*reason ? std::string(reason) : threeLines);
    }
    // The beginning stays 09:00:30 in both entries: another reason continues the outage and does
    // not start a new one.
    const auto changes = enginetest::LogCapture::linesStartingWith("Board still stale since 2026-12-22T09:00:30 for "
                                                                   "another reason: Refresh failed: ");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NE(changes[0].find(threeLines), std::string::npos) << changes[0];
    EXPECT_NE(changes[1].find("the server is gone"), std::string::npos) << changes[1];
}

} // namespace
