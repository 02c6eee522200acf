#include "boardfeed/engine/run/RunControl.h"

#include "boardfeed/core/Module1.h"
#include "boardfeed/core/board/BoardName.h"
#include "boardfeed/core/query/ActivityStatement.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/log/LogHandler.h"
#include "boardfeed/engine/log/RunLog.h"
#include "boardfeed/engine/run/BoardLock.h"
#include "boardfeed/engine/run/BoardfeedFiles.h"
#include "boardfeed/engine/run/FlatFileLine.h"
#include "boardfeed/engine/run/RunView.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"
#include "boardfeed/engine/settings/SettingsFile.h"
#include "boardfeed/engine/settings/SettingsReader.h"

#include "platform/core/DriveMapping.h"
#include "platform/core/MessageBoxes.h"
#include "platform/core/PlatformError.h"
#include "platform/core/ProgramControl.h"
#include "platform/core/SuiteFiles.h"
#include "platform/qt/QtText.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMetaObject>
#include <QSettings>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace boardfeed {

using platform::PlatformError;
using platform::toQt;

RunControl::RunControl(Module1& module, ActivityQuery& query, RunView& view, Clock clock)
    : module_(module), query_(query), view_(view), clock_(std::move(clock)), health_(clock_),
      report_(module, view, health_, clock_), programEnd_([this] {
          report_.ProgramEnds(module_.Running || startRetries_);
          health_.Stopped();
      })
{
    health_.Follow([this](const BoardHealth& health) {
        if (health.Told() != BoardHealth::News::StripOnly)
            healthFile_.Write(health); // the strip's age changes at rest, the file does not
    });
}

