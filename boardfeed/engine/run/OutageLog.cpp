/*
 * Thins repeated failure reports into a few log lines. A valid since_ is what marks an outage: the
 * first Failed sets it, Ended clears it, and the line kept at the top of log files is set and
 * cleared in step with it. Times come from the injected clock.
 */
#include "boardfeed/engine/run/OutageLog.h"

#include "boardfeed/engine/log/LogHandler.h"
#include "boardfeed/engine/log/RunLog.h"

#include "platform/qt/QtText.h"

#include <QString>

#include <algorithm>
#include <utility>

namespace boardfeed {

using platform::toQt;

std::string durationText(const QDateTime& from, const QDateTime& to)
{
    // A clock set back between the two times gives "0 s", not a negative length.
    const qint64 seconds = std::max<qint64>(0, from.secsTo(to));
    if (seconds < 60)
        return std::to_string(seconds) + " s";
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return std::to_string(minutes) + " min";
    // 3790 s is 63 min, shown as "1 h 03 min"; hours are not folded into days.
    return platform::fromQt(QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0')));
}

OutageLog::OutageLog(Clock clock) : clock_(std::move(clock)) {}

OutageLog::~OutageLog()
{
    // Otherwise the kept line would outlast the object that can clear it.
    if (UnderWay())
        keepAtTopOfLogFiles({});
}

void OutageLog::Failed(const std::string& reason)
{
    const QDateTime now = clock_();
    if (!UnderWay()) {
        since_ = now;
        lastReminder_ = now;
        reason_ = reason;
        const QString begins = QStringLiteral("Board stale: ") + toQt(reason);
        qCWarning(boardfeedLog).noquote() << begins;
        keepAtTopOfLogFiles(begins +
                            QStringLiteral(" [repeated at the top of every log file until the board is live again]"));
        return;
    }
    // lastReminder_ stays untouched here, so a new reason does not postpone the next reminder.
    if (reason != reason_) {
        reason_ = reason;
        qCWarning(boardfeedLog).noquote()
            << "Board still stale since" << since_.toString(Qt::ISODate) << "for another reason:" << toQt(reason);
        return;
    }
    if (lastReminder_.secsTo(now) < kReminderEverySeconds)
        return;
    lastReminder_ = now;
    qCWarning(boardfeedLog).noquote() << "Board still stale since" << since_.toString(Qt::ISODate) << "(for"
                                      << toQt(durationText(since_, now)) + "):" << toQt(reason);
}

void OutageLog::Ended()
{
    if (!UnderWay())
        return;
    qCInfo(boardfeedLog).noquote() << "Recovered: the board is live again after" << toQt(durationText(since_, clock_()))
                                   << "stale, since" << since_.toString(Qt::ISODate);
    // Cleared only after the message has used it; the next outage overwrites reason_ and
    // lastReminder_.
    since_ = {};
    keepAtTopOfLogFiles({});
}

} // namespace boardfeed
