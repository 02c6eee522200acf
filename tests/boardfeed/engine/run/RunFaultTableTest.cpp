// Faults of the disk, of hostile flat files and of the embedded database during a continuous run
// that asks the database again at every refresh: each is said in the strip with its reason, the
// board keeps the packet file it had, and the run recovers once the fault has gone.
#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/run/RunControl.h"
#include "boardfeed/engine/settings/SettingsFile.h"

#include "EngineTestSupport.h"
#include "FileSizeLimit.h"
#include "LiveRun.h"
#include "LogCapture.h"
#include "QuietRunView.h"
#include "RunScript.h"
#include "Scripted.h"
#include "SpecialFiles.h"

#include "platform/core/DriveMapping.h"

#include <QSettings>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using enginetest::bytesOf;
using enginetest::onDrive;

// Another program's exclusive hold of the activity database, for as long as it lives.
struct HeldDatabase {
    HeldDatabase()
    {
        sqlite3_open(onDrive("activity.sqlite").c_str(), &handle);
        sqlite3_exec(handle, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    ~HeldDatabase() { sqlite3_close(handle); }
    sqlite3* handle = nullptr;
};

struct Faults {
    std::optional<testsupport::FileSizeLimit> sizeLimit;
    std::unique_ptr<HeldDatabase> held;
};

struct Fault {
    const char* name;
    std::function<void(Faults&)> begin;
    std::function<void(Faults&)> end;
    const char* said; // what the strip's reason holds
    bool atARefresh;  // the fault shows at the next refresh; the others at the conversion of a change
    bool makesADevice = false;
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

void replaceFlatFile(const std::function<void(const std::string&)>& make)
{
    const std::string flatFile = onDrive("feed.txt");
    unlink(flatFile.c_str());
    make(flatFile);
}

const Fault kFaults[] = {
    // The packet file is about 10 kB and its flat file 5 kB: only the conversion meets the limit.
    {"FileSizeLimit", [](Faults& f) { f.sizeLimit.emplace(7 * 1024); }, [](Faults& f) { f.sizeLimit.reset(); },
     "File too large", true},
    {"FifoAsFlatFile", [](Faults&) { replaceFlatFile([](const std::string& path) { mkfifo(path.c_str(), 0600); }); },
     [](Faults&) { unlink(onDrive("feed.txt").c_str()); }, "a FIFO", false},
    // A device node of the test's own folder, behind a link.
    {"DeviceAsFlatFile",
     [](Faults&) {
         replaceFlatFile([](const std::string& path) {
             EXPECT_EQ(testsupport::makeNode(testsupport::NodeKind::Device, onDrive("device")), "");
             EXPECT_EQ(symlink("device", path.c_str()), 0);
         });
     },
     [](Faults&) {
         EXPECT_TRUE(testsupport::isNode(testsupport::NodeKind::Device, onDrive("device"))) << "the node stays";
         unlink(onDrive("feed.txt").c_str());
     },
     "Not a regular file", false, true},
    {"LockedDatabase", [](Faults& f) { f.held = std::make_unique<HeldDatabase>(); }, [](Faults& f) { f.held.reset(); },
     "did not finish within 1 s", true},
    {"VanishedDatabase", [](Faults&) { testsupport::removeOnDrive("activity.sqlite"); },
     [](Faults&) { enginetest::useActivities(enginetest::openProblems(290, 1001)); }, "does not exist", true},
};

class RunFaultTable : public ::testing::TestWithParam<Fault>, protected enginetest::LiveRun {
protected:
    void SetUp() override
    {
        enginetest::clearDatabaseSettings();
        enginetest::useActivities(enginetest::openProblems(300, 1001));
        const auto settings = boardfeed::openSettings();
        settings->setValue(QStringLiteral("RequeryEachRefresh"), true);
        settings->setValue(QStringLiteral("QueryTimeoutSeconds"), 1);
        module.SetFixedPaths();
        module.FlatFileName = "C:/feed.txt";
    }
    void TearDown() override { enginetest::clearDatabaseSettings(); }

    // A refresh is due at the next pass.
    void refreshDue()
    {
        if (module.CycleDone)
            run.Beat();
    }
    bool stale() const { return view.health == boardfeed::BoardState::Stale; }
};

TEST_P(RunFaultTable, IsSaidKeepsTheBoardAndTheRunRecovers)
{
    const Fault& fault = GetParam();
    if (fault.makesADevice) {
        const std::string made = testsupport::makeNode(testsupport::NodeKind::Device, onDrive("probe"));
        unlink(onDrive("probe").c_str());
        if (testsupport::isRightsReason(made))
            GTEST_SKIP() << made;
    }
    Faults faults;
    std::string goodBoard, reason;
    enginetest::runThrough(run, {[&] { return !stale() && bytesOf("Wall.pak").size() > 9000; },
                                 [&] {
                                     goodBoard = bytesOf("Wall.pak");
                                     enginetest::useActivities(
                                         enginetest::openProblems(290, 1001)); // what the board would show next
                                     fault.begin(faults);
                                     if (fault.atARefresh)
                                         refreshDue();
                                     return true;
                                 },
                                 // A refresh that connects meanwhile says only that until it ends.
                                 [&] { return stale() && view.status != "Connecting ..."; },
                                 [&] {
                                     reason = view.status;
                                     EXPECT_EQ(bytesOf("Wall.pak"), goodBoard) << "the board keeps its packet file";
                                     fault.end(faults);
                                     return true;
                                 },
                                 // Ask again only while the run fails, and read the files when no
                                 // refresh writes the flat file (one that a Stop ends keeps its rows
                                 // so far).
                                 [&] {
                                     if (stale())
                                         refreshDue();
                                     return module.CycleDone && !stale() && bytesOf("Wall.pak") != goodBoard;
                                 }});

    EXPECT_NE(reason.find(fault.said), std::string::npos) << reason;
    EXPECT_EQ(enginetest::rowsOf("feed.txt").size(), 290u) << "the board shows the database as it is now";
    EXPECT_TRUE(boxes.notices.empty()) << "a run that fails shows no box";
}

INSTANTIATE_TEST_SUITE_P(Faults, RunFaultTable, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
