// The activity query on the embedded SQLite database: filter, order, the time_out form, first and
// next, the end of the rows, empty results, nulls and failures.
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/core/query/ActivityStatement.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityConnection.h"
#include "boardfeed/engine/database/ActivityRows.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"

#include "ConnectedDatabase.h"
#include "EngineTestSupport.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <filesystem>

#include <sqlite3.h>

#include <chrono>
#include <regex>
#include <thread>

namespace {

using boardfeed::ActivityRecord;
using platform::ErrorNumber;
using platform::PlatformError;
using Shown = boardfeed::ActivityShown;

// 13507 seconds, which time_out writes as "3: 45:7"; the single-digit seconds show that no leading
// zero is added.
constexpr long long kAge = 3 * 3600 + 45 * 60 + 7;

// Builds a row that passes the filter on type and status, so a test changes only the field it is
// about. The age is turned into a start time at the moment of the call, so by the time the query
// runs the row may be slightly older than ageSeconds.
ActivityRecord problem(long long number, long long severity, const std::string& client, long long ageSeconds = kAge)
{
    return {number,
            severity,
            client,
            boardfeed::actDtBefore(QDateTime::currentDateTime(), ageSeconds),
            "REF",
            "NETWORK",
            std::string("PROBLEM"),
            std::string("OPENED")};
}

// Without the severity 2 clause, only 500, 300, 200 and 400 are to be shown. Row 450 joins them
// with the clause, while 460, 470 and 480 have severities outside both filters. Row 495 has the
// same severity, type and client as shown rows, so its status alone can keep it out.
std::vector<ActivityRecord> fixtureRows()
{
    ActivityRecord closed = problem(490, 201, "ACME");
    closed.statusId = "CLOSED";
    ActivityRecord pending = problem(495, 101, "ACME"); // neither opened nor closed: not shown either
    pending.statusId = "PENDING";
    ActivityRecord request = problem(491, 201, "ACME");
    request.activityTypeId = "REQUEST";
    return {problem(500, 101, "BETA"),
            problem(300, 107, "ACME"),
            problem(200, 101, "ACME"),
            problem(400, 101, "ACME"),
            problem(450, 102, "ACME"),
            problem(460, 103, "ACME"),
            problem(470, 11, "ACME"),
            problem(480, 1001, "ACME"),
            closed,
            pending,
            request};
}

// The seconds a time_out text stands for, after checking its form "H: M:S" without leading zeros.
long long secondsOf(const std::string& timeOut)
{
    std::smatch parts;
    // The pattern rules out leading zeros but would let 60 to 99 through as minutes or seconds, so
    // the range is checked separately below.
    const std::regex form("(0|[1-9][0-9]*): (0|[1-9][0-9]?):(0|[1-9][0-9]?)");
    if (!std::regex_match(timeOut, parts, form)) {
        ADD_FAILURE() << "time_out \"" << timeOut << "\" is not of the form H: M:S";
        // No real age is negative, so the caller's comparison with the expected age fails as well.
        return -1;
    }
    const long long minutes = std::stoll(parts[2]), seconds = std::stoll(parts[3]);
    EXPECT_LT(minutes, 60);
    EXPECT_LT(seconds, 60);
    return std::stoll(parts[1]) * 3600 + minutes * 60 + seconds;
}

class ActivityQuery : public ::testing::Test {
protected:
    // The database settings and the file outlive the fixture object, so both are reset here;
    // otherwise a later test would start with the settings of this one.
    void TearDown() override
    {
        query.ActivityRs.reset();
        testsupport::removeOnDrive("fixture.sqlite");
        enginetest::clearDatabaseSettings();
    }
    // Only stores the rows and points the settings at them. It has to come before open(), which is
    // what reads the settings and runs the query.
    void useFixture(const std::vector<ActivityRecord>& rows)
    {
        boardfeed::createActivityDatabase("C:/fixture.sqlite", rows);
        enginetest::setDatabaseSettings("", "SQLite;DATABASE=C:/fixture.sqlite");
    }
    // Starts from the first row wherever the query stands, so it can follow any earlier walk. The
    // first number is taken before asking for a next row, so an empty result would give one empty
    // text and not an empty list.
    std::vector<std::string> walkNumbers()
    {
        std::vector<std::string> numbers;
        query.ShowFirstActivity();
        numbers.push_back(query.CurrentActivity().activityNumber);
        while (query.ShowNextActivity() == 1)
            numbers.push_back(query.CurrentActivity().activityNumber);
        return numbers;
    }
    // The settings are read anew on each call, so a test can change them between two opens.
    void open() { query.OpenActivityQuery(severityTwoClause, boardfeed::DatabaseSettings::read()); }
    ErrorNumber openFailure()
    {
        try {
            open();
        } catch (const PlatformError& failure) {
            lastMessage = failure.description();
            return failure.number();
        }
        ADD_FAILURE() << "the open did not fail";
        // Reached only when nothing was thrown. The tests that call this expect DatabaseError, so
        // this value makes their comparison fail too.
        return ErrorNumber::DeviceError;
    }

