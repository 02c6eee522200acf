#pragma once

#include <QDateTime>

#include <functional>
#include <string>

namespace boardfeed {

class ActivityQuery;
class Module1;
class RunView;

// What happens between Start and Stop: a single shot writes a time-stamp line; a continuous run
// rewrites the current stream's flat file whenever the timer says a refresh is due and converts
// it into the packet file on every pass of its loop. The loop runs inside Start and hands
// control to the event loop before each step of its walk and once per pass; Stop and the timer
// act only on the flags Running and CycleDone of the module.
class RunControl {
public:
    using Clock = std::function<QDateTime()>;

    RunControl(Module1& module, ActivityQuery& query, RunView& view, Clock clock = &QDateTime::currentDateTime);

    // "&Start": opens the activity query, then makes a single shot or a continuous run, by the
    // start mode. Ignored while a run is under way. A failure of the database is shown in one
    // message box; the run ends and the window returns to its idle state.
    void Start();
    // "S&top": the run ends after its current pass.
    void Stop();
    // A tick of the timer: a refresh becomes due, or not, and the indicator shows which.
    void Beat();
    // The interval slider: the timer's interval and the indicator's caption follow it.
    void Interval();

    // The walk: one line per row of the result set, from its first row; the run can be
    // stopped before each step.
    void WriteActivities();
    // The continuous loop, until Stop.
    void RunContinuous();

private:
    void SingleShot();
    void PrintCurrentRow();
    void ShowCurrentRow();
    void ReturnToIdleAfter(const std::string& failure);

    Module1& module_;
    ActivityQuery& query_;
    RunView& view_;
    Clock clock_;
    bool startUnderWay_ = false;
};

} // namespace boardfeed
