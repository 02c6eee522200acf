// When a pass converts: after a change of either file, of either path, after the run's own
// refresh, and while a change is too fresh for a second one to show in the file's identity.
#include "boardfeed/core/flatfile/ConversionGate.h"

#include "FileHelpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using boardfeed::ConversionGate;
using boardfeed::FileIdentity;
using testsupport::onDrive;
using testsupport::putBytes;

class ConversionGateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        putBytes("gate-flat.txt", "flat\r\n");
        putBytes("gate.pak", "packet\r\n");
        waitUntilSettled();
        convert();
    }
    void convert()
    {
        gate.BeforeConversion(flat);
        gate.AfterConversion(packet);
    }
    static void waitUntilSettled() { std::this_thread::sleep_for(std::chrono::milliseconds(80)); }
    bool needed() const { return gate.NeedsConversion(flat, packet); }

    const std::string flat = onDrive("gate-flat.txt");
    const std::string packet = onDrive("gate.pak");
    ConversionGate gate;
};

TEST_F(ConversionGateTest, NothingChangedNeedsNoConversion)
{
    EXPECT_FALSE(needed());
    EXPECT_FALSE(needed());
}

TEST_F(ConversionGateTest, TheRunsOwnRefreshForcesOne)
{
    gate.Force();
    EXPECT_TRUE(needed());
    convert();
    EXPECT_FALSE(needed());
}

TEST_F(ConversionGateTest, AnotherPathNeedsOne)
{
    putBytes("gate-other.txt", "flat\r\n");
    EXPECT_TRUE(gate.NeedsConversion(onDrive("gate-other.txt"), packet));
    EXPECT_TRUE(gate.NeedsConversion(flat, onDrive("gate-other.pak")));
}

TEST_F(ConversionGateTest, AChangeOfEitherFileNeedsOne)
{
    putBytes("gate.pak", "");
    EXPECT_TRUE(needed()) << "packet file emptied";
    waitUntilSettled();
    convert();
    testsupport::removeOnDrive("gate-flat.txt");
    EXPECT_TRUE(needed()) << "flat file deleted";
    convert();
    EXPECT_FALSE(needed()) << "a missing flat file stays missing";
}

TEST_F(ConversionGateTest, AFlatFileChangedJustNowIsConvertedOnceMoreWhenTheChangeHasSettled)
{
    const auto changed = std::chrono::steady_clock::now();
    putBytes("gate-flat.txt", "flat\r\n"); // same size: only its time tells
    EXPECT_TRUE(needed());
    convert();
    // A second change in the same tick of the clock would not show: the files are looked at
    // again, and converted once the change is old enough that the next stamp settles (50 ms).
    EXPECT_TRUE(gate.MustLookAgain());
    if (std::chrono::steady_clock::now() - changed < std::chrono::milliseconds(40)) {
        EXPECT_FALSE(needed()) << "a conversion now would be as unsure as the last";
    }
    waitUntilSettled();
    EXPECT_TRUE(needed());
    convert();
    EXPECT_FALSE(gate.MustLookAgain());
    EXPECT_FALSE(needed());
}

TEST_F(ConversionGateTest, AFlatFileStampedAheadOfTheClockCountsAsSettledAndItsNextChangeShows)
{
    // A copy that kept the times of a machine whose clock runs an hour ahead.
    std::filesystem::last_write_time(flat, std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    EXPECT_TRUE(needed());
    convert();
    EXPECT_FALSE(gate.MustLookAgain()) << "the run sleeps instead of waiting an hour for the time to pass";
    EXPECT_FALSE(needed());
    putBytes("gate-flat.txt", "flat\r\n"); // the same size, stamped now
    EXPECT_TRUE(needed());
}

TEST(FileIdentity, TellsFilesApartAndAMissingOne)
{
    putBytes("identity-a.txt", "a");
    putBytes("identity-b.txt", "a");
    const FileIdentity a = FileIdentity::of(onDrive("identity-a.txt"));
    EXPECT_TRUE(a.exists);
    EXPECT_EQ(a.size, 1u);
    EXPECT_NE(a, FileIdentity::of(onDrive("identity-b.txt"))) << "another inode";
    EXPECT_EQ(a, FileIdentity::of(onDrive("identity-a.txt")));
    EXPECT_FALSE(FileIdentity::of(onDrive("no such file")).exists);
}

} // namespace
