#include "boardfeed/engine/run/RunControl.h"

#include "boardfeed/core/Module1.h"
#include "boardfeed/core/query/ActivityStatement.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/run/FlatFileLine.h"
#include "boardfeed/engine/run/RunView.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"
#include "boardfeed/engine/settings/SettingsFile.h"

#include "platform/core/DriveMapping.h"
#include "platform/core/MessageBoxes.h"
#include "platform/core/PlatformError.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QSettings>

#include <utility>

namespace boardfeed {

using platform::PlatformError;

RunControl::RunControl(Module1& module, ActivityQuery& query, RunView& view, Clock clock)
    : module_(module), query_(query), view_(view), clock_(std::move(clock)), report_(module, view, clock_)
{
}

void RunControl::Start() { StartRun(Attended::Yes); }

void RunControl::StartUnattended() { StartRun(Attended::No); }

void RunControl::StartRun(Attended attended)
{
    // "&Start" stays usable during a run; a click that arrives in one of its hand-overs would
    // reopen the query under the running walk and nest a second loop.
    if (startUnderWay_)
        return;
    struct UnderWay {
        bool& flag;
        explicit UnderWay(bool& f) : flag(f) { flag = true; }
        ~UnderWay() { flag = false; }
    } underWay(startUnderWay_);

    startWaitsForDatabase_ = false;
    view_.SetConfigureAndIntervalVisible(false);
    view_.HideStreamSlider();
    module_.SeverityTwoClause = view_.SeverityTwoTicked() ? kSeverityTwoClause : std::string();
    {
        const auto file = openSettings(); // read once per Start
        settings_ = RunSettings::read(*file);
        database_ = DatabaseSettings::read(*file);
    }
    bool opened = false;
    try {
        opened = query_.OpenActivityQuery(module_.SeverityTwoClause, database_, WaitForDatabase());
    } catch (const PlatformError& failure) {
        if (attended == Attended::Yes) {
            ReturnToIdleAfter(platform::errorMessage(failure));
            return;
        }
        startWaitsForDatabase_ = true;
        view_.SetStopVisible(true);
        report_.StartFailed(platform::errorMessage(failure), true);
        return;
    }
    view_.SetStopVisible(false);
    if (!opened) {
        view_.SetConfigureAndIntervalVisible(true);
        report_.StartAbandoned();
        return;
    }
    try {
        ShowCurrentRow();
        module_.Running = true;
        const bool singleShot = view_.SingleShotSelected();
        report_.Started(singleShot, settings_.PassIntervalMs, settings_.RequeryEachRefresh, query_.ServerName);
        if (singleShot)
            SingleShot();
        else
            RunContinuous();
    } catch (const PlatformError& failure) {
        ReturnToIdleAfter(platform::errorMessage(failure));
        return;
    }
    view_.SetConfigureAndIntervalVisible(true);
}

void RunControl::ReturnToIdleAfter(const std::string& failure)
{
    module_.CloseFlatFile();
    module_.Running = false;
    view_.SetStopVisible(false);
    view_.SetConfigureAndIntervalVisible(true);
    report_.StartFailed(failure, false);
    platform::messageBoxes().showOk(failure);
}

void RunControl::SingleShot()
{
    module_.OpenFlatFile();
    module_.PrintFlatLine(timeStampLine(clock_()));
    if (query_.ShowNextActivity() == 1)
        ShowCurrentRow();
    module_.CloseFlatFile();
    report_.SingleShotWritten();
}

ActivityQuery::WhileWaiting RunControl::WaitForDatabase()
{
    giveUpWait_ = false;
    return [this, said = false]() mutable {
        // Only a database that keeps the run waiting is shown: Stop gives the wait up.
        if (!said) {
            report_.Connecting();
            view_.SetStopVisible(true);
        }
        said = true;
        databaseWait_.HandOverWaitingUpTo(kDatabaseWaitSliceMs);
        return !giveUpWait_;
    };
}

void RunControl::Stop()
{
    module_.Running = false;
    giveUpWait_ = true;
    view_.SetConfigureAndIntervalVisible(true);
    if (startWaitsForDatabase_) {
        startWaitsForDatabase_ = false;
        view_.SetStopVisible(false);
        report_.StartAbandoned();
    }
}

void RunControl::Beat()
{
    module_.CycleDone = !module_.CycleDone;
    view_.SetBeatColour(module_.CycleDone ? BeatColour::RefreshDone : BeatColour::RefreshDue);
    // Posted, not run here: a run started inside the timer's own handler would get no further
    // ticks from it.
    if (startWaitsForDatabase_)
        QMetaObject::invokeMethod(
            &retryContext_,
            [this] {
                if (startWaitsForDatabase_)
                    StartUnattended();
            },
            Qt::QueuedConnection);
}

void RunControl::Interval()
{
    const int milliseconds = view_.IntervalSliderValue();
    view_.SetTimerInterval(milliseconds);
    view_.SetIntervalCaption(std::to_string(milliseconds));
}

void RunControl::ShowCurrentRow() { view_.ShowActivity(query_.CurrentActivity()); }

bool RunControl::PrintCurrentRow()
{
    if (!query_.HasCurrentRow())
        return false;
    module_.PrintFlatLine(activityLine(*query_.ActivityRs));
    return true;
}

int RunControl::WriteActivities()
{
    query_.ShowFirstActivity();
    ShowCurrentRow();
    // The first row is written as well: otherwise the first open problem never reaches the board.
    int printed = PrintCurrentRow() ? 1 : 0;
    do {
        view_.HandOver();
        if (query_.ShowNextActivity() != 1)
            break;
        ShowCurrentRow();
        printed += PrintCurrentRow() ? 1 : 0;
    } while (module_.Running);
    module_.CycleDone = true;
    return printed;
}

void RunControl::Refresh(bool firstOfRun)
{
    QElapsedTimer took;
    took.start();
    if (settings_.RequeryEachRefresh && !firstOfRun) {
        // The query keeps the rows of the last good refresh when the database fails, and the
        // flat file stays as that refresh wrote it. The next tick tries again.
        if (const auto failure = query_.Requery(module_.SeverityTwoClause, database_, WaitForDatabase())) {
            module_.CycleDone = true;
            report_.RefreshFailed(platform::errorMessage(*failure));
            return;
        }
        if (!module_.Running)
            return; // Stop while the database worked: the board stays as it is

    }
    module_.OpenFlatFile();
    const bool flatFileOpen = module_.FlatFileOpen;
    const int rows = WriteActivities();
    module_.CloseFlatFile();
    // The refresh may have left the flat file at the same size within one tick of the file
    // system's clock: only the run knows it changed.
    gate_.Force();
    if (flatFileOpen)
        report_.Refreshed(rows, took.elapsed());
    else
        report_.RefreshFailed("the flat file " + module_.FlatFileName + " cannot be written");
}

void RunControl::ConvertWhenChanged()
{
    const std::string flatFile = platform::toNativePath(module_.FlatFileName);
    const std::string packetFile = platform::toNativePath(module_.PacketPath);
    if (!gate_.NeedsConversion(flatFile, packetFile))
        return;
    gate_.BeforeConversion(flatFile);
    if (module_.ConvertFlatFile())
        gate_.AfterConversion(packetFile);
    else
        gate_.Force(); // the packet file was not replaced (a full disk, say): the next pass tries again
}

void RunControl::RunContinuous()
{
    QElapsedTimer runTime;
    runTime.start();
    long long passes = 0;
    view_.SetStopVisible(true);
    module_.CycleDone = false;
    view_.SetBeatColour(BeatColour::RefreshDue);
    gate_.Force();
    bool firstRefresh = true;
    while (module_.Running) {
        if (!module_.CycleDone) {
            Refresh(firstRefresh);
            firstRefresh = false;
        }
        view_.HandOverWaitingUpTo(settings_.PassIntervalMs);
        ConvertWhenChanged();
        ++passes;
    }
    view_.SetStopVisible(false);
    report_.Stopped(passes, runTime.elapsed());
}

} // namespace boardfeed