void RunControl::ReadSettings()
{
    const auto file = openSettings(); // read once per Start
    SettingsReader reader(*file);
    settings_ = RunSettings::read(reader);
    database_ = DatabaseSettings::read(reader);
    healthSettings_ = HealthSettings::read(reader);
    healthFile_.Aim(healthSettings_.HealthFile, board::label(), platform::toNativePath(module_.PacketPath));
    module_.AllClearText = healthSettings_.AllClearText;
    module_.BoardNotice.clear();
    report_.Starting(view_.IntervalSliderValue(), healthSettings_.StaleNoticeAfterSeconds, reader.problems());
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
    // Whatever way the Start ends, a run that does not try again is over: the board is no longer
    // under way nor locked. A Start that retries keeps both.
    struct EndOfTheRun {
        RunControl& run;
        ~EndOfTheRun()
        {
            if (run.startRetries_)
                return;
            run.health_.Stopped();
            run.boardLock_.reset();
        }
    } endOfTheRun{*this};

    const bool retry = std::exchange(startRetries_, false);
    ReadSettings();
    if (retry && module_.FlatFileName.empty())
        ReloadStreams(); // the roster may have been made or filled since
    if (const auto missing = MissingStream()) {
        Refuse(attended, *missing);
        return;
    }
    if (const auto clash = FlatFileIsSuiteFile()) {
        Refuse(attended, *clash);
        return;
    }
    if (!view_.SingleShotSelected() && !LockBoard(attended))
        return;

    view_.SetConfigureAndIntervalVisible(false);
    view_.HideStreamSlider();
    module_.SeverityTwoClause = view_.SeverityTwoTicked() ? kSeverityTwoClause : std::string();
    bool opened = false;
    try {
        opened = query_.OpenActivityQuery(module_.SeverityTwoClause, database_, WaitForDatabase());
        health_.TriedStart();
    } catch (const PlatformError& failure) {
        health_.TriedStart();
        if (attended == Attended::Yes) {
            ReturnToIdleAfter(platform::errorMessage(failure));
            return;
        }
        startRetries_ = true;
        view_.SetStopVisible(true);
        report_.StartFailed(platform::errorMessage(failure), true);
        return;
    }
    view_.SetStopVisible(false);
    if (!opened) {
        view_.SetConfigureAndIntervalVisible(true);
        report_.DatabaseWorkCancelled();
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

void RunControl::ReloadStreams()
{
    if (module_.StreamIndex < 1 || module_.StreamIndex > Module1::kMaxStreams)
        return;
    module_.LoadStreamTable();
    module_.FlatFileName = module_.StreamFile.at(module_.StreamIndex);
    module_.LogFileName = module_.FlatFileName;
    module_.StreamCaption = module_.FlatFileName;
}

std::optional<std::string> RunControl::MissingStream() const
{
    if (!module_.FlatFileName.empty())
        return std::nullopt;
    if (!QFileInfo::exists(toQt(platform::toNativePath(module_.RosterPath))))
        return "there is no stream to write: the roster file " + module_.RosterPath + " does not exist";
    return "stream " + std::to_string(module_.StreamIndex) + " has no flat file to write in the roster file " +
           module_.RosterPath;
}

std::optional<std::string> RunControl::FlatFileIsSuiteFile() const
{
    const std::vector<platform::SuiteFile> files = boardfeedFiles(module_, database_, healthSettings_.HealthFile);
    const platform::SuiteFile* file = platform::sameSuiteFile(module_.FlatFileName, files);
    if (!file)
        return std::nullopt;
    return platform::isASuiteFile(
               "the flat file " + module_.FlatFileName + " of stream " + std::to_string(module_.StreamIndex), *file)
        .description();
}

bool RunControl::LockBoard(Attended attended)
{
    if (!boardLock_)
        boardLock_ = boardlock::takeKept(); // taken by main before anything was written
    if (boardLock_ && boardLock_->held())
        return true;
    const std::string lockFile = boardlock::lockFileOf(module_.PacketPath);
    boardLock_ = platform::ProcessLock::take(lockFile);
    switch (boardLock_->outcome()) {
    case platform::ProcessLock::Outcome::Held:
        return true;
    case platform::ProcessLock::Outcome::Failed:
        // Where no lock file can be made the run goes on: the board is not to go dark for it.
        qCWarning(boardfeedLog).noquote()
            << "The lock file" << toQt(lockFile) << "cannot be made (" << std::strerror(boardLock_->error())
            << "): a second Boardfeed on this board would not be stopped";
        return true;
    case platform::ProcessLock::Outcome::HeldByAnother:
        break;
    }
    const std::string reason = boardlock::refusalOf(*boardLock_, module_.PacketPath);
    boardLock_.reset();
    if (attended == Attended::Yes) {
        Refuse(attended, reason);
        return false;
    }
    report_.ProgramRefused(reason);
    platform::endProgram(EXIT_FAILURE); // one board, one feeder: a second unattended one has nothing to do
}

void RunControl::Refuse(Attended attended, const std::string& reason)
{
    const bool retrying = attended == Attended::No;
    startRetries_ = retrying;
    report_.StartRefused(reason, retrying);
    health_.TriedStart(); // the service is up, if not the run
    if (attended == Attended::Yes)
        platform::messageBoxes().showOk("Start refused: " + reason + ". The board keeps " +
                                        platform::toNativePath(module_.PacketPath) + " as it is.");
}

void RunControl::ReturnToIdleAfter(const std::string& failure)
{
    module_.CloseFlatFile();
    module_.DropNewFlatFile();
    module_.Running = false;
    view_.SetStopVisible(false);
    view_.SetConfigureAndIntervalVisible(true);
    report_.StartFailed(failure, false);
    platform::messageBoxes().showOk(failure);
}

void RunControl::SingleShot()
{
    module_.CheckFlatFilePath(); // a path that names no file fails the Start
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
        // Only a database that keeps the run waiting is shown: Stop gives the wait up, and that
        // cancels the work of the database.
        if (!said) {
            report_.Connecting();
            view_.SetStopVisible(true);
        }
        said = true;
        report_.Waiting(database_.QueryTimeoutSeconds);
        databaseWait_.HandOverWaitingUpTo(kDatabaseWaitSliceMs);
        return !giveUpWait_;
    };
}

void RunControl::Stop()
{
    module_.Running = false;
    giveUpWait_ = true;
    view_.SetConfigureAndIntervalVisible(true);
    if (startRetries_) {
        startRetries_ = false;
        boardLock_.reset();
        view_.SetStopVisible(false);
        report_.StartAbandoned();
        health_.Stopped();
    }
}

void RunControl::Beat()
{
    module_.CycleDone = !module_.CycleDone;
    view_.SetBeatColour(module_.CycleDone ? BeatColour::RefreshDone : BeatColour::RefreshDue);
    // Posted, not run here: a run started inside the timer's own handler would get no further
    // ticks from it.
    if (startRetries_)
        QMetaObject::invokeMethod(
            &retryContext_,
            [this] {
                if (startRetries_)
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
    health_.Attempting();
    const std::string flatFile = platform::toNativePath(module_.FlatFileName);
    const std::string packetFile = platform::toNativePath(module_.PacketPath);
    if (module_.FlatFileName.empty()) {
        // A stream without a flat file, chosen during the run: the board shows what it holds,
        // nothing, and the run says why.
        module_.CycleDone = true;
        refreshed_.reset();
        gate_.Force();
        report_.BoardEmptied("stream " + std::to_string(module_.StreamIndex) + " has no flat file");
        return;
    }
    try {
        module_.CheckFlatFilePath();
    } catch (const PlatformError& failure) {
        FailRefresh(platform::errorMessage(failure), flatFile, packetFile);
        return;
    }
    // A stream chosen during the run may name another file of the suite.
    if (const auto clash = FlatFileIsSuiteFile()) {
        FailRefresh(*clash, flatFile, packetFile);
        return;
    }
    if (settings_.RequeryEachRefresh && !firstOfRun) {
        // The query keeps the rows of the last good refresh when the database fails, and the
        // flat file stays as that refresh wrote it. The next tick tries again.
        if (const auto failure = query_.Requery(module_.SeverityTwoClause, database_, WaitForDatabase())) {
            FailRefresh(platform::errorMessage(*failure), flatFile, packetFile);
            return;
        }
        if (!module_.Running) {
            if (query_.CancelledByStop)
                report_.DatabaseWorkCancelled();
            return; // Stop while the database worked: the board stays as it is
        }
    }
    module_.OpenFlatFile();
    const int rows = WriteActivities();
    // Put in place by the conversion, together with the packet file made from it.
    module_.CloseFlatFileForConversion();
    if (!module_.FlatFileFailure.empty()) {
        // A file that lost a line keeps its previous content, and so does the board.
        FailRefresh("the flat file " + module_.FlatFileName + " cannot be written: " + module_.FlatFileFailure,
                    flatFile, packetFile);
        return;
    }
    // The refresh may have left the flat file at the same size within one tick of the file
    // system's clock: only the run knows it changed. It is done once the board has it.
    gate_.Force();
    retryAt_.reset();
    refreshed_ = Refreshed{rows, took.elapsed()};
    if (settings_.RequeryEachRefresh)
        module_.BoardNotice.clear(); // rows read just now: the conversion of this refresh shows them bare
}

void RunControl::FailRefresh(const std::string& failure, const std::string& flatFile, const std::string& packetFile)
{
    module_.CycleDone = true;
    refreshed_.reset();
    gate_.Accept(flatFile, packetFile); // the packet file still matches the flat file that is there
    report_.RefreshFailed(failure);
}

void RunControl::ConvertWhenChanged()
{
    const std::string flatFile = platform::toNativePath(module_.FlatFileName);
    const std::string packetFile = platform::toNativePath(module_.PacketPath);
    // With notifications, the files are looked at only when one came.
    // Looked at once a second besides: a file written by a program that keeps it open is told
    // of only at its close, and a notification the system dropped is not waited for.
    const bool notifiedChange = watch_.TakeChange();
    const bool lookAnyway = !sinceLook_.isValid() || sinceLook_.hasExpired(kNotifiedPassWaitMs);
    if (watch_.Notified() && !notifiedChange && !lookAnyway && !gate_.MustLookAgain())
        return;
    sinceLook_.start();
    // A flat file changed just now is converted again at the pass interval's pace, not at each
    // notification of the conversion's own writes; a file that changed is converted at once.
    const bool settling = sinceConversion_.isValid() && !sinceConversion_.hasExpired(settings_.PassIntervalMs);
    if (retryAt_ && QDateTime::currentMSecsSinceEpoch() < *retryAt_)
        return;
    try {
        module_.CheckFlatFilePath();
    } catch (const PlatformError& failure) {
        FailConversion(platform::errorMessage(failure));
        return;
    }
    if (settling ? !gate_.FilesDiffer(flatFile, packetFile) : !gate_.NeedsConversion(flatFile, packetFile))
        return;
    // Nor is a file of the suite read as a flat file: the board would show the roster's lines or
    // the database's bytes.
    if (const auto clash = FlatFileIsSuiteFile()) {
        FailConversion(*clash);
        return;
    }
    // A new flat file of the refresh is read beside its target, which it becomes only with the
    // conversion: it is stamped once it is there.
    const bool newFlatFile = module_.HasNewFlatFile();
    if (!newFlatFile)
        gate_.BeforeConversion(flatFile);
    if (!module_.ConvertFlatFile()) {
        FailConversion(module_.ConversionFailure);
        return;
    }
    if (newFlatFile)
        gate_.BeforeConversion(flatFile);
    gate_.AfterConversion(packetFile);
    sinceConversion_.start();
    retryAt_.reset();
    retryPause_ = kFirstRetryPause;
    if (refreshed_) {
        report_.Refreshed(refreshed_->rows, refreshed_->milliseconds);
        refreshed_.reset();
    }
}

void RunControl::FailConversion(const std::string& failure)
{
    // The packet file stays as it was. The next try comes after a pause that grows up to the
    // refresh interval, or with the next refresh, not at every pass: a full disk or a file-size
    // limit would otherwise be written to without end.
    gate_.Force();
    retryAt_ = QDateTime::currentMSecsSinceEpoch() + retryPause_;
    retryPause_ = std::min<qint64>(retryPause_ * 2, std::max<qint64>(view_.IntervalSliderValue(), kFirstRetryPause));
    refreshed_.reset();
    report_.RefreshFailed("the packet file " + module_.PacketPath + " was not written: " + failure);
}

void RunControl::WatchTheFiles()
{
    watch_.Follow(platform::toNativePath(module_.FlatFileName), platform::toNativePath(module_.PacketPath));
    const std::string unavailable = watch_.Unavailable();
    if (unavailable != toldUnavailable_ && !unavailable.empty())
        report_.FilesChecked(unavailable, settings_.PassIntervalMs);
    toldUnavailable_ = unavailable;
}

void RunControl::FollowTheClock()
{
    // The run's clock is asked once a second at most, and only whether the time has come.
    if (health_.Events() == clockEvents_) {
        if (sinceClock_.isValid() && !sinceClock_.hasExpired(kNotifiedPassWaitMs))
            return;
        sinceClock_.start();
        if (clock_() < clockDue_)
            return;
    }
    sinceClock_.start();
    // Rows read just now, on their way to the packet file, are not old.
    // Their refresh is news when it reaches the board: the clock is followed again then.
    const bool freshRowsDue = refreshed_ && settings_.RequeryEachRefresh;
    const QDateTime& rowsRead = health_.RowsRead();
    const std::string notice = health_.NoticeDue() && !freshRowsDue
                                   ? healthSettings_.noticeFor(rowsRead.time().hour(), rowsRead.time().minute())
                                   : std::string();
    if (notice != module_.BoardNotice) {
        module_.BoardNotice = notice;
        gate_.Force(); // the conversion is the notice's: the packet file changes with it
    }
    const qint64 ageChanges = report_.Tick();
    const qint64 noticeDue = health_.MsUntilNoticeDue();
    // Looked at again a minute later at the latest: that is all any text of the strip needs.
    qint64 dueMs = kClockLookMs;
    for (const qint64 due : {ageChanges, noticeDue})
        if (due >= 0)
            dueMs = std::min(dueMs, due);
    clockDue_ = clock_().addMSecs(dueMs);
    clockEvents_ = health_.Events();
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
    retryAt_.reset();
    retryPause_ = kFirstRetryPause;
    toldUnavailable_.clear();
    // A conversion of a huge flat file hands over as the walk does, so that a Stop that comes
    // during it acts at once; the conversion of the pass in which Stop came still runs.
    QElapsedTimer sinceHandOver;
    module_.ReadLimits = settings_.ReadLimits;
    module_.StopRequested = [this, &sinceHandOver, runningAtStart = false]() mutable {
        if (!sinceHandOver.isValid()) {
            runningAtStart = module_.Running;
            sinceHandOver.start();
        } else if (sinceHandOver.hasExpired(kConversionHandOverMs)) {
            view_.HandOver();
            sinceHandOver.restart();
        }
        return runningAtStart && !module_.Running;
    };
    bool firstRefresh = true;
    while (module_.Running) {
        if (!module_.CycleDone) {
            Refresh(firstRefresh);
            firstRefresh = false;
        }
        WatchTheFiles();
        FollowTheClock();
        // Notified of every change, the pass sleeps until something happens: a tick, a click,
        // a change of either file. Without notifications, it looks at the files at its pace.
        // A pass interval of 0 is the loop that never waits.
        const bool sleeps = settings_.PassIntervalMs > 0 && watch_.Notified() && !gate_.MustLookAgain() && !retryAt_;
        view_.HandOverWaitingUpTo(sleeps ? kNotifiedPassWaitMs : settings_.PassIntervalMs);
        sinceHandOver.invalidate(); // the conversion's first question starts its clock
        ConvertWhenChanged();
        ++passes;
    }
    module_.StopRequested = nullptr;
    module_.DropNewFlatFile(); // none is left but by a conversion that did not come
    view_.SetStopVisible(false);
    report_.Stopped(passes, runTime.elapsed());
}

} // namespace boardfeed
