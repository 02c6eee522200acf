/*
 * Turns the events of a run into log lines, the strip's text and the board's health. An event that
 * changes the strip first updates the outage or the health where it concerns them, then sets
 * strip_ and passes its text to Show, which adds the sign's notice and the settings' problems and
 * calls the view only when something changed. Tick repeats the stored text, or builds it anew
 * where it holds the rows' age. strip_ decides between these, and also whether Connecting may
 * replace the text.
 */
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

// The rows' age as the strip shows it: in whole minutes, so that a resting run changes the strip
// once a minute.
std::string ageText(const QDateTime& from, const QDateTime& to)
{
    // 59 seconds give "under 1 min"; from 60 on durationText words the age.
    return from.secsTo(to) < 60 ? std::string("under 1 min") : durationText(from, to);
}

} // namespace

// outage_ is built from the member clock_, because the parameter has been moved from by then. That
// works only while clock_ is declared before outage_ in the class, since members are initialised
// in that order. The module, the view and the health are held by reference and must outlive the
// report.
RunReport::RunReport(const Module1& module, RunView& view, BoardHealth& health, Clock clock)
    : module_(module), view_(view), health_(health), clock_(std::move(clock)), outage_(clock_)
{
}

void RunReport::Starting(int intervalMs, int noticeAfterSeconds, const std::vector<std::string>& unusable)
{
    std::string named;
    for (const std::string& problem : unusable)
        named += (named.empty() ? "" : " - ") + problem;
    // A Start that is tried again at every tick during an outage logs them once, as the outage.
    const bool logged = outage_.UnderWay() && named == settingsProblems_;
    settingsProblems_ = named;
    if (!logged)
        for (const std::string& problem : unusable)
            qCWarning(boardfeedLog).noquote() << "Settings:" << toQt(problem);
    health_.Starting(intervalMs, noticeAfterSeconds);
    if (!unusable.empty())
        Show({}, packetFileTip());
}

void RunReport::Show(const std::string& status, const std::string& details)
{
    // Kept without the notice and the settings' problems, so that Tick can pass these texts in
    // again without adding the extras twice.
    baseStatus_ = status;
    baseDetails_ = details;
    std::string shown = status;
    if (!module_.BoardNotice.empty())
        shown += " - the sign shows \"" + module_.BoardNotice + "\"";
    if (!settingsProblems_.empty())
        shown += (shown.empty() ? "" : " - ") + settingsProblems_;
    // Comes before the early return, so the health gets the full text at each call, even when the
    // view already shows it.
    health_.Describe(shown);
    // The state is compared too: a board that changes only its state, with the same words, must
    // still reach the view.
    if (shown == shownStatus_ && details == shownDetails_ && health_.State() == shownState_)
        return;
    shownStatus_ = shown;
    shownDetails_ = details;
    shownState_ = health_.State();
    view_.ShowRunStatus(shown, details, shownState_);
}

