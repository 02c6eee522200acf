#pragma once

#include "boardfeed/engine/run/BoardHealth.h"
#include "boardfeed/engine/run/OutageLog.h"

#include <QDateTime>

#include <functional>
#include <string>
#include <vector>

namespace boardfeed {

class Module1;
class RunView;

// What a run tells the operator: the strip of the main window says where the board's rows come
// from and how old they are, or since when the board is stale and why, its tooltip the packet
// file; the log gets a line for every Start, Stop and refresh, and for an outage its beginning, an
// hourly reminder and its end (OutageLog). The board's health (BoardHealth) learns of every
// event here, and the strip's colour and the title are its state. No line holds a password: failures come with the
// database's own message, which never holds the connect string.
class RunReport {
public:
    using Clock = std::function<QDateTime()>;

    RunReport(const Module1& module, RunView& view, BoardHealth& health, Clock clock);

    // A Start reads its settings, with the values it could not use: each is logged (a Start tried
    // again at every tick during an outage logs them once), and the strip names them beside
    // whatever it shows of the run, until the next Start reads them again.
    void Starting(int intervalMs, int noticeAfterSeconds, const std::vector<std::string>& unusable);
    // The database is being opened and read: a board that failed keeps its reason in the strip.
    void Connecting();
    // The database keeps the run waiting, for at most the query's timeout; after one interval
    // the strip says so as a fault.
    void Waiting(int queryTimeoutSeconds);
    // The rows' age and the notice, brought up to date without a refresh. Returns how long until
    // the strip's age changes next, -1 when it shows none.
    qint64 Tick();
    // The query has read the rows of this Start.
    void Started(bool singleShot, int passIntervalMs, bool requeryEachRefresh, const std::string& serverName);
    void SingleShotWritten();
    void Refreshed(int rows, qint64 milliseconds);
    // A refresh that left the flat file, and so the board, as the last good refresh made them.
    void RefreshFailed(const std::string& failure);
    // A refresh that found nothing to write, the reason given (a stream without a flat file): the
    // board is empty.
    void BoardEmptied(const std::string& why);
    // The database could not be opened at Start; retrying: the run tries again at every tick.
    void StartFailed(const std::string& failure, bool retrying);
    // A Start that found no run to make (no stream to write, another program feeds the board):
    // the packet file stays as it is.
    void StartRefused(const std::string& reason, bool retrying);
    // An unattended Start for a board that another program feeds: the program ends.
    void ProgramRefused(const std::string& reason);
    void Stopped(long long passes, qint64 milliseconds);
    // The system gives no notifications of the files' changes: the run looks at them itself.
    void FilesChecked(const std::string& why, int passIntervalMs);
    // Stop while a Start waited for the retry of a failed open.
    void StartAbandoned();
    // Stop while the database worked for a Start or a refresh: that work was cancelled, which
    // is no failure; the board stays as it was.
    void DatabaseWorkCancelled();
    // The program ends, by Quit, a signal or the end of the session; runUnderWay: a run ends with it.
    void ProgramEnds(bool runUnderWay);

private:
    void ShowFailure(const std::string& failure, const std::string& logged);
    // The strip of a board that has its rows, as old as they are now.
    void ShowGood();
    // Every text of the strip goes through here.
    void Show(const std::string& status, const std::string& details);
    std::string packetFileTip() const;
    // The time, with its date in front when that is not today's.
    std::string timeText(const QDateTime& when) const;

    const Module1& module_;
    RunView& view_;
    BoardHealth& health_;
    Clock clock_;
    OutageLog outage_;
    enum class Strip { Other, Good, Failure, Waiting };
    Strip strip_ = Strip::Other;
    std::string settingsProblems_;           // named in the strip until the next Start
    std::string baseStatus_, baseDetails_;   // as the events made them
    std::string shownStatus_, shownDetails_; // as the strip shows them
    BoardState shownState_ = BoardState::Stopped;
    bool requeryEachRefresh_ = false;
    QDateTime lastGood_; // the last good refresh of this program
};

} // namespace boardfeed
