/*
 * Derives whether the board is stopped, stale or fresh from the events of a run and from the
 * clock. The event methods update their fields before they call tell, which works out the state,
 * notes what changed and calls the followers. A state that goes stale by time alone is noticed
 * only at the next tell, which is what Tick is for.
 */
#include "boardfeed/engine/run/BoardHealth.h"

#include <utility>

namespace boardfeed {

BoardHealth::BoardHealth(Clock clock) : clock_(std::move(clock)), since_(clock_()) {}

void BoardHealth::Follow(Follower follower) { followers_.push_back(std::move(follower)); }

void BoardHealth::Starting(int intervalMs, int noticeAfterSeconds)
{
    intervalMs_ = intervalMs;
    noticeAfterSeconds_ = noticeAfterSeconds;
    if (!running_) { // a Start that tries again is the same Start
        failures_ = 0;
        failing_ = false;
    }
    // An invalid time means that nothing is being waited for.
    waitingSince_ = {};
    running_ = true;
    lastAttempt_ = clock_();
    tell(News::Event);
}

void BoardHealth::TriedStart()
{
    if (startTried_)
        return;
    startTried_ = true;
    tell(News::Event);
}

void BoardHealth::Started()
{
    // Rows that a run writes without asking again are the Start's.
    rowsRead_ = clock_();
    waitingSince_ = {};
    tell(News::Event);
}

void BoardHealth::Attempting() { lastAttempt_ = clock_(); }

void BoardHealth::Waiting()
{
    // Keeps the time of the first call, so repeated calls measure the whole wait.
    if (!waitingSince_.isValid())
        waitingSince_ = clock_();
    Tick();
}

void BoardHealth::Refreshed(int rows, qint64 milliseconds, bool rowsRead)
{
    const QDateTime now = clock_();
    lastSuccess_ = now;
    // Rows written without being read count as a success but leave their age running for
    // NoticeDue.
    if (rowsRead)
        rowsRead_ = now;
    rows_ = rows;
    lastDurationMs_ = milliseconds;
    failing_ = false;
    waitingSince_ = {};
    tell(News::Event);
}

void BoardHealth::Failed(const std::string& reason)
{
    // Counts over the whole Start: a success clears failing_ but not this.
    ++failures_;
    reason_ = reason;
    failing_ = true;
    waitingSince_ = {};
    tell(News::Event);
}

void BoardHealth::Stopped()
{
    running_ = false;
    waitingSince_ = {};
    tell(News::Event);
}

void BoardHealth::Tick() { tell(News::StateChanged); }

void BoardHealth::Describe(const std::string& strip)
{
    if (strip == strip_)
        return;
    strip_ = strip;
    tell(News::StripOnly);
}

bool BoardHealth::WaitTooLong() const
{
    return waitingSince_.isValid() && waitingSince_.msecsTo(clock_()) > intervalMs_;
}

bool BoardHealth::NoticeDue() const
{
    // Widened before multiplying, as an int would overflow above 2147483 seconds.
    return running_ && noticeAfterSeconds_ > 0 && rowsRead_.isValid() &&
           rowsRead_.msecsTo(clock_()) > qint64{noticeAfterSeconds_} * 1000;
}

qint64 BoardHealth::MsUntilNoticeDue() const
{
    if (!running_ || noticeAfterSeconds_ <= 0 || !rowsRead_.isValid())
        return -1;
    const qint64 left = qint64{noticeAfterSeconds_} * 1000 - rowsRead_.msecsTo(clock_());
    // One more because NoticeDue needs strictly more than the limit: at 60000 ms of 60 s, left is
    // 0, the answer is 1, and at 60001 ms the notice is due. Once past the limit the answer is -1.
    return left >= 0 ? left + 1 : -1;
}

BoardState BoardHealth::stateNow() const
{
    if (!running_)
        return BoardState::Stopped;
    if (failing_ || WaitTooLong() || NoticeDue())
        return BoardState::Stale;
    return BoardState::Fresh;
}

void BoardHealth::tell(News news)
{
    const BoardState state = stateNow();
    // Compared before the stored values are replaced below.
    changed_ = state != state_ || reason_ != toldReason_;
    if (state != state_)
        since_ = clock_();
    state_ = state;
    toldReason_ = reason_;
    if (news == News::Event)
        ++events_;
    // A new strip that coincides with a changed state or reason is told as the larger news; a Tick
    // without change returns before the followers are called.
    if (news != News::Event && changed_)
        news = News::StateChanged;
    else if (news == News::StateChanged)
        return; // time alone changed nothing
    news_ = news;
    for (const Follower& follower : followers_)
        follower(*this);
}

} // namespace boardfeed
