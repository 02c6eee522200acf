// The activity query on the embedded SQLite database: filter, order, the time_out form, first and
// next, the end of the rows, empty results, nulls and failures.
#include "boardfeed/ActivityDatabase.h"
#include "boardfeed/ActivityStatement.h"
#include "boardfeed/DatabaseSettings.h"
#include "boardfeed/Module1.h"

#include "EngineTestSupport.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <regex>

namespace {

using boardfeed::ActivityRecord;
using enginetest::RecordingDisplay;
using platform::ErrorNumber;
using platform::PlatformError;
using Shown = RecordingDisplay::Shown;

// 3 hours, 45 minutes and 7 seconds, 13507 seconds in all. The single-digit seconds show whether a
// leading zero slips into the text.
constexpr long long kAge = 3 * 3600 + 45 * 60 + 7;

// Builds an opened problem, which tests then alter field by field. The severities 101 and 107 are
// shown as "1" and "7". The time is stored as an age before now, so that the shown duration can be
// compared with ageSeconds.
ActivityRecord problem(long long number, long long severity, const std::string& client, long long ageSeconds = kAge)
{
    return {number, severity, client, boardfeed::actDtBefore(QDateTime::currentDateTime(), ageSeconds),
            "REF", "NETWORK", std::string("PROBLEM"), std::string("OPENED")};
}

// The rows stand out of order so that the sorting shows. 200, 300, 400 and 500 pass the plain
// filter, and 450 joins them with the severity two clause. 460, 470 and 480 have severities that
// stay out in both cases, 490 is closed and 491 is a request.
std::vector<ActivityRecord> fixtureRows()
{
    ActivityRecord closed = problem(490, 201, "ACME");
    closed.statusId = "CLOSED";
    ActivityRecord request = problem(491, 201, "ACME");
    request.activityTypeId = "REQUEST";
    return {problem(500, 101, "BETA"), problem(300, 107, "ACME"), problem(200, 101, "ACME"),
            problem(400, 101, "ACME"), problem(450, 102, "ACME"), problem(460, 103, "ACME"),
            problem(470, 11, "ACME"),  problem(480, 1001, "ACME"), closed, request};
}

// The seconds a time_out text stands for, after checking its form "H: M:S" without leading zeros.
long long secondsOf(const std::string& timeOut)
{
    std::smatch parts;
    // "3: 45:7" matches and "3: 45:07" does not. Hours may have more than two digits. The pattern
    // would let minutes and seconds of 60 to 99 pass, which is why both are checked again below.
    const std::regex form("(0|[1-9][0-9]*): (0|[1-9][0-9]?):(0|[1-9][0-9]?)");
    if (!std::regex_match(timeOut, parts, form)) {
        ADD_FAILURE() << "time_out \"" << timeOut << "\" is not of the form H: M:S";
        // Less than any age the tests use, so the caller's lower bound fails as well.
        return -1;
    }
    const long long minutes = std::stoll(parts[2]), seconds = std::stoll(parts[3]);
    EXPECT_LT(minutes, 60);
    EXPECT_LT(seconds, 60);
    return std::stoll(parts[1]) * 3600 + minutes * 60 + seconds;
}

// GoogleTest makes a new fixture object for each test, so the module and the recording display
// start fresh. The database file and the settings live outside that object and would reach the
// next test if TearDown did not remove them.
class ActivityQuery : public ::testing::Test {
protected:
    void SetUp() override { module.Display = &display; }
    void TearDown() override
    {
        // The rows go before their database, and both before the file, so that no connection still
        // has it open when it is deleted.
        module.ActivityRs.reset();
        module.ActivityDb.reset();
        enginetest::removeFile("fixture.sqlite");
        enginetest::clearDatabaseSettings();
    }
    void useFixture(const std::vector<ActivityRecord>& rows)
    {
        boardfeed::createActivityDatabase("C:/fixture.sqlite", rows);
        enginetest::setDatabaseSettings("", "SQLite;DATABASE=C:/fixture.sqlite");
    }
    // Starts again at the first row, wherever the query stands, and collects the number shown at
    // each step. ShowNextActivity returns 1 only when it has shown a row, so the last number is
    // not taken twice. An empty result would give one empty text, not an empty list.
    std::vector<std::string> walkNumbers()
    {
        std::vector<std::string> numbers;
        module.ShowFirstActivity();
        numbers.push_back(display.last().activityNumber);
        while (module.ShowNextActivity() == 1)
            numbers.push_back(display.last().activityNumber);
        return numbers;
    }
    // Returns the error number of a failed open and keeps its text in lastMessage. An open that
    // succeeds is reported and returns DeviceError, a number no caller expects, so the caller's
    // comparison fails too.
    ErrorNumber openFailure()
    {
        try {
            module.OpenActivityQuery();
        } catch (const PlatformError& failure) {
            lastMessage = failure.description();
            return failure.number();
        }
        ADD_FAILURE() << "the open did not fail";
        return ErrorNumber::DeviceError;
    }

