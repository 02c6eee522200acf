/*
 * Checks what the tray shows and offers: follow() takes a state, a reason and a time, which mark()
 * and toolTip() then give back, while the static menu() depends on nothing but whether the window
 * is visible.
 */
#include "boardfeed/windowlogic/TrayStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using boardfeed::BoardState;
using boardfeed::TrayAction;
using boardfeed::TrayStatus;

TEST(TrayStatus, StoppedUntilToldOtherwise)
{
    // No follow() yet, so there is no time to tell and the tool tip has no "Since" line.
    const TrayStatus tray;
    EXPECT_EQ(tray.mark(), BoardState::Stopped);
    EXPECT_EQ(tray.toolTip(), "Boardfeed: stopped");
}

TEST(TrayStatus, ShowsTheStateItIsToldWithSinceWhenAndWhy)
{
    struct Case {
        BoardState state;
        std::string reason;
        std::string toolTip;
    };
    const QDateTime at(QDate(2026, 6, 2), QTime(9, 42, 34));
    const std::vector<Case> cases = {
        {BoardState::Stale, "Cannot open the database",
         "Boardfeed: board stale\nSince 2026-06-02 09:42:34: Cannot open the database"},
        {BoardState::Fresh, "", "Boardfeed: board fresh\nSince 2026-06-02 09:42:34"},
        {BoardState::Stopped, "", "Boardfeed: stopped\nSince 2026-06-02 09:42:34"},
    };
    // Going from Stale to Fresh also proves that the old reason is dropped: an empty one leaves
    // neither text nor a colon after the time.
    TrayStatus tray;
    for (const Case& c : cases) { // one tray through every change: each follows the one before
        tray.follow(c.state, c.reason, at);
        EXPECT_EQ(tray.mark(), c.state) << c.toolTip;
        EXPECT_EQ(tray.toolTip(), c.toolTip);
    }
}

TEST(TrayStatus, MenuOffersWhatChangesTheWindowAndQuit)
{
    struct Case {
        bool windowVisible;
        TrayAction first;
        std::string firstText;
    };
    // The first entry offers the opposite of the present state: a visible window can be hidden, a
    // hidden one shown.
    for (const Case& c : {Case{true, TrayAction::HideWindow, "&Hide"}, Case{false, TrayAction::ShowWindow, "&Show"}}) {
        const auto menu = TrayStatus::menu(c.windowVisible);
        ASSERT_EQ(menu.size(), 2U);
        EXPECT_EQ(menu[0].action, c.first);
        EXPECT_EQ(menu[0].text, c.firstText);
        EXPECT_EQ(menu[1].action, TrayAction::Quit);
        EXPECT_EQ(menu[1].text, "&Quit");
    }
}

} // namespace