    // Has to stand above query, which is constructed from it: members are initialized in the order
    // of their declaration.
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query{passwords};
    std::string severityTwoClause;
    std::string lastMessage;
};

TEST_F(ActivityQuery, ShowsTheOpenProblemsByClientSeverityAndNumberDownwards)
{
    useFixture(fixtureRows());
    open();
    EXPECT_EQ(query.ActivitySql, boardfeed::activityStatement(boardfeed::SqlDialect::Sqlite, ""));
    // The open already stands on the first row, without a call of ShowFirstActivity. Its stored
    // severity 101 is shown as "1".
    EXPECT_EQ(query.CurrentActivity().activityNumber, "400");
    EXPECT_EQ(query.CurrentActivity().severity, "1");
    // ACME sorts before BETA; within ACME severity 1 comes before 7, and within severity 1 the
    // higher number 400 comes before 200.
    EXPECT_EQ(walkNumbers(), (std::vector<std::string>{"400", "200", "300", "500"}));
}

TEST_F(ActivityQuery, SeverityTwoJoinsTheFilterWhenTicked)
{
    useFixture(fixtureRows());
    severityTwoClause = boardfeed::kSeverityTwoClause;
    open();
    EXPECT_EQ(query.ActivitySql, boardfeed::activityStatement(boardfeed::SqlDialect::Sqlite, "'2',"));
    // Row 450, stored with severity 102, falls between the rows of severity 1 and the one of
    // severity 7 of the same client.
    EXPECT_EQ(walkNumbers(), (std::vector<std::string>{"400", "200", "450", "300", "500"}));
}

TEST_F(ActivityQuery, TimeOutIsTheAgeAsHoursMinutesAndSeconds)
{
    // Clients A, B and C fix the order of the rows, so that they line up with the ages below. The
    // hundred hours show that hours go on past 24 and don't turn into days.
    useFixture({problem(1, 101, "A", kAge), problem(2, 101, "B", 5 * 60 + 3), problem(3, 101, "C", 100 * 3600)});
    open();
    // The clock may move on between storing the rows and the query.
    const long long ages[] = {kAge, 5 * 60 + 3, 100 * 3600};
    for (long long age : ages) {
        const long long shown = secondsOf(query.CurrentActivity().duration);
        // The shown age can only grow while the test runs, so it may exceed the stored one by up
        // to five seconds but must not fall below it.
        EXPECT_GE(shown, age);
        EXPECT_LE(shown, age + 5);
        query.ShowNextActivity();
    }
    // The loop moved on once after each of the three rows, so the last move must have reached the
    // end.
    EXPECT_TRUE(query.ActivityRs->eof());
}

TEST_F(ActivityQuery, TheEndOfTheRowsStaysTheEndAndTheWalkCanStartAgain)
{
    useFixture({problem(7, 107, "ONLY")});
    open();
    query.ShowFirstActivity();
    EXPECT_EQ(query.CurrentActivity().activityNumber, "7");
    EXPECT_EQ(query.ShowNextActivity(), 0);
    // Asking again at the end must neither throw nor wrap around to the first row.
    EXPECT_EQ(query.ShowNextActivity(), 0);
    EXPECT_TRUE(query.ActivityRs->eof());
    EXPECT_FALSE(query.HasCurrentRow());

    query.ShowFirstActivity();
    // The duration depends on the clock, so it is compared with itself; only the number and the
    // severity are really checked here.
    EXPECT_EQ(query.CurrentActivity(), (Shown{"7", "7", query.CurrentActivity().duration}));
    EXPECT_FALSE(query.ActivityRs->eof());
}

TEST_F(ActivityQuery, AnEmptyResultShowsEmptyLabels)
{
    // The table does hold a row, but the filter excludes it, so the result is empty without the
    // table being so.
    ActivityRecord closed = problem(1, 101, "A");
    closed.statusId = "CLOSED";
    useFixture({closed});
    open();
    EXPECT_EQ(query.CurrentActivity(), (Shown{"", "", ""}));
    EXPECT_EQ(query.ShowNextActivity(), 0);
    query.ShowFirstActivity();
    EXPECT_EQ(query.CurrentActivity(), (Shown{"", "", ""}));
    EXPECT_TRUE(query.ActivityRs->eof());
}

TEST_F(ActivityQuery, NullValuesShowAsEmptyText)
{
    // Severity, type and status stay set, so the row still passes the filter. The number 0 is only
    // a filler that the reset below removes.
    ActivityRecord nulls = problem(0, 107, "A");
    nulls.activityNum.reset();
    nulls.actDt.reset();
    nulls.clientId.reset();
    useFixture({nulls});
    open();
    EXPECT_EQ(query.CurrentActivity(), (Shown{"", "7", ""}));
    // The rows keep null apart from text; it is CurrentActivity that turns null into an empty
    // label.
    EXPECT_EQ(query.ActivityRs->value(boardfeed::ActivityNumColumn), std::nullopt);
    EXPECT_EQ(query.ActivityRs->value(boardfeed::SeverityColumn), std::optional<std::string>("7"));
    EXPECT_EQ(query.ActivityRs->value(boardfeed::TimeOutColumn), std::nullopt);
}

TEST_F(ActivityQuery, ColumnsAreFoundByNameOnceAndOneThatTheStatementLacksFailsTheOpen)
{
    useFixture({problem(42, 101, "A")});
    open();
    EXPECT_EQ(query.ActivityRs->value(boardfeed::ActivityNumColumn), std::optional<std::string>("42"));
    EXPECT_EQ(query.ActivityRs->value(boardfeed::SeverityColumn), std::optional<std::string>("1"));
    EXPECT_THROW(query.ActivityRs->value(3), PlatformError); // only the three columns are read

    // Letter case aside.
    const auto connection = enginetest::connected(boardfeed::DatabaseSettings::read(), {});
    // The value index refers to the list of requested names, not to the columns of the statement:
    // CLIENT_ID is the first name asked for and so has index 0.
    EXPECT_EQ(connection->openRows("SELECT client_id FROM activity", {"CLIENT_ID"})->value(0),
              std::optional<std::string>("A"));
    try {
        // The statement itself is valid; the open must fail because time_out is requested but not
        // selected, and the message must name that column.
        connection->openRows("SELECT activity_num FROM activity", {"activity_num", "time_out"});
        ADD_FAILURE() << "a column that the statement lacks was read";
    } catch (const PlatformError& failure) {
        EXPECT_EQ(failure.number(), ErrorNumber::DatabaseError);
        EXPECT_NE(failure.description().find("time_out"), std::string::npos) << failure.description();
    }
}

TEST_F(ActivityQuery, ValuesComeBackAsTheDatabaseHoldsThemByteForByte)
{
    useFixture({problem(1, 101, "A")});
    const auto rows = enginetest::connected({"", "SQLite;DATABASE=C:/fixture.sqlite"}, boardfeed::Password(""))
                          ->openRows("SELECT 42 AS whole, -7 AS negative, 1.5 AS fraction, "
                                     "CAST(X'E974E900FF' AS TEXT) AS bytes, '' AS empty",
                                     {"whole", "negative", "fraction", "bytes", "empty"});
    // The length 5 is needed because the text holds a zero byte, at which a plain literal would
    // end. The last value is an empty text, which must come back as such and not as null.
    const std::vector<std::string> expected{"42", "-7", "1.5", std::string("\xE9t\xE9\x00\xFF", 5), ""};
    for (std::size_t column = 0; column < expected.size(); ++column)
        EXPECT_EQ(rows->value(column), std::optional<std::string>(expected[column])) << "column " << column;
}

TEST_F(ActivityQuery, AFailureAfterTheFirstRowsFailsTheWholeRead)
{
    useFixture({problem(1, 101, "A"), problem(2, 101, "A")});
    const auto connection = enginetest::connected({"", "SQLite;DATABASE=C:/fixture.sqlite"}, boardfeed::Password(""));
    // abs() of the smallest 64-bit integer overflows in SQLite, as its positive value doesn't fit.
    // It is written as a subtraction because 9223372036854775808 alone would be read as a
    // floating-point number. The sort order puts the good row 1 first, so the error comes only
    // once reading has begun.
    try {
        // The second row's value overflows while the rows are read, after the statement ran.
        connection->openRows("SELECT activity_num, CASE WHEN activity_num = 2 THEN abs(-9223372036854775807 - 1) "
                             "ELSE 0 END AS n FROM activity ORDER BY activity_num",
                             {"activity_num", "n"});
        ADD_FAILURE() << "the rows were read";
    } catch (const PlatformError& failure) {
        EXPECT_EQ(failure.number(), ErrorNumber::DatabaseError);
        // rfind with position 0 looks only at the start of the text, so this checks that the
        // message begins with these words.
        EXPECT_EQ(failure.description().rfind("Reading the activity rows failed: ", 0), 0u) << failure.description();
        EXPECT_NE(failure.description().find("overflow"), std::string::npos) << failure.description();
    }
}

TEST_F(ActivityQuery, ADatabaseThatAnotherProgramHoldsForAMomentIsWaitedFor)
{
    useFixture({problem(42, 101, "A")});
    // A second connection takes the exclusive lock and gives it up after 300 milliseconds from
    // another thread, while open() is already trying to read on this one.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(enginetest::onDrive("fixture.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    // An exception must not leave the test here: destroying a thread that hasn't been joined would
    // end the whole program. The join also has to come before the close, since the thread still
    // uses that connection.
    EXPECT_NO_THROW(open());
    release.join();
    sqlite3_close(other);
    EXPECT_EQ(query.CurrentActivity().activityNumber, "42");
}

TEST_F(ActivityQuery, APasswordRepeatedInAnErrorWhileReadingRowsIsTakenOut)
{
    useFixture({problem(1, 101, "A")});
    const auto connection =
        enginetest::connected({"", "SQLite;DATABASE=C:/fixture.sqlite"}, boardfeed::Password("Sesame42"));
    try {
        // The database repeats the unknown column, which is the password, in its answer.
        connection->openRows("SELECT Sesame42 FROM activity", {"Sesame42"});
        ADD_FAILURE() << "the statement ran";
    } catch (const PlatformError& failure) {
        EXPECT_EQ(failure.description().find("Sesame42"), std::string::npos) << failure.description();
        // The mask must be there too: the password is replaced in place, and the database's
        // message still reaches the reader.
        EXPECT_NE(failure.description().find("********"), std::string::npos) << failure.description();
    }
}

TEST_F(ActivityQuery, AMissingDatabaseFileFailsAndLeavesNoRowsOfAnEarlierOpen)
{
    useFixture({problem(1, 101, "A")});
    // This open succeeds, so there are rows that the failing open has to clear away.
    open();
    enginetest::setDatabaseSettings("", "SQLite;DATABASE=C:/missing.sqlite");
    EXPECT_EQ(openFailure(), ErrorNumber::DatabaseError);
    EXPECT_NE(lastMessage.find("C:/missing.sqlite"), std::string::npos) << lastMessage;
    // By default SQLite creates a missing file when opening it, which would turn a mistyped path
    // into an empty database; the open must leave no such file behind.
    EXPECT_FALSE(testsupport::fileExists(enginetest::onDrive("missing.sqlite")));
    EXPECT_FALSE(query.ActivityRs);
    // Without any rows object, the step to the next row reports the end and doesn't fail.
    EXPECT_EQ(query.ShowNextActivity(), 0);
}

TEST_F(ActivityQuery, AFileThatIsNoDatabaseFailsInSqlitesOwnWords)
{
    // Plain text lacks the header that a SQLite file begins with.
    testsupport::putBytes("fixture.sqlite", " 1; 123456;3: 45:7\r\n");
    enginetest::setDatabaseSettings("", "SQLite;DATABASE=C:/fixture.sqlite");
    EXPECT_EQ(openFailure(), ErrorNumber::DatabaseError);
    EXPECT_NE(lastMessage.find("not a database"), std::string::npos) << lastMessage;
    EXPECT_FALSE(query.ActivityRs);
}

TEST_F(ActivityQuery, AnEmptyFileAndAFolderInTheDatabasesPlaceAreSaidAsSuch)
{
    enginetest::setDatabaseSettings("", "SQLite;DATABASE=C:/fixture.sqlite");
    // SQLite accepts a file of zero bytes as a database without tables, so this case needs a
    // message of its own.
    testsupport::putBytes("fixture.sqlite", "");
    EXPECT_EQ(openFailure(), ErrorNumber::DatabaseError);
    EXPECT_NE(lastMessage.find("C:/fixture.sqlite is an empty file"), std::string::npos) << lastMessage;

    testsupport::removeOnDrive("fixture.sqlite");
    std::filesystem::create_directory(enginetest::onDrive("fixture.sqlite"));
    EXPECT_EQ(openFailure(), ErrorNumber::DatabaseError);
    EXPECT_NE(lastMessage.find("C:/fixture.sqlite is a folder"), std::string::npos) << lastMessage;
    // Removed here because the test itself put a folder in the place where other tests create
    // their database file.
    std::filesystem::remove(enginetest::onDrive("fixture.sqlite"));
}

TEST_F(ActivityQuery, AConnectStringOfAnUnknownEngineFailsWithoutShowingIt)
{
    enginetest::setDatabaseSettings("Activity", "Ledger;DATABASE=ops;PWD=hidden");
    EXPECT_EQ(openFailure(), ErrorNumber::DatabaseError);
    EXPECT_EQ(lastMessage.find("hidden"), std::string::npos) << lastMessage;
}

TEST_F(ActivityQuery, APasswordThatAMessageWouldRepeatIsTakenOut)
{
    // The password is also part of the file name, so a message that names the file would give it
    // away. Only that part is masked, and the rest of the path stays readable.
    enginetest::setDatabaseSettings("", "SQLite;DATABASE=C:/Sesame42.sqlite;PWD=Sesame42");
    EXPECT_EQ(openFailure(), ErrorNumber::DatabaseError);
    EXPECT_EQ(lastMessage.find("Sesame42"), std::string::npos) << lastMessage;
    EXPECT_NE(lastMessage.find("C:/********.sqlite"), std::string::npos) << lastMessage;
}

TEST_F(ActivityQuery, WithoutSettingsTheEmbeddedDatabaseOnDriveCIsUsed)
{
    // No settings are written here, so the values read are the defaults.
    const auto settings = boardfeed::DatabaseSettings::read();
    EXPECT_EQ(settings.ConnectString, "SQLite;DATABASE=C:/activity.sqlite");
    EXPECT_EQ(settings.DataSourceName, "");

    boardfeed::createActivityDatabase(boardfeed::kDefaultActivityDatabase, {problem(9, 101, "A")});
    open();
    EXPECT_EQ(query.CurrentActivity().activityNumber, "9");
    // This test uses the default file and not fixture.sqlite, so the fixture's own cleanup doesn't
    // cover it.
    testsupport::removeOnDrive("activity.sqlite");
}

TEST_F(ActivityQuery, ADataSourceNameAloneOpensThatOdbcSource)
{
    // With only a data source name set, the connect string becomes the bare engine "ODBC;". Only
    // the settings are checked; no connection is opened.
    enginetest::setDatabaseSettings("Activity", "");
    EXPECT_EQ(boardfeed::DatabaseSettings::read().ConnectString, "ODBC;");
    EXPECT_EQ(boardfeed::DatabaseSettings::read().DataSourceName, "Activity");
}

} // namespace
