#pragma once

#include "boardfeed/engine/run/BoardState.h"

#include <QDateTime>
#include <QtGlobal>

#include <functional>
#include <string>
#include <vector>

namespace boardfeed {

// The board's health as the run knows it: whether a run is under way, when the board's rows were
// read from the database, the last attempt and the last success, the failures since Start and
// the reason of the last one. Its one rule gives the state (BoardState.h): stopped while no run is
// under way; stale when the last refresh or conversion failed, when the database has kept a
// refresh waiting for longer than one interval, or when a notice limit is set and the rows are
// older than it; fresh otherwise. The strip, the title, the sign's notice, the health file and the
// service manager read it here and keep no rules of their own.
class BoardHealth {
public:
    using Clock = std::function<QDateTime()>;
    using Follower = std::function<void(const BoardHealth&)>;

    explicit BoardHealth(Clock clock);
    BoardHealth(const BoardHealth&) = delete;
    BoardHealth& operator=(const BoardHealth&) = delete;

    // What a follower is told of: an event of the run (a Start, an attempt, a refresh, a
    // failure, a Stop), a change of the state with time alone, or only a new text of the strip.
    enum class News { Event, StateChanged, StripOnly };

    // Told after every event below, whenever the state changes with time alone, and at a new
    // text of the strip; Changed() says whether the state or the reason changed with it.
    void Follow(Follower follower);

    // A Start, under way from now until Stopped, also while it waits to try again: the run's
    // interval (how long a refresh may wait for the database) and the notice's
    // limit in seconds, 0 for none.
    void Starting(int intervalMs, int noticeAfterSeconds);
    // A Start tried to open the database, or found it could not start, whatever came of it.
    void TriedStart();
    // The run is under way with the rows just read.
    void Started();
    // A refresh begins; a wait for the database ends with its outcome.
    void Attempting();
    void Waiting();
    // The board got its rows; rowsRead: they were read from the database just now (a re-query
    // or the first refresh), not those of an earlier read written again.
    void Refreshed(int rows, qint64 milliseconds, bool rowsRead);
    // A Start, a refresh or a conversion failed; the board keeps what it had.
    void Failed(const std::string& reason);
    // No run is under way any more.
    void Stopped();
    // The rules that time alone turns: the wait, the rows' age.
    void Tick();
    // What the strip says of the board now.
    void Describe(const std::string& strip);
    const std::string& Strip() const { return strip_; }

    BoardState State() const { return state_; }
    bool Changed() const { return changed_; }
    News Told() const { return news_; }
    // When the state began.
    const QDateTime& Since() const { return since_; }
    bool Running() const { return running_; }
    bool StartWasTried() const { return startTried_; }
    // When the board's rows were read from the database; invalid before any.
    const QDateTime& RowsRead() const { return rowsRead_; }
    const QDateTime& LastAttempt() const { return lastAttempt_; }
    const QDateTime& LastSuccess() const { return lastSuccess_; }
    qint64 LastDurationMs() const { return lastDurationMs_; }
    int Rows() const { return rows_; }
    long long FailuresSinceStart() const { return failures_; }
    // The last failure's text; it stays when the board is fresh again.
    const std::string& Reason() const { return reason_; }
    bool LastAttemptFailed() const { return failing_; }
    // Since when the database keeps the refresh waiting; invalid when it does not.
    const QDateTime& WaitingSince() const { return waitingSince_; }
    bool WaitTooLong() const;
    int IntervalMs() const { return intervalMs_; }
    // The rows are older than the notice's limit: the sign shows the notice.
    bool NoticeDue() const;
    // How long until the rows turn older than the notice's limit; -1 when they never will or
    // already are.
    qint64 MsUntilNoticeDue() const;
    // Counts the events: a follower of the clock sees whether any came since it last looked.
    unsigned long long Events() const { return events_; }

private:
    BoardState stateNow() const;
    void tell(News news);

    Clock clock_;
    std::vector<Follower> followers_;
    BoardState state_ = BoardState::Stopped;
    bool changed_ = false;
    News news_ = News::Event;
    unsigned long long events_ = 0;
    QDateTime since_;
    std::string toldReason_;
    bool running_ = false;
    bool startTried_ = false;
    int intervalMs_ = 0;
    int noticeAfterSeconds_ = 0;
    QDateTime rowsRead_;
    QDateTime lastAttempt_;
    QDateTime lastSuccess_;
    QDateTime waitingSince_;
    qint64 lastDurationMs_ = 0;
    int rows_ = 0;
    long long failures_ = 0;
    std::string reason_;
    bool failing_ = false;
    std::string strip_;
};

} // namespace boardfeed
