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
    : module_(module), view_(view), clock_(std::move(clock))
{
}

QString RunReport::now() const { return clock_().time().toString(QStringLiteral("HH:mm:ss")); }

std::string RunReport::packetFileTip() const
{
    return "Packet file: " +
           platform::fromQt(QDir::toNativeSeparators(toQt(platform::toNativePath(module_.PacketPath))));
}

void RunReport::Connecting() { view_.ShowRunStatus("Connecting ...", packetFileTip()); }

void RunReport::Started(bool singleShot, int passIntervalMs, bool requeryEachRefresh, const std::string& serverName)
{
    if (singleShot) {
        qCInfo(boardfeedLog).noquote() << "Start: single shot of stream" << module_.StreamIndex << "into"
                                       << toQt(module_.FlatFileName);
        return;
    }
    qCInfo(boardfeedLog).noquote() << "Start: continuous run of stream" << module_.StreamIndex << "from"
                                   << toQt(module_.FlatFileName) << "into"
                                   << toQt(platform::toNativePath(module_.PacketPath)) << "- the database server is"
                                   << toQt(serverName.empty() ? std::string("unnamed") : serverName)
                                   << "- statement dialect:"
                                   << toQt(std::string(dialectName(dialectForDbms(serverName))))
                                   << "- passes wait up to" << passIntervalMs << "ms,"
                                   << (requeryEachRefresh ? "the query runs again at every refresh"
                                                          : "the rows of Start at every refresh");
}

void RunReport::SingleShotWritten()
{
    failing_ = false;
    view_.ShowRunStatus("Single shot " + platform::fromQt(now()), packetFileTip());
}

void RunReport::Refreshed(int rows, qint64 milliseconds)
{
    if (failing_)
        qCInfo(boardfeedLog).noquote() << "Recovered: the board is live again";
    failing_ = false;
    qCInfo(boardfeedLog).noquote() << "Refresh:" << toQt(rowsText(rows)) << "written to" << toQt(module_.FlatFileName)
                                   << "in" << milliseconds << "ms";
    view_.ShowRunStatus("Refreshed " + platform::fromQt(now()) + ", " + rowsText(rows), packetFileTip());
}

void RunReport::RefreshFailed(const std::string& failure)
{
    qCWarning(boardfeedLog).noquote() << "Refresh failed:" << toQt(failure)
                                      << "- the board keeps the last good refresh; the next refresh tries again";
    ShowFailure(failure);
}

void RunReport::StartFailed(const std::string& failure, bool retrying)
{
    const QString retry = retrying ? QStringLiteral(" - trying again at every tick") : QString();
    qCWarning(boardfeedLog).noquote() << "Start failed:" << toQt(failure) + retry;
    ShowFailure(failure);
}

void RunReport::ShowFailure(const std::string& failure)
{
    failing_ = true;
    view_.ShowRunStatus("Failed " + platform::fromQt(now()) + ", board kept", packetFileTip() + "\n" + failure);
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

} // namespace boardfeed
