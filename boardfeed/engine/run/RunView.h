#pragma once

#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/run/BoardState.h"

#include <string>

namespace boardfeed {

// The two colours of the beat indicator: a refresh is due (dark green) or done (dark red).
enum class BeatColour { RefreshDue, RefreshDone };

// What the run control reads from and changes in the main window. The main window implements
// it; tests drive the run control through their own.
class RunView {
public:
    virtual ~RunView() = default;

    virtual bool SingleShotSelected() const = 0; // "Single Shot" rather than "Continious"
    virtual bool SeverityTwoTicked() const = 0;  // "Display Sev2"
    virtual int IntervalSliderValue() const = 0; // the refresh interval slider, in milliseconds

    // "&Configure" and the interval slider are hidden and shown together.
    virtual void SetConfigureAndIntervalVisible(bool visible) = 0;
    virtual void HideStreamSlider() = 0;
    virtual void SetStopVisible(bool visible) = 0;

    virtual void SetTimerInterval(int milliseconds) = 0;
    virtual void SetIntervalCaption(const std::string& caption) = 0;
    virtual void SetBeatColour(BeatColour colour) = 0;
    // The three activity labels show the current row.
    virtual void ShowActivity(const ActivityShown& shown) = 0;

    // The inert strip under the buttons shows how the run is doing, its tooltip the details; a
    // stale board is shown as a fault.
    virtual void ShowRunStatus(const std::string& status, const std::string& details, BoardState state) = 0;

    // Hands control to the event loop once: every waiting event (Stop, timer ticks, other
    // clicks) is handled, then the run goes on.
    virtual void HandOver() = 0;
    // The same, but when no event was waiting it waits for the next one, for at most the given
    // time; 0 is HandOver.
    virtual void HandOverWaitingUpTo(int milliseconds) = 0;
};

} // namespace boardfeed
