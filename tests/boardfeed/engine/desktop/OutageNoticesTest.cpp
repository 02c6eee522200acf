/*
 * Feeds sequences of board states to the outage notices and compares what their callback gets,
 * with neither a desktop nor an event loop. Each sequence runs through an object of its own, so an
 * outage left open by one case cannot reach the next. The wording of a change is checked through
 * the notices and also directly.
 */
#include "boardfeed/engine/desktop/OutageNotices.h"
#include "boardfeed/engine/desktop/StateChangeText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using boardfeed::BoardState;

constexpr BoardState kStopped = BoardState::Stopped;
constexpr BoardState kStale = BoardState::Stale;
constexpr BoardState kFresh = BoardState::Fresh;

const std::string kStaleSummary = "Board stale";
const std::string kFreshSummary = "Board fresh again";

// One sequence of states and the summaries it must give, in order; an empty list means that no
// notice may be sent.
struct OutageCase {
    const char* name;
    std::vector<BoardState> states;
    std::vector<std::string> summaries;
};

std::vector<std::pair<std::string, std::string>> sentFor(const std::vector<BoardState>& states, const QDateTime& at)
{
    std::vector<std::pair<std::string, std::string>> sent;
    boardfeed::OutageNotices notices(
        [&sent](const std::string& summary, const std::string& body) { sent.emplace_back(summary, body); });
    // Each state gets the same time, so the bodies depend only on the state and its reason.
    for (const BoardState state : states)
        notices.follow(state, state == kStale ? "Database down" : "", at);
    return sent;
}

TEST(OutageNotices, TellsTheBeginningAndTheEndOfEachOutageOnce)
{
    // What counts is whether an outage is open, not the state just before. In Fresh, Stale,
    // Stopped, Stale, Fresh the first Stale opens it, Stopped leaves it open, the second Stale
    // therefore adds nothing, and the last Fresh closes it: two notices.
    const std::vector<OutageCase> cases = {
        {"refreshes during an outage add nothing",
         {kFresh, kStale, kStale, kStale, kFresh},
         {kStaleSummary, kFreshSummary}},
        {"a Start that fails at once begins an outage", {kStopped, kStale}, {kStaleSummary}},
        {"a good run and its Stop are no outage", {kStopped, kFresh, kFresh, kStopped, kFresh}, {}},
        {"a Stop does not end an outage", {kFresh, kStale, kStopped}, {kStaleSummary}},
        {"a Start that fails again after a Stop is the same outage",
         {kFresh, kStale, kStopped, kStale, kFresh},
         {kStaleSummary, kFreshSummary}},
        {"the first good refresh after a Stop ends it",
         {kStale, kStopped, kFresh, kFresh},
         {kStaleSummary, kFreshSummary}},
        {"each outage is told",
         {kFresh, kStale, kFresh, kStale, kFresh},
         {kStaleSummary, kFreshSummary, kStaleSummary, kFreshSummary}},
    };
    for (const OutageCase& c : cases) {
        std::vector<std::string> summaries;
        // Only the summaries are compared here, so the current time does no harm although it
        // changes the bodies.
        for (const auto& sent : sentFor(c.states, QDateTime::currentDateTime()))
            summaries.push_back(sent.first);
        EXPECT_EQ(summaries, c.summaries) << c.name;
    }
}

TEST(OutageNotices, BodyHoldsTheTimeOfTheChangeAndItsReason)
{
    // A day in the past, so that the body names the date as well as the time. The closing notice
    // has no reason and ends after the time, without a colon.
    const QDateTime at(QDate(2025, 11, 30), QTime(9, 42, 34));
    const auto sent = sentFor({kFresh, kStale, kFresh}, at);
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0].second, "Since 2025-11-30 09:42:34: Database down");
    EXPECT_EQ(sent[1].second, "Since 2025-11-30 09:42:34");
}

TEST(StateChangeText, NamesTheDateOnlyWhenItIsNotToday)
{
    const QDate today = QDate::currentDate();
    EXPECT_EQ(boardfeed::stateChangeText("", QDateTime(today, QTime(23, 5, 1))), "Since 23:05:01");
    const QDate before(2024, 2, 29);
    EXPECT_EQ(boardfeed::stateChangeText("gone", QDateTime(before, QTime(0, 0, 9))), "Since 2024-02-29 00:00:09: gone");
}

} // namespace
