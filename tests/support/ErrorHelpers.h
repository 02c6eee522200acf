#pragma once

#include "platform/core/PlatformError.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace platform {

// Failures read as their numbers in test messages.
inline void PrintTo(ErrorNumber number, std::ostream* out) { *out << static_cast<int>(number); }

} // namespace platform

namespace testsupport {

// The number of the error that the step raises; a step that raises none fails the test.
inline platform::ErrorNumber errorNumberOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const platform::PlatformError& failure) {
        EXPECT_FALSE(failure.description().empty());
        return failure.number();
    }
    ADD_FAILURE() << "the step raised no error";
    return platform::ErrorNumber::DeviceError;
}

} // namespace testsupport
