// "Display Log": the current flat file handed to the text editor, and what a user is told when
// the editor cannot be started.
#include "boardfeed/windowlogic/MainWindowActions.h"
#include "boardfeed/engine/settings/SettingsFile.h"

#include "platform/core/PlatformError.h"

#include "EngineTestSupport.h"
#include "Scripted.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class DisplayLog : public ::testing::Test {
protected:
    // The setting Editor is saved to a file and would outlast the test. Left in place,
    // "no-such-editor" would be started by later tests that expect the default xdg-open.
    void TearDown() override { boardfeed::openSettings()->remove(QStringLiteral("Editor")); }

    // Must stay above actions, which is built from it. The tests change module after that and
    // actions sees the changes, so both work on the same object.
    boardfeed::Module1 module;
    boardfeed::MainWindowActions actions{module};
};

TEST_F(DisplayLog, AStreamWithoutAFlatFileSaysSoAndStartsNoEditor)
{
    testsupport::RecordProgramStarts starts;
    testsupport::ScriptedMessageBoxes boxes;
    // The number appears unchanged in the notice as "Stream 7". The empty LogFileName below is
    // what marks a stream without a flat file.
    module.StreamIndex = 7;
    module.LogFileName = "";
    actions.DisplayLog();
    EXPECT_TRUE(starts.starts.empty());
    EXPECT_EQ(boxes.notices, (std::vector<std::string>{"Stream 7 has no flat file: there is no log to display."}));
}

TEST_F(DisplayLog, APathThatBeginsWithAMinusReachesTheEditorAsAnAbsolutePath)
{
    testsupport::RecordProgramStarts starts;
    // Passed on as it is, "-n.txt" would look like an option to the editor. Made absolute against
    // the current directory it begins with the directory instead, and "C:/-n.txt" becomes the
    // native path of the test's drive C.
    module.LogFileName = "-n.txt";
    actions.DisplayLog();
    module.LogFileName = "C:/-n.txt";
    actions.DisplayLog();

    // Stops the test here if a start is missing, as the lines below index both entries.
    ASSERT_EQ(starts.starts.size(), 2u);
    EXPECT_EQ(starts.starts[0].arguments,
              (std::vector<std::string>{(std::filesystem::current_path() / "-n.txt").string()}));
    EXPECT_EQ(starts.starts[1].arguments,
              (std::vector<std::string>{testsupport::TestEnvironment::instance().nativeOnDrive('c', "-n.txt")}));
    for (const auto& start : starts.starts)
        EXPECT_TRUE(std::filesystem::path(start.arguments.at(0)).is_absolute()) << start.arguments.at(0);
}

#ifndef Q_OS_WIN
TEST_F(DisplayLog, AnEditorThatCannotStartIsNamedWithTheSettingThatChoosesAnother)
{
    // The command has an option of its own, so the message must show the whole setting and not
    // just the program's name.
    boardfeed::openSettings()->setValue(QStringLiteral("Editor"), QStringLiteral("no-such-editor --new"));
    // Stands in for the system's starter and fails at once, so the test does not depend on which
    // programs are installed.
    platform::setProgramStarter(
        [](const std::string& program, const std::vector<std::string>&, const platform::ProgramFailed&) {
            throw platform::PlatformError(platform::ErrorNumber::ProgramStartFailed,
                                          "The program " + program + " could not be started");
        });
    module.LogFileName = "C:/my logs/flat.txt";
    // Caught by hand and not with EXPECT_THROW, because the number and several parts of the
    // message are checked. ADD_FAILURE covers the case that nothing is thrown.
    try {
        actions.DisplayLog();
        ADD_FAILURE() << "the editor started";
    } catch (const platform::PlatformError& failure) {
        const std::string message = failure.description();
        EXPECT_EQ(failure.number(), platform::ErrorNumber::ProgramStartFailed);
        const std::string path = testsupport::TestEnvironment::instance().nativeOnDrive('c', "my logs/flat.txt");
        // The path holds a space ("my logs"), so the command shows it in quotes, while the line
        // "The flat file:" further down gives it without them.
        EXPECT_NE(message.find("no-such-editor --new \"" + path + "\""), std::string::npos) << message;
        EXPECT_NE(message.find("could not be started"), std::string::npos) << message;
        EXPECT_NE(message.find("The setting Editor in "), std::string::npos) << message;
        EXPECT_NE(message.find("Boardfeed.conf chooses another."), std::string::npos) << message;
        EXPECT_NE(message.find("\nThe flat file: " + path + "\n"), std::string::npos) << message;
    }
    // The starter is set for the whole program, so the throwing one is taken out again before
    // other tests run.
    platform::setProgramStarter(nullptr);
}

// An editor that starts and then ends with a failure (xdg-open where the desktop has no editor
// for text) is told in a box, with the command and the flat file's full path.
TEST_F(DisplayLog, AnEditorThatFailsOnceStartedIsToldWithTheCommandAndThePath)
{
    testsupport::RecordProgramStarts starts;
    testsupport::ScriptedMessageBoxes boxes;
    module.LogFileName = "C:/flat.txt";
    actions.DisplayLog();
    ASSERT_EQ(starts.starts.size(), 1u);
    EXPECT_TRUE(boxes.notices.empty()) << "nothing is told while the editor runs";
    // Checked before the call because calling an empty std::function throws
    // std::bad_function_call.
    ASSERT_TRUE(starts.starts[0].onFailure);
    // DisplayLog() has long returned when the editor fails, so the callback must carry the command
    // and the path itself. The text given here becomes the end of the first sentence, followed by
    // a full stop.
    starts.starts[0].onFailure("ended with exit code 3");
    const std::string path = testsupport::TestEnvironment::instance().nativeOnDrive('c', "flat.txt");
    ASSERT_EQ(boxes.notices.size(), 1u);
    EXPECT_EQ(boxes.notices[0].rfind("The text editor failed: xdg-open " + path +
                                         " ended with exit code 3.\n"
                                         "The flat file: " +
                                         path + "\n",
                                     0),
              0u)
        << boxes.notices[0];
}
#endif

} // namespace
