#pragma once

#include <QDateTime>

#include <functional>
#include <string>

namespace boardfeed {

class Module1;
class RunView;

// What a run tells the operator: the strip of the main window shows the last refresh or the
// last failure, its tooltip the packet file; the log gets a line for every Start, Stop, refresh,
// failure and recovery. No line holds a password: failures come with the database's own message,
// which never holds the connect string.
class RunReport {
public:
    using Clock = std::function<QDateTime()>;

    RunReport(const Module1& module, RunView& view, Clock clock);

    // The database is being opened and read.
    void Connecting();
    void Started(bool singleShot, int passIntervalMs, bool requeryEachRefresh, const std::string& serverName);
    void SingleShotWritten();
    void Refreshed(int rows, qint64 milliseconds);
    // A refresh that left the flat file, and so the board, as the last good refresh made them.
    void RefreshFailed(const std::string& failure);
    // The database could not be opened at Start; retrying: the run tries again at every tick.
    void StartFailed(const std::string& failure, bool retrying);
    void Stopped(long long passes, qint64 milliseconds);
    // The system gives no notifications of the files' changes: the run looks at them itself.
    void FilesChecked(const std::string& why, int passIntervalMs);
    // Stop while a Start waited for the database.
    void StartAbandoned();

private:
    void ShowFailure(const std::string& failure);
    std::string packetFileTip() const;
    QString now() const;

    const Module1& module_;
    RunView& view_;
    Clock clock_;
    bool failing_ = false; // the last refresh or Start failed; the next success is a recovery
};

} // namespace boardfeed
