#include "boardfeed/engine/run/RunReport.h"

#include "boardfeed/core/Module1.h"
#include "boardfeed/core/query/ActivityStatement.h"
#include "boardfeed/engine/log/RunLog.h"
#include "boardfeed/engine/run/RunView.h"

#include "platform/core/DriveMapping.h"
#include "platform/qt/QtText.h"

#include <QDir>

#include <utility>

namespace boardfeed {

using platform::toQt;

namespace {

std::string counted(long long count, const char* one, const char* many)
{
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

std::string rowsText(int rows) { return counted(rows, "row", "rows"); }

} // namespace

RunReport::RunReport(const Module1& module, RunView& view, Clock clock)
    : module_(module), view_(view), clock_(std::move(clock)), outage_(clock_)
{
}

std::string RunReport::timeText(const QDateTime& when) const
{
    const QString format =
        when.date() == clock_().date() ? QStringLiteral("HH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
    return platform::fromQt(when.toString(format));
}

std::string RunReport::packetFileTip() const
{
    return "Packet file: " +
           platform::fromQt(QDir::toNativeSeparators(toQt(platform::toNativePath(module_.PacketPath))));
}

void RunReport::Show(const std::string& status, const std::string& details, BoardHealth health)
{
    view_.ShowRunStatus(unusableSettings_.empty() ? status : status + " - " + unusableSettings_, details, health);
}

void RunReport::SettingsRead(const std::vector<std::string>& unusable)
{
    std::string named;
    for (const std::string& problem : unusable)
        named += (named.empty() ? "" : " - ") + problem;
    // A Start that is tried again at every tick during an outage logs them once, as the outage.
    const bool logged = outage_.UnderWay() && named == unusableSettings_;
    unusableSettings_ = named;
    if (unusable.empty())
        return;
    if (!logged)
        for (const std::string& problem : unusable)
            qCWarning(boardfeedLog).noquote() << "Settings:" << toQt(problem);
    view_.ShowRunStatus(unusableSettings_, packetFileTip(),
                        outage_.UnderWay() ? BoardHealth::Stale : BoardHealth::Live);
}

// A board that was stale stays shown as stale while the database is asked again.
void RunReport::Connecting()
{
    Show("Connecting ...", packetFileTip(), outage_.UnderWay() ? BoardHealth::Stale : BoardHealth::Live);
}

void RunReport::Started(bool singleShot, int passIntervalMs, bool requeryEachRefresh, const std::string& serverName)
{
    if (singleShot) {
        qCInfo(boardfeedLog).noquote() << "Start: single shot of stream" << module_.StreamIndex << "into"
                                       << toQt(module_.FlatFileName);
        return;
    }
    rowsRead_ = clock_();
    requeryEachRefresh_ = requeryEachRefresh;
    qCInfo(boardfeedLog).noquote() << "Start: continuous run of stream" << module_.StreamIndex << "from"
                                   << toQt(module_.FlatFileName) << "into"
                                   << toQt(platform::toNativePath(module_.PacketPath)) << "- the database server is"
                                   << toQt(serverName.empty() ? std::string("unnamed") : serverName)
                                   << "- statement dialect:"
                                   << toQt(std::string(dialectName(dialectForDbms(serverName))))
                                   << "- passes sleep until a file changes (looked at every" << passIntervalMs
                                   << "ms where the system does not tell),"
                                   << (requeryEachRefresh ? "the query runs again at every refresh"
                                                          : "the rows of Start at every refresh");
}

void RunReport::SingleShotWritten() { Show("Single shot " + timeText(clock_()), packetFileTip(), BoardHealth::Live); }

void RunReport::Refreshed(int rows, qint64 milliseconds)
{
    const QDateTime now = clock_();
    outage_.Ended();
    lastGood_ = now;
    if (requeryEachRefresh_) {
        qCInfo(boardfeedLog).noquote() << "Refresh:" << toQt(rowsText(rows)) << "written to"
                                       << toQt(module_.FlatFileName) << "in" << milliseconds << "ms";
        Show("Refreshed " + timeText(now) + " with " + rowsText(rows), packetFileTip(), BoardHealth::Live);
        return;
    }
    // Without re-query the board shows the rows the Start read, however often they are written.
    qCInfo(boardfeedLog).noquote() << "Refresh:" << toQt(rowsText(rows)) << "of the Start at"
                                   << toQt(timeText(rowsRead_)) << "written to" << toQt(module_.FlatFileName) << "in"
                                   << milliseconds << "ms";
    Show("Rows of the Start at " + timeText(rowsRead_) + " (" + durationText(rowsRead_, now) + " ago)",
         rowsText(rows) + ", written " + timeText(now) + "\n" + packetFileTip(), BoardHealth::Live);
}

void RunReport::RefreshFailed(const std::string& failure)
{
    ShowFailure(failure, "Refresh failed: " + failure +
                             " - the board keeps the last good refresh; the next refresh tries again");
}

void RunReport::BoardEmptied(const std::string& why)
{
    ShowFailure("the board is empty because " + why, "Refresh: the board is empty because " + why);
}

void RunReport::StartFailed(const std::string& failure, bool retrying)
{
    ShowFailure(failure, "Start failed: " + failure + (retrying ? " - trying again at every tick" : ""));
}

void RunReport::StartRefused(const std::string& reason, bool retrying)
{
    ShowFailure(reason, "Start refused: " + reason + " - no run is started and " +
                            platform::toNativePath(module_.PacketPath) + " stays as it is" +
                            (retrying ? "; trying again at every tick" : ""));
}

void RunReport::ProgramRefused(const std::string& reason)
{
    qCCritical(boardfeedLog).noquote() << "Start refused:" << toQt(reason) << "- the program ends;"
                                       << toQt(platform::toNativePath(module_.PacketPath)) << "stays as it is";
}

void RunReport::ShowFailure(const std::string& failure, const std::string& logged)
{
    outage_.Failed(logged);
    const std::string lastGood =
        lastGood_.isValid() ? "last good refresh " + timeText(lastGood_) : std::string("no good refresh yet");
    Show("Board stale since " + timeText(outage_.Since()) + ": " + failure + " (" + lastGood + ")",
         packetFileTip() + "\nLast failure " + timeText(clock_()), BoardHealth::Stale);
}

void RunReport::Stopped(long long passes, qint64 milliseconds)
{
    qCInfo(boardfeedLog).noquote() << "Stop: the run ended after" << toQt(counted(passes, "pass", "passes")) << "in"
                                   << milliseconds << "ms";
}

void RunReport::FilesChecked(const std::string& why, int passIntervalMs)
{
    qCInfo(boardfeedLog).noquote() << "No file notifications:" << toQt(why) << "- the run looks at the files every"
                                   << passIntervalMs << "ms";
}

void RunReport::StartAbandoned() { qCInfo(boardfeedLog).noquote() << "Stop: no run was started"; }

void RunReport::DatabaseWorkCancelled()
{
    qCInfo(boardfeedLog).noquote() << "Stop: Stop cancelled the database's work in flight";
    view_.ShowRunStatus("Stop cancelled the database's work", packetFileTip(),
                        outage_.UnderWay() ? BoardHealth::Stale : BoardHealth::Live);
}

void RunReport::ProgramEnds(bool runUnderWay)
{
    if (runUnderWay)
        qCInfo(boardfeedLog).noquote() << "Stop: the program ends, and the run with it";
    else
        qCInfo(boardfeedLog).noquote() << "End: the program ends";
}

} // namespace boardfeed
