// The error routine of the roster object: the boxes it shows and how each answer acts.
#include "roster/RosterClass.h"

#include "platform/core/PlatformError.h"

#include "RosterTestSupport.h"
#include "Scripted.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include "FileSizeLimit.h"
#endif

namespace {

using platform::MessageBoxAnswer;
using testsupport::ScriptedMessageBoxes;

// Drives RosterClass into file errors and checks the boxes it shows, the error it remembers and
// what is left on disk. ScriptedMessageBoxes stands in for the user: it records notices and
// questions, hands out the prepared answers in turn and can run a step before an answer, which is
// how a cause is removed while a question is open. Questions appear only after SetErrorMode(true).
// The write tests, left out on Windows, provoke real failures by limiting the size of files.
const std::string kNotFound = std::to_string(static_cast<int>(platform::ErrorNumber::FileNotFound));

TEST(RosterErrorDialogue, NoticeAndStatusReportBeforeAnyFailure)
{
    // The roster is never handed this object, yet its boxes end up here, so it is set up before
    // the roster can show one.
    ScriptedMessageBoxes boxes;
    RosterClass roster(RosterVariant::Plain);
    roster.ErrorMsgbox();
    roster.ShowStatus();
    ASSERT_EQ(boxes.notices.size(), 2u);
    EXPECT_EQ(boxes.notices[0], "File I/O  Error 0  Sucessfull");
    EXPECT_EQ(boxes.notices[1], "Current Mode=0\rFile is INI open =False\rCurrent File Handle = #0\r"
                                "Display error message boxes=False\rI/O Error Code =0\rI/O Error = Sucessfull");
    EXPECT_EQ(boxes.informationNotices, std::vector<std::string>{boxes.notices[1]})
        << "the report of no error is information, the error notice is not";
}

TEST(RosterErrorDialogue, TheStatusReportAfterAFailureIsAnError)
{
    ScriptedMessageBoxes boxes;
    RosterClass roster(RosterVariant::Plain);
    roster.SetRosterName("C:/absent.ini");
    // Error mode has not been switched on, so the failed read shows nothing itself. That is why
    // the status report is the only notice counted below.
    roster.ReadRoster();
    roster.ShowStatus();
    ASSERT_EQ(boxes.notices.size(), 1u);
    EXPECT_NE(boxes.notices[0].find("I/O Error Code =" + kNotFound + "\r"), std::string::npos) << boxes.notices[0];
    EXPECT_TRUE(boxes.informationNotices.empty());
}

TEST(RosterErrorDialogue, RetryAsksAgainUntilTheFileAppears)
{
    ScriptedMessageBoxes boxes;
    // The first Retry meets the file still missing and fails again; the second comes after the
    // file was written, so the third attempt succeeds.
    boxes.answers = {MessageBoxAnswer::Retry, MessageBoxAnswer::Retry};
    boxes.beforeAnswer = [&] {
        // A question is recorded before this step runs, so a size of 2 means that the second
        // question is open now.
        if (boxes.questions.size() == 2)
            rostertest::putBytes("late.ini", "t\r\n");
    };
    RosterClass roster(RosterVariant::Plain);
    roster.SetErrorMode(true);
    roster.SetRosterName("C:/late.ini");
    roster.ReadRoster();

    EXPECT_EQ(roster.GetNrLinesLoaded(), 1);
    EXPECT_EQ(roster.GetIniText(1), "t");
    // A retry that succeeds does not clear the error: the number and text of the last failure can
    // still be read.
    EXPECT_EQ(std::to_string(roster.ReturnErrorCode()), kNotFound);
    ASSERT_EQ(boxes.questions.size(), 2u);
    // Every failed attempt gives a notice as well as a question, so two failures leave two of
    // each.
    ASSERT_EQ(boxes.notices.size(), 2u);
    const std::string description = roster.ReturnErrortext();
    EXPECT_EQ(boxes.notices[0], "File I/O  Error " + kNotFound + "  " + description);
    EXPECT_EQ(boxes.questions[0].text, "File I/O   Error " + kNotFound + " " + description);
    EXPECT_EQ(boxes.questions[0].title, "File I/O   Error ");
}

#ifndef _WIN32
using testsupport::FileSizeLimit;

// Both entries exceed the limit of 1024 but fail at different steps. The one of 200000 characters
// already fails while it is printed; the one of 5000 passes the print and is refused only when the
// file is closed.
struct RetriedStep {
    const char* name;
    std::size_t entryLength; // long enough to fail at its print, short enough to fail at the close
};

void PrintTo(const RetriedStep& step, std::ostream* out) { *out << step.name; }

class RetryAfterARealFailure : public ::testing::TestWithParam<RetriedStep> {};

// The limit is lifted while the question is shown: the answer Retry then finds the cause gone.
TEST_P(RetryAfterARealFailure, CompletesTheFile)
{
    rostertest::putBytes("retried.ini", "previous roster");
    const std::string entry(GetParam().entryLength, 'e');
    ScriptedMessageBoxes boxes;
    boxes.answers = {MessageBoxAnswer::Retry};
    // Empty at first, because the limit must not yet hold while the test prepares its files. The
    // step before the answer refers to this variable and needs it filled, so a question may only
    // come up between emplace and reset.
    std::optional<FileSizeLimit> limit;
    boxes.beforeAnswer = [&] { limit->lift(); };

    RosterClass roster(RosterVariant::Plain);
    roster.SetErrorMode(true);
    roster.SetRosterName("C:/retried.ini");
    roster.LoadIniTextArray(entry, "first", 1);
    limit.emplace(1024);
    roster.WriteRoster();
    // Removed before the results are read, so that only WriteRoster ran under the limit.
    limit.reset();

    EXPECT_EQ(boxes.questions.size(), 1u);
    EXPECT_EQ(roster.ReturnErrorCode(), static_cast<int16_t>(platform::ErrorNumber::DeviceError));
    // Each line appears once and nothing of the previous roster remains, so the retry left no
    // half-written piece from the failed attempt. The title comes first, behind a semicolon.
    EXPECT_EQ(rostertest::bytesOf("retried.ini"), ";first\r\r\n" + entry + "\r\r\n");
    // The status report is the way to see from outside that the roster also closed the file after
    // the retry.
    roster.ShowStatus();
    EXPECT_NE(boxes.notices.back().find("File is INI open =False"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Steps, RetryAfterARealFailure,
                         ::testing::Values(RetriedStep{"Print", 200000}, RetriedStep{"Close", 5000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RosterErrorDialogue, IgnoreAfterAFailedPrintKeepsThePreviousFile)
{
    rostertest::putBytes("ignored.ini", "previous roster");
    ScriptedMessageBoxes boxes;
    // One answer for each of the two failures that a single ignored print leads to.
    boxes.answers = {MessageBoxAnswer::Ignore, MessageBoxAnswer::Ignore};
    RosterClass roster(RosterVariant::Plain);
    roster.SetErrorMode(true);
    roster.SetRosterName("C:/ignored.ini");
    roster.LoadIniTextArray(std::string(200000, 'e'), "first", 1);
    {
        // The limit lasts only for this block, so reading the file back happens without it.
        FileSizeLimit limit(1024);
        roster.WriteRoster();
    }
    EXPECT_EQ(boxes.questions.size(), 2u); // the print, then the close that reports the lost line
    EXPECT_EQ(rostertest::bytesOf("ignored.ini"), "previous roster");
}

// The file is written in one step: a disk that refuses it is answered once, not for each line.
TEST(RosterErrorDialogue, AFailedWriteOfManyEntriesIsAnsweredOnce)
{
    rostertest::putBytes("many.ini", "previous roster");
    ScriptedMessageBoxes boxes;
    boxes.answers = {MessageBoxAnswer::Ignore, MessageBoxAnswer::Ignore};
    RosterClass roster(RosterVariant::Plain);
    roster.SetErrorMode(true);
    roster.SetRosterName("C:/many.ini");
    // The entries hold 200000 characters in all, far beyond the limit. Were each line answered
    // separately, there would be many more questions than the two expected.
    for (int16_t n = 1; n <= 2000; ++n)
        roster.LoadIniTextArray(std::string(100, 't'), "entry " + std::to_string(n), n);
    {
        FileSizeLimit limit(1024);
        roster.WriteRoster();
    }
    EXPECT_EQ(boxes.questions.size(), 2u); // the write, then the close that reports it lost
    EXPECT_EQ(rostertest::bytesOf("many.ini"), "previous roster");
}
#endif

TEST(RosterErrorDialogue, IgnoreOnOpenLeavesTheObjectOpenWithoutAFile)
{
    ScriptedMessageBoxes boxes;
    // The first answer is for the open, the second for the read at the end of the test.
    boxes.answers = {MessageBoxAnswer::Ignore, MessageBoxAnswer::Ignore};
    RosterClass roster(RosterVariant::Plain);
    roster.SetErrorMode(true);
    roster.SetRosterName("C:/absent.ini");
    roster.OpenRoster("read");
    roster.ShowStatus();
    // Ignore carries on as if the open had worked, so the state says open although no file is
    // behind it. Code that relies on this state can therefore still meet a read error.
    EXPECT_NE(boxes.notices.back().find("File is INI open =True"), std::string::npos);

    // The read that follows fails in its turn and is answered again.
    EXPECT_EQ(roster.ReadIniLine(), "");
    EXPECT_EQ(boxes.questions.size(), 2u);
}

TEST(RosterErrorDialogue, AbortEndsTheProgramOnlyWhenAllowed)
{
    ScriptedMessageBoxes boxes;
    // Turns the end of the program into a ProgramEnded exception, so the test can observe it and
    // go on. It has to exist before the first Abort is answered.
    testsupport::CatchProgramEnd catchEnd;
    RosterClass roster(RosterVariant::Plain);
    roster.SetErrorMode(true);
    roster.SetRosterName("C:/absent.ini");

    boxes.answers = {MessageBoxAnswer::Abort};
    EXPECT_THROW(roster.OpenRoster("read"), testsupport::ProgramEnded);

    // From here the same answer no longer ends the program: OpenRoster returns normally and the
    // roster stays closed, unlike after Ignore, which marks it open.
    roster.AlowUserAbort(false);
    boxes.answers = {MessageBoxAnswer::Abort};
    roster.OpenRoster("read");
    roster.ShowStatus();
    EXPECT_NE(boxes.notices.back().find("File is INI open =False"), std::string::npos);
}

TEST(RosterErrorDialogue, AnyOtherAnswerEndsTheStepAsWithoutBoxes)
{
    ScriptedMessageBoxes boxes;
    boxes.answers = {MessageBoxAnswer::Other};
    RosterClass roster(RosterVariant::Headed);
    roster.SetErrorMode(true);
    // The handler is called directly with a made-up error, which tests the mapping from answer to
    // action without any file.
    EXPECT_EQ(roster.ErrorHandler(platform::PlatformError(platform::ErrorNumber::DeviceError, "disk")),
              RosterAction::Other);
    // Without error mode no answer is asked for, and the handler itself decides to give up.
    roster.SetErrorMode(false);
    EXPECT_EQ(roster.ErrorHandler(platform::PlatformError(platform::ErrorNumber::DeviceError, "disk")),
              RosterAction::GiveUp);
    // The text comes from the error that was passed in and is remembered even when no box was
    // shown.
    EXPECT_EQ(roster.ReturnErrortext(), "disk");
}

} // namespace
