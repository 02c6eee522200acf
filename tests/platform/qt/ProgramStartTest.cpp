/*
 * Checks that startDetached reports a program it cannot start by throwing a PlatformError.
 */
#include "platform/qt/ProgramStart.h"
#include "platform/core/PlatformError.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramStart, AProgramThatCannotStartIsAnError)
{
    EXPECT_THROW(platform::startDetached("/nonexistent/editor-program", {"x"}), platform::PlatformError);
}

} // namespace
