/*
 * Ends the program from inside a test and checks what happens on the way: end hooks run while
 * files are open, the files are then closed whole, and the exit status reaches the parent. Two
 * tests turn the end into an exception; the last lets child processes really end.
 */
#include "platform/core/ProgramControl.h"
#include "platform/core/SequentialFiles.h"

#include "FileHelpers.h"
#include "Scripted.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#ifndef _WIN32
#include "ChildProcess.h"
#endif

namespace {

TEST(ProgramControl, EndingTheProgramClosesTheOpenFilesFirst)
{
    auto& files = platform::SequentialFiles::instance();
    const int16_t nr = files.freeFile();
    files.openForOutput("C:/ending.txt", nr);
    files.print(nr, "kept");

    testsupport::CatchProgramEnd catchEnd;
    EXPECT_THROW(platform::endProgram(), testsupport::ProgramEnded);
    EXPECT_FALSE(files.isOpen(nr));
    EXPECT_EQ(testsupport::bytesOf("ending.txt"), "kept\r\n");
}

TEST(ProgramControl, TheEndHooksThatLiveRunInTheirOrderWhileTheFilesAreStillOpen)
{
    auto& files = platform::SequentialFiles::instance();
    const int16_t nr = files.freeFile();
    files.openForOutput("C:/hooked.txt", nr);
    std::vector<std::string> ran;
    // The hooks refer to ran and nr, so both are declared before them and outlive them.
    const platform::AtProgramEnd first([&] { ran.push_back(files.isOpen(nr) ? "first, file open" : "first"); });
    std::optional<platform::AtProgramEnd> gone;
    gone.emplace([&] { ran.push_back("gone"); });
    const platform::AtProgramEnd second([&] { ran.push_back("second"); });
    // A hook destroyed before the end does not run, so "gone" is missing below.
    gone.reset();

    testsupport::CatchProgramEnd catchEnd;
    EXPECT_THROW(platform::endProgram(), testsupport::ProgramEnded);
    EXPECT_EQ(ran, (std::vector<std::string>{"first, file open", "second"}));
}

#ifndef _WIN32
TEST(ProgramControl, TheProgramEndsWithTheExitStatusGiven)
{
    // Without the written return type the lambda would return void, as it has no return statement.
    EXPECT_EQ(platformtest::inChild([]() -> int { platform::endProgram(3); }), 3);
    EXPECT_EQ(platformtest::inChild([]() -> int { platform::endProgram(); }), 0);
}
#endif

} // namespace
