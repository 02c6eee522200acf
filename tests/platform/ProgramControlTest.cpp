/*
 * Checks that ending the program closes files still open for output, so that their text reaches
 * the disk, and that a failed start surfaces as a PlatformError.
 */
#include "platform/PlatformError.h"
#include "platform/ProgramControl.h"
#include "platform/SequentialFiles.h"

#include "FileHelpers.h"
#include "Scripted.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramControl, EndingTheProgramClosesTheOpenFilesFirst)
{
    auto& files = platform::SequentialFiles::instance();
    const int16_t nr = files.freeFile();
    files.openForOutput("C:/ending.txt", nr);
    files.print(nr, "kept");

    // Must be in place before endProgram is called, so that the end arrives as an exception and
    // the checks below still run.
    testsupport::CatchProgramEnd catchEnd;
    EXPECT_THROW(platform::endProgram(), testsupport::ProgramEnded);
    EXPECT_FALSE(files.isOpen(nr));
    EXPECT_EQ(testsupport::readBytes(testsupport::TestEnvironment::instance().nativeOnDrive('c', "ending.txt")),
              "kept\r\n");
}

TEST(ProgramControl, AProgramThatCannotStartIsAnError)
{
    EXPECT_THROW(platform::startProgram("/nonexistent/editor-program", {"x"}), platform::PlatformError);
}

} // namespace
