// What a continuous run writes is a regular file or nothing: a flat file or a packet file that is
// a FIFO, a device or a socket (of the test's own folder, behind a link) stays that node through
// several refreshes, each refused, and a packet file that cannot be written leaves the flat file as
// the last good refresh left it too.
#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/run/RunControl.h"
#include "boardfeed/engine/settings/SettingsFile.h"

#include "platform/core/SequentialFiles.h"

#include "EngineTestSupport.h"
#include "FileSizeLimit.h"
#include "LiveRun.h"
#include "LogCapture.h"
#include "QuietRunView.h"
#include "RunScript.h"
#include "Scripted.h"
#include "SpecialFiles.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using enginetest::bytesOf;
using enginetest::onDrive;
using testsupport::NodeKind;

class RunOutputFiles : public ::testing::Test, protected enginetest::LiveRun {
protected:
    void SetUp() override
    {
        enginetest::clearDatabaseSettings();
        enginetest::useActivities(enginetest::openProblems(300, 1001));
        const auto settings = boardfeed::openSettings();
        settings->setValue(QStringLiteral("PassIntervalMs"), 10);
        settings->setValue(QStringLiteral("RequeryEachRefresh"), true);
        module.SetFixedPaths();
        module.FlatFileName = "C:/feed.txt";
    }
    void TearDown() override
    {
        platform::SequentialFiles::instance().closeAll();
        boardfeed::openSettings()->clear();
    }

    void refreshDue()
    {
        if (module.CycleDone)
            run.Beat();
    }
    bool stale() const { return view.health == boardfeed::BoardState::Stale; }
    static long long logged(const std::string& text)
    {
        const auto& lines = enginetest::LogCapture::lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

struct NodeCase {
    const char* file; // "feed.txt" or "Wall.pak"
    NodeKind kind;
};

class NodeAsOutput : public RunOutputFiles, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(NodeAsOutput, StaysThatNodeThroughRefreshesAndTheLogSaysWhy)
{
    const NodeCase& node = GetParam();
    const std::string nodePath = onDrive("node");
    const std::string made = testsupport::makeNode(node.kind, nodePath);
    if (testsupport::isRightsReason(made))
        GTEST_SKIP() << made;
    ASSERT_EQ(made, "");
    // The other file holds what an earlier run left; it must stay so.
    const std::string other = node.file == std::string("feed.txt") ? "Wall.pak" : "feed.txt";
    const std::string earlier = other == "feed.txt" ? " 1; 999;1: 2:3\r\n" : "\"earlier board\"\r\n";
    enginetest::putBytes(other, earlier);
    ASSERT_EQ(::symlink("node", onDrive(node.file).c_str()), 0);

    int refreshes = 0;
    enginetest::runThrough(run, {[&] {
                               if (module.CycleDone) {
                                   run.Beat();
                                   ++refreshes;
                               }
                               return refreshes >= 4 && stale();
                           }});

    EXPECT_TRUE(testsupport::isNode(node.kind, nodePath)) << "the node is still there";
    EXPECT_EQ(bytesOf(other), earlier) << other << " keeps what the last good refresh left";
    EXPECT_TRUE(stale());
    const std::string said =
        "Error 111: Not a regular file: C:/" + std::string(node.file) + " (" + testsupport::nodeWords(node.kind) + ")";
    EXPECT_NE(view.status.find(said), std::string::npos) << view.status;
    EXPECT_GE(logged(said), 1) << "the outage's warning says why";
    EXPECT_TRUE(boxes.notices.empty()) << "a run that fails shows no box";
}

INSTANTIATE_TEST_SUITE_P(Nodes, NodeAsOutput,
                         ::testing::Values(NodeCase{"feed.txt", NodeKind::Fifo}, NodeCase{"feed.txt", NodeKind::Device},
                                           NodeCase{"feed.txt", NodeKind::Socket}, NodeCase{"Wall.pak", NodeKind::Fifo},
                                           NodeCase{"Wall.pak", NodeKind::Device},
                                           NodeCase{"Wall.pak", NodeKind::Socket}),
                         [](const auto& info) {
                             return std::string(info.param.file[0] == 'f' ? "FlatFile" : "PacketFile") + "As" +
                                    testsupport::nodeName(info.param.kind);
                         });

// A file-size limit that the flat file of the next refresh fits under and its packet file does
// not: both files stay as the last good refresh left them, and the run recovers once it is lifted.
TEST_F(RunOutputFiles, APacketFileThatCannotBeWrittenKeepsBothFilesOfTheLastGoodRefresh)
{
    std::optional<testsupport::FileSizeLimit> limit;
    std::string goodFlat, goodBoard;
    enginetest::runThrough(run, {[&] { return !stale() && bytesOf("Wall.pak").size() > 9000; },
                                 [&] {
                                     goodFlat = bytesOf("feed.txt");
                                     goodBoard = bytesOf("Wall.pak");
                                     enginetest::useActivities(enginetest::openProblems(290, 1001));
                                     limit.emplace(goodFlat.size() + 1024);
                                     refreshDue();
                                     return true;
                                 },
                                 [&] { return stale() && view.status.find("File too large") != std::string::npos; },
                                 [&] {
                                     EXPECT_EQ(bytesOf("feed.txt"), goodFlat)
                                         << "the flat file of the last good refresh";
                                     EXPECT_EQ(bytesOf("Wall.pak"), goodBoard) << "the board of the last good refresh";
                                     limit.reset();
                                     return true;
                                 },
                                 [&] {
                                     refreshDue();
                                     return !stale() && enginetest::rowsOf("feed.txt").size() == 290u;
                                 }});
    EXPECT_FALSE(goodFlat.empty());
    EXPECT_LT(bytesOf("Wall.pak").size(), goodBoard.size()) << "the board of 290 problems";
}

} // namespace
