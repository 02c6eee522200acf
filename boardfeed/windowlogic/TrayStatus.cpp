/*
 * Turns the last board state it was told into a tooltip and a two-entry menu, keeping just the
 * state and a ready-made line about its change.
 */
#include "boardfeed/windowlogic/TrayStatus.h"

#include "boardfeed/engine/desktop/StateChangeText.h"

namespace boardfeed {

namespace {

std::string stateHeadline(BoardState state)
{
    return state == BoardState::Stopped ? "Boardfeed: stopped" : std::string("Boardfeed: board ") + stateName(state);
}

} // namespace

void TrayStatus::follow(BoardState state, const std::string& reason, const QDateTime& at)
{
    state_ = state;
    since_ = stateChangeText(reason, at);
}

std::string TrayStatus::toolTip() const
{
    const std::string headline = stateHeadline(state_);
    // Before the first follow there is no second line, so the headline stands without a trailing
    // line break.
    return since_.empty() ? headline : headline + "\n" + since_;
}

std::vector<TrayMenuEntry> TrayStatus::menu(bool windowVisible)
{
    return {windowVisible ? TrayMenuEntry{TrayAction::HideWindow, "&Hide"}
                          : TrayMenuEntry{TrayAction::ShowWindow, "&Show"},
            {TrayAction::Quit, "&Quit"}};
}

} // namespace boardfeed
