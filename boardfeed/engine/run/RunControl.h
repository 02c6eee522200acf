#pragma once

#include "boardfeed/core/flatfile/ConversionGate.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/run/BoardHealth.h"
#include "boardfeed/engine/run/EventLoopHandOver.h"
#include "boardfeed/engine/run/FileChangeWatch.h"
#include "boardfeed/engine/run/HealthFile.h"
#include "boardfeed/engine/run/RunReport.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"
#include "boardfeed/engine/settings/HealthSettings.h"
#include "boardfeed/engine/settings/RunSettings.h"

#include "platform/core/ProcessLock.h"
#include "platform/core/ProgramControl.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace boardfeed {

class Module1;
class RunView;

// What happens between Start and Stop: a single shot writes a time-stamp line; a continuous run
// rewrites the current stream's flat file whenever the timer says a refresh is due and, on every
// pass of its loop where the flat file or the packet file changed, converts it into the packet
// file. The loop runs inside Start and hands control to the event loop before each step of its
// walk and once per pass, where it waits a little when nothing is waiting; Stop and the timer
// act only on the flags Running and CycleDone of the module.
class RunControl {
public:
    using Clock = std::function<QDateTime()>;

    RunControl(Module1& module, ActivityQuery& query, RunView& view, Clock clock = &QDateTime::currentDateTime);

    // "&Start": opens the activity query, then makes a single shot or a continuous run, by the
    // start mode. Ignored while a run is under way. A failure of the database is shown in one
    // message box; the run ends and the window returns to its idle state. No run starts, and the
    // packet file stays as it is, when the current stream has no flat file, when its flat file is
    // another file of the suite (the packet file, its lock file, the roster, the activity
    // database, the settings file, the log), or when another program holds the lock file beside
    // the packet file (<packet file>.lock), which a continuous run holds until it ends: a box says
    // why.
    void Start();
    // Start without anyone at the window: a failure of the database, a missing stream or a flat
    // file that is another file of the suite shows no box; the run waits and tries again at every
    // tick (a missing stream after reading the roster file again), until it starts or Stop. A packet file that another
    // program feeds ends the program with status 1.
    void StartUnattended();
    // "S&top": the run ends after its current pass; a Start waiting for the database gives up.
    void Stop();
    // A tick of the timer: a refresh becomes due, or not, and the indicator shows which.
    void Beat();
    // The interval slider: the timer's interval and the indicator's caption follow it.
    void Interval();

    // The walk: one line per row of the result set, from its first row; the run can be
    // stopped before each step. Returns the number of lines printed.
    int WriteActivities();
    // The continuous loop, until Stop.
    void RunContinuous();

    // The board's health, for whatever follows it.
    BoardHealth& Health() { return health_; }

private:
    enum class Attended { Yes, No };

    void StartRun(Attended attended);
    void ReloadStreams();
    std::optional<std::string> MissingStream() const;
    // Why the current stream's flat file must not be written: it is another file of the suite.
    std::optional<std::string> FlatFileIsSuiteFile() const;
    // True when the run may feed the packet file; a refused unattended start ends the program.
    bool LockBoard(Attended attended);
    void Refuse(Attended attended, const std::string& reason);
    void SingleShot();
    void Refresh(bool firstOfRun);
    void ConvertWhenChanged();
    bool PrintCurrentRow();
    void ShowCurrentRow();
    void ReturnToIdleAfter(const std::string& failure);
    // A refresh or a conversion that failed: the board keeps what it had, and the run says why.
    void FailRefresh(const std::string& failure, const std::string& flatFile, const std::string& packetFile);
    void FailConversion(const std::string& failure);
    void WatchTheFiles();
    // When something may have changed with time alone (the strip's age, the notice's limit) or
    // the board's health has news: the strip and the notice on the sign, nothing read or written
    // for it. At rest that is once a minute, not at every pass.
    void FollowTheClock();
    void ReadSettings();
    // While the database works: "Connecting ..." is shown and the event loop runs, so that
    // the window stays usable and Stop gives the wait up.
    ActivityQuery::WhileWaiting WaitForDatabase();

    // How long one hand-over waits for an event while the database works; the answer itself
    // wakes it at once.
    static constexpr int kDatabaseWaitSliceMs = 100;

    Module1& module_;
    ActivityQuery& query_;
    RunView& view_;
    Clock clock_;
    BoardHealth health_;
    HealthFile healthFile_;
    RunReport report_;
    RunSettings settings_;
    HealthSettings healthSettings_;
    DatabaseSettings database_; // as read at Start; a re-query opens the same database
    ConversionGate gate_;
    QObject retryContext_; // the retries that ticks post go away with the run control
    // A pass that sleeps until something happens still wakes this often: nothing is lost when a
    // notification is.
    static constexpr int kNotifiedPassWaitMs = 1000;
    static constexpr qint64 kClockLookMs = 60000;
    // The first pause before a failed conversion is tried again; it doubles up to the interval.
    static constexpr qint64 kFirstRetryPause = 1000;
    // How long a conversion reads before it hands over to the event loop.
    static constexpr qint64 kConversionHandOverMs = 50;

    // A refresh whose flat file is written; it is reported once the packet file has it.
    struct Refreshed {
        int rows;
        qint64 milliseconds;
    };

    EventLoopHandOver databaseWait_;
    FileChangeWatch watch_;
    std::string toldUnavailable_; // why files are checked rather than notified, as last logged
    std::optional<Refreshed> refreshed_;
    std::optional<qint64> retryAt_; // no conversion is tried before then (ms since the epoch)
    qint64 retryPause_ = kFirstRetryPause;
    QElapsedTimer sinceConversion_;
    QElapsedTimer sinceLook_;            // since the files were last looked at
    QElapsedTimer sinceClock_;           // since the clock was last followed
    QDateTime clockDue_;                 // when it is to be followed next, by the run's clock
    unsigned long long clockEvents_ = 0; // the health's events as they were then
    bool giveUpWait_ = false;
    bool startUnderWay_ = false;
    bool startRetries_ = false; // an unattended Start tries again at the next tick
    std::optional<platform::ProcessLock> boardLock_;
    platform::AtProgramEnd programEnd_; // the log says when the program ends, by whatever way
};

} // namespace boardfeed
