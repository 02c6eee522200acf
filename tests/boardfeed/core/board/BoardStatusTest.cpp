/*
 * Checks how a board's health record and its lock are judged as one state, and how the judged
 * boards are printed as a table. A record that says it runs counts as stopped when the lock is
 * free, and a held lock does not help a record that says it stopped. The table test passes the
 * present time in as a number, so the ages do not depend on the clock.
 */
#include "boardfeed/core/board/BoardStatus.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using boardfeed::BoardStatus;
using boardfeed::HealthRecord;
using State = BoardStatus::State;

HealthRecord running(const char* state)
{
    HealthRecord health;
    health.running = true;
    health.state = state;
    return health;
}

TEST(BoardStatus, JudgesTheFileAndTheLockTogether)
{
    HealthRecord saysStopped = running("stopped");
    saysStopped.running = false;
    HealthRecord onlyStale;
    // With no state set, the stale flag decides: false gives Fresh. Where a state is set, as in
    // the other running cases, these tests leave the flag alone.
    onlyStale.running = true;
    onlyStale.stale = false;
    const struct {
        HealthRecord health;
        bool lockHeld;
        State expected;
        const char* why;
    } cases[] = {
        {running("fresh"), true, State::Fresh, "runs, fresh"},
        {running("stale"), true, State::Stale, "runs, stale"},
        {running("fresh"), false, State::Stopped, "says it runs but nobody holds the lock"},
        {running("stale"), false, State::Stopped, "stale and nobody holds the lock"},
        {saysStopped, true, State::Stopped, "says it stopped"},
        {running("stopped"), true, State::Stopped, "its state says stopped"},
        {onlyStale, true, State::Fresh, "no state sample: the stale flag"},
        {HealthRecord{}, true, State::Stopped, "an empty file"},
        {running("odd"), true, State::Stale, "an unknown state is no fresh one"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoardStatus::judge("b", c.health, c.lockHeld).state, c.expected) << c.why;
}

TEST(BoardStatus, PrintsOneLineABoardUnderItsHeading)
{
    HealthRecord lobby = running("fresh");
    lobby.rows = 240;
    lobby.lastSuccess = 1798700000;
    HealthRecord night = running("stale");
    // Three hours before lobby's refresh and 12 s more before the time of printing: 10812 s, shown
    // as "3 h".
    night.lastSuccess = 1798700000 - 3 * 3600;
    night.lastFailure = "login failed:\nno route";
    std::ostringstream out;
    boardfeed::printBoardTable({BoardStatus::judge("lobby", lobby, true), BoardStatus::judge("night", night, true),
                                BoardStatus::judge("default", HealthRecord{}, false)},
                               1798700012, out);
    std::istringstream lines(out.str());
    std::string heading, first, second, third, more;
    std::getline(lines, heading);
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, third);
    // The line break inside night's failure must be printed as a blank; left as it is, it would
    // give a fifth line here.
    EXPECT_FALSE(std::getline(lines, more)) << out.str();
    EXPECT_EQ(heading.rfind("BOARD    STATE    LAST GOOD REFRESH    AGE   ROWS  LAST FAILURE", 0), 0u) << heading;
    EXPECT_EQ(first.rfind("lobby    fresh    ", 0), 0u) << first;
    EXPECT_NE(first.find("  12 s  240   -"), std::string::npos) << first;
    EXPECT_EQ(second.rfind("night    stale    ", 0), 0u) << second;
    EXPECT_NE(second.find("  3 h   -     login failed: no route"), std::string::npos) << second;
    EXPECT_EQ(third, "default  stopped  never                -     -     -");
    // The first "20" in lobby's line is the start of the year, as the name and state before it
    // hold no digits.
    EXPECT_EQ(heading.find("LAST GOOD REFRESH"), first.find("20")) << "the columns line up";
}

} // namespace
