// The sample data that `make run` starts Boardfeed on.
#include "boardfeed/sampledata/SampleData.h"
#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class SampleData : public ::testing::Test {
protected:
    void TearDown() override
    {
        testsupport::removeOnDrive("activity.sqlite");
        testsupport::removeOnDrive("Wall.ini");
    }
    // Opens the query with the settings in force and lists the severity of each row. The open
    // already stands on the first row, so the loop reads before it steps on. An empty result would
    // give one empty text. The query is local, so its rows are gone before TearDown deletes the
    // database.
    static std::vector<std::string> severitiesShown(const std::string& severityTwoClause)
    {
        boardfeed::StoredPasswords passwords;
        boardfeed::ActivityQuery query(passwords);
        query.OpenActivityQuery(severityTwoClause, boardfeed::DatabaseSettings::read());
        std::vector<std::string> severities;
        do
            severities.push_back(query.CurrentActivity().severity);
        while (query.ShowNextActivity() == 1);
        return severities;
    }
};

TEST_F(SampleData, CreatesADatabaseAndARosterOfThreeStreamsOnDriveC)
{
    // The result has one entry for each of the two files created, the database and the roster; the
    // test below gets none when both exist.
    EXPECT_EQ(boardfeed::createSampleData().size(), 2u);

    boardfeed::Module1 module;
    module.LoadStreamTable();
    // This has to stop the test on failure, because the loop below reads the entries 1 to 3,
    // counted from one.
    ASSERT_EQ(module.StreamCount, 3);
    for (int16_t n = 1; n <= 3; ++n)
        EXPECT_EQ(module.StreamFile.at(n).substr(0, 3), "C:/");

    const auto withoutTwo = severitiesShown("");
    const auto withTwo = severitiesShown("'2',");
    EXPECT_GE(withoutTwo.size(), 20u);
    EXPECT_GT(withTwo.size(), withoutTwo.size());
    // Severities 1 and 7 are what the statement shows by itself; the clause must add 2 and nothing
    // else.
    EXPECT_EQ(std::set<std::string>(withoutTwo.begin(), withoutTwo.end()), (std::set<std::string>{"1", "7"}));
    EXPECT_EQ(std::set<std::string>(withTwo.begin(), withTwo.end()), (std::set<std::string>{"1", "2", "7"}));
    EXPECT_LT(withTwo.size(), boardfeed::sampleActivities(QDateTime::currentDateTime()).size())
        << "some rows are left out by the filter";
}

TEST_F(SampleData, LeavesFilesThatExistAlone)
{
    // Neither content is what the sample would write, and the second is not even a database. The
    // files are thus kept because they exist, whatever is in them.
    enginetest::putBytes("Wall.ini", "C:/mine.txt\r\r\n");
    enginetest::putBytes("activity.sqlite", "not touched");
    EXPECT_TRUE(boardfeed::createSampleData().empty());
    EXPECT_EQ(enginetest::bytesOf("Wall.ini"), "C:/mine.txt\r\r\n");
    EXPECT_EQ(enginetest::bytesOf("activity.sqlite"), "not touched");
}

} // namespace
