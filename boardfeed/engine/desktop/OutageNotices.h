#pragma once

#include "boardfeed/engine/run/BoardState.h"

#include <QDateTime>

#include <functional>
#include <string>

namespace boardfeed {

// When the people in front of the board are told of an outage: once as it begins ("Board
// stale"), once as it ends ("Board fresh again"), never for the refreshes in between. An outage
// begins at the first stale state that follows a state that was not stale, so a Start whose
// first attempt fails begins one as well: the board is not fed, whether or not it was before. It
// ends at the next fresh state; a Stop in between neither ends it nor begins another, so the one
// told "stale" is told "fresh again" once it is.
class OutageNotices {
public:
    using Send = std::function<void(const std::string& summary, const std::string& body)>;

    explicit OutageNotices(Send send);

    // Follows every change of the board's state; `at` is when it changed.
    void follow(BoardState state, const std::string& reason, const QDateTime& at);

private:
    Send send_;
    bool outageTold_ = false;
};

} // namespace boardfeed
