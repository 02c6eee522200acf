#include "RunControl.h"

#include "ActivityDatabase.h"
#include "ActivityStatement.h"
#include "FlatFileLine.h"
#include "Module1.h"
#include "RunView.h"

#include "platform/HandlerGuard.h"
#include "platform/MessageBoxes.h"
#include "platform/PlatformError.h"
#include "platform/SequentialFiles.h"

#include <utility>

namespace boardfeed {

using platform::PlatformError;
using platform::SequentialFiles;

RunControl::RunControl(Module1& module, RunView& view, Clock clock)
    : module_(module), view_(view), clock_(std::move(clock))
{
}

void RunControl::Start()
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

    view_.SetConfigureAndIntervalVisible(false);
    view_.HideStreamSlider();
    module_.SeverityTwoClause = view_.SeverityTwoTicked() ? kSeverityTwoClause : std::string();
    try {
        module_.OpenActivityQuery();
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
    CloseFlatFile();
    module_.Running = false;
    view_.SetStopVisible(false);
    view_.SetConfigureAndIntervalVisible(true);
    platform::messageBoxes().showOk(failure);
}

void RunControl::SingleShot()
{
    OpenFlatFile();
    PrintFlatLine(timeStampLine(clock_()));
    module_.ShowNextActivity();
    CloseFlatFile();
}

void RunControl::Stop()
{
    module_.Running = false;
    view_.SetConfigureAndIntervalVisible(true);
}

void RunControl::Beat()
{
    module_.CycleDone = !module_.CycleDone;
    view_.SetBeatColour(module_.CycleDone ? BeatColour::RefreshDone : BeatColour::RefreshDue);
}

void RunControl::Interval()
{
    const int milliseconds = view_.IntervalSliderValue();
    view_.SetTimerInterval(milliseconds);
    view_.SetIntervalCaption(std::to_string(milliseconds));
}

void RunControl::OpenFlatFile()
{
    SequentialFiles& files = SequentialFiles::instance();
    try {
        module_.FlatFileNr = files.freeFile();
        files.openForOutput(module_.FlatFileName, module_.FlatFileNr);
        flatFileOpen_ = true;
    } catch (const PlatformError&) {
        // A missing folder, a bad path or a locked file: the walk goes on without a file.
    }
}

void RunControl::PrintFlatLine(const std::string& line)
{
    if (!flatFileOpen_)
        return;
    try {
        SequentialFiles::instance().print(module_.FlatFileNr, line);
    } catch (const PlatformError&) {
        // The line is lost; the walk goes on with the next row.
    }
}

void RunControl::CloseFlatFile()
{
    if (!flatFileOpen_)
        return;
    flatFileOpen_ = false;
    try {
        SequentialFiles::instance().close(module_.FlatFileNr);
    } catch (const PlatformError&) {
        // The flat file keeps its previous content, which the conversion then finds.
    }
}

void RunControl::PrintCurrentRow()
{
    if (module_.ActivityRs && !module_.ActivityRs->eof())
        PrintFlatLine(activityLine(*module_.ActivityRs));
}

void RunControl::WriteActivities()
{
    module_.ShowFirstActivity();
    // The first row is written as well: otherwise the first open problem never reaches the board.
    PrintCurrentRow();
    do {
        view_.HandOver();
        if (module_.ShowNextActivity() != 1)
            break;
        PrintCurrentRow();
    } while (module_.Running);
    module_.CycleDone = true;
}

void RunControl::RunContinuous()
{
    view_.SetStopVisible(true);
    module_.CycleDone = false;
    view_.SetBeatColour(BeatColour::RefreshDue);
    while (module_.Running) {
        if (!module_.CycleDone) {
            OpenFlatFile();
            WriteActivities();
            CloseFlatFile();
        }
        view_.HandOver();
        module_.ConvertFlatFile();
    }
    view_.SetStopVisible(false);
}

} // namespace boardfeed
