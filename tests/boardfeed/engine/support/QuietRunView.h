#pragma once

#include "boardfeed/engine/run/EventLoopHandOver.h"
#include "boardfeed/engine/run/RunView.h"

#include <string>

namespace enginetest {

// The main window as a run sees it, showing nothing: a continuous run with the interval of the
// load, Stop and the other controls left alone. Tests and benchmarks override what they watch.
class QuietRunView : public boardfeed::RunView {
public:
    bool SingleShotSelected() const override { return false; }
    bool SeverityTwoTicked() const override { return false; }
    int IntervalSliderValue() const override { return 30000; }
    void SetConfigureAndIntervalVisible(bool) override {}
    void HideStreamSlider() override {}
    void SetStopVisible(bool) override {}
    void SetTimerInterval(int) override {}
    void SetIntervalCaption(const std::string&) override {}
    void SetBeatColour(boardfeed::BeatColour) override {}
    void ShowActivity(const boardfeed::ActivityShown&) override {}
    void ShowRunStatus(const std::string&, const std::string&, boardfeed::BoardState) override {}
    void HandOver() override {}
    void HandOverWaitingUpTo(int) override { HandOver(); }
};

// A quiet window whose hand-overs go to the real event loop, as the main window's do; it counts
// the passes and keeps the last status.
class LiveRunView : public QuietRunView {
public:
    void ShowRunStatus(const std::string& text, const std::string& details, boardfeed::BoardState shown) override
    {
        status = text;
        statusDetails = details;
        health = shown;
    }
    void HandOver() override { handOver_.HandOver(); }
    void HandOverWaitingUpTo(int milliseconds) override
    {
        ++passes;
        handOver_.HandOverWaitingUpTo(milliseconds);
    }

    long long passes = 0;
    std::string status = "Data1";
    std::string statusDetails;
    boardfeed::BoardState health = boardfeed::BoardState::Fresh;

private:
    boardfeed::EventLoopHandOver handOver_;
};

} // namespace enginetest
