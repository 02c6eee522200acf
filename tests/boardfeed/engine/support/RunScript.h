#pragma once

#include "boardfeed/engine/run/RunControl.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace enginetest {

// Runs the steps one after the other from inside a continuous run, each until it says it is
// done, looking every 20 ms; the run is stopped after the last one, or when the time is up.
inline void runThrough(boardfeed::RunControl& run, std::vector<std::function<bool()>> steps,
                       std::chrono::seconds longest = std::chrono::seconds(60))
{
    using Clock = std::chrono::steady_clock;
    std::size_t step = 0;
    const Clock::time_point deadline = Clock::now() + longest;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (step < steps.size() && steps[step]())
            ++step;
        if (step == steps.size() || Clock::now() > deadline)
            run.Stop();
    });
    driver.start(20);
    run.Start();
    EXPECT_EQ(step, steps.size()) << "the run did not get through step " << step + 1;
}

} // namespace enginetest
