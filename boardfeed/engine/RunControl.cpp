/*
 * Carries one run from the click to its end: Start opens the query, shows the first row and then
 * stays inside either the single shot or the continuous loop. Two flags of the module steer that
 * loop: Running keeps it going, and CycleDone says that the current refresh has been written. Stop
 * and Beat change these flags while the loop hands over to the event loop, so a change takes
 * effect only where the loop next tests it.
 */
#include "RunControl.h"

#include "ActivityDatabase.h"
#include "ActivityQuery.h"
#include "ActivityStatement.h"
#include "DatabaseSettings.h"
#include "FlatFileLine.h"
#include "RunView.h"
#include "boardfeed/core/Module1.h"

#include "platform/core/MessageBoxes.h"
#include "platform/core/PlatformError.h"

#include <utility>

namespace boardfeed {

using platform::PlatformError;

RunControl::RunControl(Module1& module, ActivityQuery& query, RunView& view, Clock clock)
    : module_(module), query_(query), view_(view), clock_(std::move(clock))
{
}

void RunControl::Start()
{
    // "&Start" stays usable during a run; a click that arrives in one of its hand-overs would
    // reopen the query under the running walk and nest a second loop.
    if (startUnderWay_)
        return;
    // Clears the flag on each way out, by return or by exception; otherwise one failed run would
    // block Start for good.
    struct UnderWay {
        bool& flag;
        explicit UnderWay(bool& f) : flag(f) { flag = true; }
        ~UnderWay() { flag = false; }
    } underWay(startUnderWay_);

    view_.SetConfigureAndIntervalVisible(false);
    view_.HideStreamSlider();
    module_.SeverityTwoClause = view_.SeverityTwoTicked() ? kSeverityTwoClause : std::string();
    try {
        query_.OpenActivityQuery(module_.SeverityTwoClause, DatabaseSettings::read());
        ShowCurrentRow();
        // Must come before RunContinuous, whose loop ends at once when Running is false.
        module_.Running = true;
        if (view_.SingleShotSelected())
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
    // Shown last, when the file is closed and the window is idle again.
    platform::messageBoxes().showOk(failure);
}

void RunControl::SingleShot()
{
    module_.OpenFlatFile();
    module_.PrintFlatLine(timeStampLine(clock_()));
    if (query_.ShowNextActivity() == 1)
        ShowCurrentRow();
    module_.CloseFlatFile();
}

void RunControl::Stop()
{
    module_.Running = false;
    view_.SetConfigureAndIntervalVisible(true);
}

void RunControl::Beat()
{
    // After a walk the flag is true; the next tick makes it false, and RunContinuous rewrites the
    // file on its next pass.
    module_.CycleDone = !module_.CycleDone;
    view_.SetBeatColour(module_.CycleDone ? BeatColour::RefreshDone : BeatColour::RefreshDue);
}

void RunControl::Interval()
{
    const int milliseconds = view_.IntervalSliderValue();
    view_.SetTimerInterval(milliseconds);
    view_.SetIntervalCaption(std::to_string(milliseconds));
}

void RunControl::ShowCurrentRow() { view_.ShowActivity(query_.CurrentActivity()); }

void RunControl::PrintCurrentRow()
{
    if (query_.HasCurrentRow())
        module_.PrintFlatLine(activityLine(*query_.ActivityRs));
}

void RunControl::WriteActivities()
{
    query_.ShowFirstActivity();
    ShowCurrentRow();
    // The first row is written as well: otherwise the first open problem never reaches the board.
    PrintCurrentRow();
    // Running is tested after the row is written, so a Stop that arrives in HandOver still lets
    // one more row out before the walk ends.
    do {
        view_.HandOver();
        if (query_.ShowNextActivity() != 1)
            break;
        ShowCurrentRow();
        PrintCurrentRow();
    } while (module_.Running);
    // Set whatever the ticks did to the flag during the walk, so the next rewrite waits for a new
    // tick.
    module_.CycleDone = true;
}

void RunControl::RunContinuous()
{
    view_.SetStopVisible(true);
    module_.CycleDone = false;
    view_.SetBeatColour(BeatColour::RefreshDue);
    while (module_.Running) {
        if (!module_.CycleDone) {
            module_.OpenFlatFile();
            WriteActivities();
            // Closed before the conversion, which needs the complete file.
            module_.CloseFlatFile();
        }
        view_.HandOver();
        module_.ConvertFlatFile();
    }
    view_.SetStopVisible(false);
}

} // namespace boardfeed
