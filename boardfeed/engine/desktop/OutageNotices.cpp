/*
 * Turns changes of the board's state into messages, remembering only whether an outage was told.
 */
#include "boardfeed/engine/desktop/OutageNotices.h"

#include "boardfeed/engine/desktop/StateChangeText.h"

#include <utility>

namespace boardfeed {

OutageNotices::OutageNotices(Send send) : send_(std::move(send)) {}

void OutageNotices::follow(BoardState state, const std::string& reason, const QDateTime& at)
{
    const bool stale = state == BoardState::Stale;
    // A first fresh state equals the initial false, so it sends nothing.
    if (state == BoardState::Stopped || stale == outageTold_)
        return;
    outageTold_ = stale;
    send_(stale ? "Board stale" : "Board fresh again", stateChangeText(reason, at));
}

} // namespace boardfeed