std::string RunReport::timeText(const QDateTime& when) const
{
    // The date is compared at the moment of the call, so a time from 23:59 gains its date once the
    // text is built after midnight.
    const QString format =
        when.date() == clock_().date() ? QStringLiteral("HH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
    return platform::fromQt(when.toString(format));
}

std::string RunReport::packetFileTip() const
{
    return "Packet file: " +
           platform::fromQt(QDir::toNativeSeparators(toQt(platform::toNativePath(module_.PacketPath))));
}

void RunReport::Connecting()
{
    health_.Attempting();
    if (strip_ == Strip::Failure)
        return; // the reason of the last failure stays while the database is asked again
    strip_ = Strip::Other;
    Show("Connecting ...", packetFileTip());
}

void RunReport::Waiting(int queryTimeoutSeconds)
{
    // The health must hear of the wait first, as WaitTooLong and WaitingSince are asked of it
    // below. Until the wait is too long, the strip keeps what it shows.
    health_.Waiting();
    if (!health_.WaitTooLong())
        return;
    strip_ = Strip::Waiting;
    // This text replaces that of an earlier failure in the strip, so the reason moves to the
    // tooltip.
    const std::string lastFailure = health_.LastAttemptFailed() ? "\nLast failure: " + health_.Reason() : std::string();
    Show("Waiting " + durationText(health_.WaitingSince(), clock_()) + " for the database (QueryTimeoutSeconds " +
             std::to_string(queryTimeoutSeconds) + ")",
         packetFileTip() + lastFailure);
}

qint64 RunReport::Tick()
{
    // Precedes the redraw, because Show reads the health's state.
    health_.Tick();
    // Only the good strip is built anew, for its age. Failure and Waiting repeat their stored
    // text, so the duration in a Waiting text moves on only with the next call of Waiting. Other
    // is left alone.
    if (strip_ == Strip::Good)
        ShowGood();
    else if (strip_ != Strip::Other)
        Show(baseStatus_, baseDetails_);
    if (strip_ != Strip::Good || requeryEachRefresh_ || !health_.RowsRead().isValid())
        return -1;
    // The time to the next full minute of age: rows read 150000 ms ago leave 30000, when the age
    // passes from two to three minutes. At exactly 120000 ms the result is 60000, not 0, so a
    // caller that sleeps this long does not spin.
    return 60000 - health_.RowsRead().msecsTo(clock_()) % 60000;
}

void RunReport::Started(bool singleShot, int passIntervalMs, bool requeryEachRefresh, const std::string& serverName)
{
    // A single shot only gets its log line: the health is not told of a started run, and
    // requeryEachRefresh_ keeps its value.
    if (singleShot) {
        qCInfo(boardfeedLog).noquote() << "Start: single shot of stream" << module_.StreamIndex << "into"
                                       << toQt(module_.FlatFileName);
        return;
    }
    health_.Started();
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

void RunReport::SingleShotWritten()
{
    strip_ = Strip::Other;
    Show("Single shot " + timeText(clock_()), packetFileTip());
}

void RunReport::Refreshed(int rows, qint64 milliseconds)
{
    // The health takes the new row count before ShowGood reads it back, and lastGood_ is set first
    // because both texts of ShowGood name it.
    outage_.Ended();
    lastGood_ = clock_();
    health_.Refreshed(rows, milliseconds, requeryEachRefresh_);
    if (requeryEachRefresh_)
        qCInfo(boardfeedLog).noquote() << "Refresh:" << toQt(rowsText(rows)) << "written to"
                                       << toQt(module_.FlatFileName) << "in" << milliseconds << "ms";
    else
        qCInfo(boardfeedLog).noquote() << "Refresh:" << toQt(rowsText(rows)) << "of the Start at"
                                       << toQt(timeText(health_.RowsRead())) << "written to"
                                       << toQt(module_.FlatFileName) << "in" << milliseconds << "ms";
    ShowGood();
}

void RunReport::ShowGood()
{
    strip_ = Strip::Good;
    const std::string rows = rowsText(health_.Rows());
    // With re-query the text holds the time of the refresh and no age, so repeated calls from Tick
    // mostly build the same words and Show drops them.
    if (requeryEachRefresh_) {
        Show("Refreshed " + timeText(lastGood_) + " with " + rows, packetFileTip());
        return;
    }
    // Without re-query the board shows the rows the Start read, however often they are written.
    const QDateTime& rowsRead = health_.RowsRead();
    Show("Rows of the Start at " + timeText(rowsRead) + " (" + ageText(rowsRead, clock_()) + " ago)",
         rows + ", written " + timeText(lastGood_) + "\n" + packetFileTip());
}

void RunReport::RefreshFailed(const std::string& failure)
{
    ShowFailure(failure, "Refresh failed: " + failure +
                             " - the board keeps the last good refresh; the next refresh tries again");
}

void RunReport::BoardEmptied(const std::string& why)
{
    // An empty board counts as a failure, for the outage and the health as well as for the strip.
    ShowFailure("the board is empty because " + why, "Refresh: the board is empty because " + why);
}

void RunReport::StartFailed(const std::string& failure, bool retrying)
{
    // Whether the run tries again is told only in the log; the strip gets the bare failure.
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
    // Must come before the text is built, which asks outage_ for the time the board went stale.
    outage_.Failed(logged);
    health_.Failed(failure);
    // From here on Connecting leaves the reason in place, until another event sets strip_ anew.
    strip_ = Strip::Failure;
    // lastGood_ is not cleared when a run starts or stops, so a failed Start can still name the
    // last refresh of an earlier run.
    const std::string lastGood =
        lastGood_.isValid() ? "last good refresh " + timeText(lastGood_) : std::string("no good refresh yet");
    Show("Board stale since " + timeText(outage_.Since()) + ": " + failure + " (" + lastGood + ")",
         packetFileTip() + "\nLast failure " + timeText(clock_()) + ": " + failure);
}

void RunReport::Stopped(long long passes, qint64 milliseconds)
{
    // The strip keeps its last text, but Tick no longer redraws it and returns -1, so the age in
    // it stands still.
    strip_ = Strip::Other;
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
    // Does not go through ShowFailure, so no outage begins and the health records no failure.
    strip_ = Strip::Other;
    Show("Stop cancelled the database's work", packetFileTip());
}

void RunReport::ProgramEnds(bool runUnderWay)
{
    if (runUnderWay)
        qCInfo(boardfeedLog).noquote() << "Stop: the program ends, and the run with it";
    else
        qCInfo(boardfeedLog).noquote() << "End: the program ends";
}

} // namespace boardfeed