    boardfeed::Module1 module;
    RecordingDisplay display;
    std::string lastMessage;
};

TEST_F(ActivityQuery, ShowsTheOpenProblemsByClientSeverityAndNumberDownwards)
{
    useFixture(fixtureRows());
    module.OpenActivityQuery();
    EXPECT_EQ(module.ActivitySql, boardfeed::activityStatement(""));
    // The open itself shows the first row, once. ASSERT ends the test if it did not, because the
    // next checks read that entry.
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.last().activityNumber, "400");
    EXPECT_EQ(display.last().severity, "1");
    // ACME comes before BETA, so 500 is last in spite of its severity 101. Within ACME 101 comes
    // before 107, and of the two rows with 101 the higher number, 400, leads.
    EXPECT_EQ(walkNumbers(), (std::vector<std::string>{"400", "200", "300", "500"}));
}

TEST_F(ActivityQuery, SeverityTwoJoinsTheFilterWhenTicked)
{
    useFixture(fixtureRows());
    // Set before the open, because the open puts the clause into the statement.
    module.SeverityTwoClause = boardfeed::kSeverityTwoClause;
    module.OpenActivityQuery();
    EXPECT_EQ(module.ActivitySql, boardfeed::activityStatement("'2',"));
    // 450 has severity 102 and so falls between ACME's 101 and 107 rows; 460 with 103 still stays
    // out.
    EXPECT_EQ(walkNumbers(), (std::vector<std::string>{"400", "200", "450", "300", "500"}));
}

TEST_F(ActivityQuery, TimeOutIsTheAgeAsHoursMinutesAndSeconds)
{
    // Clients A, B and C make the rows come back in the order of the ages array. The 303 seconds
    // of B give zero hours, "0: 5:3", and C's 100 hours show that the count does not start again
    // after a day.
    useFixture({problem(1, 101, "A", kAge), problem(2, 101, "B", 5 * 60 + 3), problem(3, 101, "C", 100 * 3600)});
    module.OpenActivityQuery();
    // The clock may move on between storing the rows and the query.
    const long long ages[] = {kAge, 5 * 60 + 3, 100 * 3600};
    for (long long age : ages) {
        const long long shown = secondsOf(display.last().duration);
        EXPECT_GE(shown, age);
        // Five seconds of leeway: an age of 303 may be shown as anything from 303 to 308.
        EXPECT_LE(shown, age + 5);
        module.ShowNextActivity();
    }
    // The open showed the first row and the loop steps three times, so the third step runs past
    // the last row.
    EXPECT_TRUE(module.ActivityRs->eof());
}

TEST_F(ActivityQuery, TheLastRowStaysShownPastTheEndAndTheWalkCanStartAgain)
{
    useFixture({problem(7, 107, "ONLY")});
    module.OpenActivityQuery();
    module.ShowFirstActivity();
    EXPECT_EQ(display.last().activityNumber, "7");
    const auto shownBefore = display.shown.size();
    EXPECT_EQ(module.ShowNextActivity(), 0);
    // A second step past the end checks that the query stays there and still shows nothing new.
    EXPECT_EQ(module.ShowNextActivity(), 0);
    EXPECT_EQ(display.shown.size(), shownBefore);
    EXPECT_TRUE(module.ActivityRs->eof());

    module.ShowFirstActivity();
    // The duration is taken from the display itself, since it may have grown by a second since the
    // first showing.
    EXPECT_EQ(display.last(), (Shown{"7", "7", display.last().duration}));
    EXPECT_FALSE(module.ActivityRs->eof());
}

TEST_F(ActivityQuery, AnEmptyResultShowsEmptyLabels)
{
    // The only row is closed, so the table exists and holds data but the filter leaves nothing.
    ActivityRecord closed = problem(1, 101, "A");
    closed.statusId = "CLOSED";
    useFixture({closed});
    module.OpenActivityQuery();
    // Empty texts are sent to the display, so labels from an earlier row would not stay.
    EXPECT_EQ(display.last(), (Shown{"", "", ""}));
    EXPECT_EQ(module.ShowNextActivity(), 0);
    module.ShowFirstActivity();
    EXPECT_EQ(display.last(), (Shown{"", "", ""}));
    EXPECT_TRUE(module.ActivityRs->eof());
}

