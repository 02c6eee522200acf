#pragma once

#include <QDateTime>

#include <functional>
#include <string>

namespace boardfeed {

// What the log says of an outage, a time in which the board is not fed: one warning when it
// begins, one when its reason changes (so that the log has every text the strip shows), at most
// one reminder an hour while it lasts, and one line with its length when the board is live again. Its first line is
// repeated at the top of every new log file until it ends, so that rotation never takes away where it began.
class OutageLog {
public:
    using Clock = std::function<QDateTime()>;

    explicit OutageLog(Clock clock);
    OutageLog(const OutageLog&) = delete;
    OutageLog& operator=(const OutageLog&) = delete;
    ~OutageLog();

    // A Start or a refresh failed, for the reason given.
    void Failed(const std::string& reason);
    // A good refresh: an outage under way ends.
    void Ended();

    bool UnderWay() const { return since_.isValid(); }
    // When the outage under way began.
    const QDateTime& Since() const { return since_; }

    static constexpr qint64 kReminderEverySeconds = 3600;

private:
    Clock clock_;
    QDateTime since_;
    QDateTime lastReminder_;
    std::string reason_; // the last reason logged
};

// How long from one time to another, as the log and the strip say it: "45 s", "12 min",
// "1 h 03 min".
std::string durationText(const QDateTime& from, const QDateTime& to);

} // namespace boardfeed
