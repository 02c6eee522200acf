#include "platform/core/ProgramControl.h"
#include "platform/core/SequentialFiles.h"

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

    testsupport::CatchProgramEnd catchEnd;
    EXPECT_THROW(platform::endProgram(), testsupport::ProgramEnded);
    EXPECT_FALSE(files.isOpen(nr));
    EXPECT_EQ(testsupport::bytesOf("ending.txt"), "kept\r\n");
}

} // namespace