TEST_F(ActivityQuery, NullValuesShowAsEmptyText)
{
    ActivityRecord nulls = problem(0, 107, "A");
    nulls.activityNum.reset();
    nulls.actDt.reset();
    nulls.clientId.reset();
    useFixture({nulls});
    module.OpenActivityQuery();
    // The "7" proves that the row was found, so the empty texts beside it come from nulls; an
    // empty result would leave the severity empty too.
    EXPECT_EQ(display.last(), (Shown{"", "7", ""}));
    EXPECT_EQ(module.ActivityRs->field("client_id"), std::nullopt);
    // The column also answers to "severity" in the test of field names, so upper and lower case
    // make no difference.
    EXPECT_EQ(module.ActivityRs->field("Severity"), std::optional<std::string>("7"));
}

TEST_F(ActivityQuery, FieldsAreNamedAsInTheStatementAndUnknownOnesFail)
{
    useFixture({problem(42, 101, "A")});
    module.Display = nullptr; // without a display, showing does nothing
    module.OpenActivityQuery();
    EXPECT_EQ(module.ActivityRs->field("activity_num"), std::optional<std::string>("42"));
    EXPECT_EQ(module.ActivityRs->field("severity"), std::optional<std::string>("1"));
    try {
        module.ActivityRs->field("no_such_column");
        ADD_FAILURE() << "an unknown column gave a value";
    } catch (const PlatformError& failure) {
        EXPECT_EQ(failure.number(), ErrorNumber::DatabaseError);
    }
}

TEST_F(ActivityQuery, AMissingDatabaseFileFailsAndLeavesNoRowsOfAnEarlierOpen)
{
    useFixture({problem(1, 101, "A")});
    // This open has to succeed, so that there are rows which the failing one must drop.
    module.OpenActivityQuery();
    enginetest::setDatabaseSettings("", "SQLite;DATABASE=C:/missing.sqlite");
    EXPECT_EQ(openFailure(), ErrorNumber::DatabaseError);
    EXPECT_NE(lastMessage.find("C:/missing.sqlite"), std::string::npos) << lastMessage;
    // SQLite's default way of opening creates a missing file, so this checks that the failed open
    // left none behind.
    EXPECT_FALSE(testsupport::fileExists(enginetest::onDrive("missing.sqlite")));
    EXPECT_FALSE(module.ActivityRs);
    // Without a record set the step returns 0, just as it does at the end of the rows.
    EXPECT_EQ(module.ShowNextActivity(), 0);
}

TEST_F(ActivityQuery, AConnectStringOfAnUnknownEngineFailsWithoutShowingIt)
{
    // The engine name is the unknown part; the password is there only to see whether the message
    // repeats the connect string.
    enginetest::setDatabaseSettings("Activity", "Ledger;DATABASE=ops;PWD=hidden");
    EXPECT_EQ(openFailure(), ErrorNumber::DatabaseError);
    EXPECT_EQ(lastMessage.find("hidden"), std::string::npos) << lastMessage;
}

TEST_F(ActivityQuery, APasswordThatAMessageWouldRepeatIsTakenOut)
{
    // The password is also part of the file name, so a message that names the file would give it
    // away.
    enginetest::setDatabaseSettings("", "SQLite;DATABASE=C:/Sesame42.sqlite;PWD=Sesame42");
    EXPECT_EQ(openFailure(), ErrorNumber::DatabaseError);
    EXPECT_EQ(lastMessage.find("Sesame42"), std::string::npos) << lastMessage;
    // Only the matching part is masked; the rest of the path stays readable.
    EXPECT_NE(lastMessage.find("C:/********.sqlite"), std::string::npos) << lastMessage;
}

TEST_F(ActivityQuery, WithoutSettingsTheEmbeddedDatabaseOnDriveCIsUsed)
{
    // Depends on no settings being left by an earlier test, which TearDown takes care of.
    const auto settings = boardfeed::DatabaseSettings::read();
    EXPECT_EQ(settings.ConnectString, "SQLite;DATABASE=C:/activity.sqlite");
    EXPECT_EQ(settings.DataSourceName, "");

    boardfeed::createActivityDatabase(boardfeed::kDefaultActivityDatabase, {problem(9, 101, "A")});
    module.OpenActivityQuery();
    EXPECT_EQ(display.last().activityNumber, "9");
    // TearDown deletes only fixture.sqlite, so this test removes the default file itself.
    enginetest::removeFile("activity.sqlite");
}

TEST_F(ActivityQuery, ADataSourceNameAloneOpensThatOdbcSource)
{
    // Only the settings are read back and nothing is opened, so the test needs no ODBC source of
    // that name.
    enginetest::setDatabaseSettings("Activity", "");
    EXPECT_EQ(boardfeed::DatabaseSettings::read().ConnectString, "ODBC;");
    EXPECT_EQ(boardfeed::DatabaseSettings::read().DataSourceName, "Activity");
}

} // namespace
