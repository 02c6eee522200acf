// The real start of another program: one that cannot start is an error at once; one that ends
// with a failure is told once it has ended.
#include "platform/qt/ProgramStart.h"
#include "platform/core/PlatformError.h"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(ProgramStart, AProgramThatCannotStartIsAnError)
{
    EXPECT_THROW(platform::startWatched("/nonexistent/editor-program", {"x"}, {}), platform::PlatformError);
}

#ifndef _WIN32
TEST(ProgramStart, AFailureAfterTheStartIsToldOnceTheProgramHasEnded)
{
    std::optional<std::string> failure;
    platform::startWatched("sh", {"-c", "exit 3"}, [&](const std::string& why) { failure = why; });
    EXPECT_EQ(failure, std::nullopt) << "told only from the event loop, once it has ended";
    QTRY_VERIFY_WITH_TIMEOUT(failure.has_value(), 60000);
    EXPECT_EQ(failure, std::string("ended with exit code 3"));
}
#endif

} // namespace
