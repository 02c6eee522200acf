// Numbers of Boardfeed.conf that a Start cannot use, written by hand into the settings file: each
// is named in the log and the strip, and the run makes the board with the default.
#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/run/RunControl.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"
#include "boardfeed/engine/settings/SettingsFile.h"

#include "CaseNames.h"
#include "EngineTestSupport.h"
#include "FileHelpers.h"
#include "LiveRun.h"
#include "LogCapture.h"
#include "QuietRunView.h"
#include "RunScript.h"
#include "Scripted.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// `said` is both the text expected in the strip and, after "Settings: ", the beginning of the log
// line.
struct UnusableSetting {
    const char* line; // as written in the file
    const char* said;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. A failing case then shows the settings line and not raw bytes.
void PrintTo(const UnusableSetting& setting, std::ostream* out) { *out << setting.line; }

class SettingsAtStart : public ::testing::TestWithParam<UnusableSetting>, protected enginetest::LiveRun {
protected:
    void SetUp() override
    {
        enginetest::clearDatabaseSettings();
        enginetest::useActivities(enginetest::threeProblems());
        module.SetFixedPaths();
        module.FlatFileName = "C:/feed.txt";
        // With the old output gone, the rows and records counted later can only come from this
        // run.
        testsupport::removeOnDrive("feed.txt");
        testsupport::removeOnDrive("Wall.pak");
    }
    void TearDown() override { boardfeed::openSettings()->clear(); }
};

TEST_P(SettingsAtStart, AreNamedAndTheBoardIsMadeWithTheDefault)
{
    const UnusableSetting& setting = GetParam();
    const std::string settingsFile = boardfeed::DatabaseSettings::fileName();
    // The file is written directly, so the folder has to be made here; nothing has saved settings
    // before.
    testsupport::makeFolder(std::filesystem::path(settingsFile).parent_path().string());
    // Written past the settings layer, as a person's editor would do it. QSettings looks for keys
    // without a group under [General].
    testsupport::writeBytes(settingsFile, std::string("[General]\n") + setting.line + "\n");

    std::string statusWhileRunning;
    enginetest::runThrough(run, {[&] {
                               // Copied at every pass before the records are counted, so the last
                               // copy dates from the pass that found the board complete, and the
                               // check below does not depend on what the strip says after the run.
                               statusWhileRunning = view.status;
                               return enginetest::packetRecords() == 3;
                           }});

    const auto named = enginetest::LogCapture::linesStartingWith(std::string("Settings: ") + setting.said);
    EXPECT_EQ(named.size(), 1u) << setting.said;
    EXPECT_NE(statusWhileRunning.find(setting.said), std::string::npos) << statusWhileRunning;
    // The pass interval is the default in every case, the one written included.
    const auto started = enginetest::LogCapture::linesStartingWith("Start: continuous run");
    // Must stop the test when the line is missing, as front() on an empty vector is undefined.
    ASSERT_EQ(started.size(), 1u);
    // Two of the cases write a PassIntervalMs of their own; 20 ms here shows that neither value
    // reached the run.
    EXPECT_NE(started.front().find("looked at every 20 ms"), std::string::npos) << started.front();
    EXPECT_EQ(enginetest::rowsOf("feed.txt").size(), 3u) << "the board is made";
    EXPECT_EQ(enginetest::packetRecords(), 3u);
    EXPECT_TRUE(boxes.notices.empty());
}

// Both ways of being unusable are covered: numbers outside the range, among them 3000000000, which
// is past a signed 32-bit integer, and a word that is no number at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsAtStart,
    ::testing::Values(
        UnusableSetting{"LoginTimeoutSeconds=3000000000",
                        "LoginTimeoutSeconds=3000000000 is outside 1 to 3600; 15 is used"},
        UnusableSetting{"QueryTimeoutSeconds=-7", "QueryTimeoutSeconds=-7 is outside 1 to 3600; 60 is used"},
        UnusableSetting{"PassIntervalMs=99999999999", "PassIntervalMs=99999999999 is outside 0 to 60000; 20 is used"},
        UnusableSetting{"PassIntervalMs=often",
                        "PassIntervalMs=often is not a whole number from 0 to 60000; 20 is used"}),
    [](const auto& info) { return testsupport::caseName(info.index, info.param.line); });

} // namespace
