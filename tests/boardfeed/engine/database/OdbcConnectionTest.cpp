// The database layer over ODBC, through the driver manager and the SQLite ODBC driver.
#include "boardfeed/engine/database/OdbcConnection.h"
#include "boardfeed/core/query/ActivityStatement.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityConnection.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/database/ActivityRows.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"

#include "CaseNames.h"
#include "ConnectedDatabase.h"
#include "EngineTestSupport.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using boardfeed::ActivityConnection;
using boardfeed::ActivityRecord;
using platform::ErrorNumber;
using platform::PlatformError;

// Gives the same recognizable password whatever the settings are, so a test can search an error
// message for it.
struct FixedPassword : boardfeed::PasswordSource {
    boardfeed::Password passwordFor(const boardfeed::DatabaseSettings&, const boardfeed::ConnectString&) const override
    {
        return boardfeed::Password("S3cret-pass");
    }
};

class OdbcDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three rows are stored in the order 3, 1, 2, so that reading them as 1, 2, 3 proves
        // the sorting and not the order of storage. They share severity, type and status; row 1
        // differs by having no client.
        const std::string actDt = boardfeed::actDtBefore(QDateTime::currentDateTime(), 60);
        ActivityRecord second{2, 101, std::string("B"), actDt, {}, {}, std::string("PROBLEM"), std::string("OPENED")};
        ActivityRecord first = second;
        first.activityNum = 1;
        first.clientId.reset();
        ActivityRecord third = second;
        third.activityNum = 3;
        boardfeed::createActivityDatabase("C:/odbc.sqlite", {third, first, second});
    }
    void TearDown() override
    {
        testsupport::removeOnDrive("odbc.sqlite");
        enginetest::clearDatabaseSettings();
    }
    // The driver opens the file itself, so it is given the path from onDrive and not the C:/ form
    // that the program's own settings use.
    static std::string connectString() { return "ODBC;DRIVER=SQLite3;DATABASE=" + enginetest::onDrive("odbc.sqlite"); }
};

TEST_F(OdbcDatabase, APlainSelectIsWalkedToItsEndAndBackToItsFirstRow)
{
    auto connection = enginetest::connected({"", connectString()}, boardfeed::Password(""));
    EXPECT_EQ(connection->dbmsName(), "SQLite") << "as the driver names its server";
    auto rows = connection->openRows("SELECT activity_num, client_id FROM activity ORDER BY activity_num",
                                     {"activity_num", "client_id"});

    std::vector<std::string> numbers;
    // A null number would show up in the list as "null" and fail the comparison, where an empty
    // optional could not be added to it.
    for (; !rows->eof(); rows->moveNext())
        numbers.push_back(rows->value(0).value_or("null"));
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3"}));
    // Past the last row, the rows object throws on both reading and moving. Callers must ask eof()
    // first, unlike with ActivityQuery::ShowNextActivity, which reports the end by returning 0.
    EXPECT_THROW(rows->value(0), PlatformError);
    EXPECT_THROW(rows->moveNext(), PlatformError);

    // Going back to the first row must work even after the end was reached and after the two
    // refused calls.
    rows->moveFirst();
    EXPECT_EQ(rows->value(0), std::optional<std::string>("1"));
    // The missing client comes through the driver as null, not as an empty text.
    EXPECT_EQ(rows->value(1), std::nullopt);
}

TEST_F(OdbcDatabase, TheServerTheDriverReachedChoosesTheDialectAndARefusalReachesTheCaller)
{
    enginetest::setDatabaseSettings("", connectString());
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query(passwords);
    query.OpenActivityQuery("", boardfeed::DatabaseSettings::read());
    // The connect string names only ODBC and a driver, so the dialect can't be taken from it; it
    // follows from the server name that the connection reports.
    EXPECT_EQ(query.ServerName, "SQLite");
    EXPECT_EQ(query.ActivitySql, boardfeed::activityStatement(boardfeed::SqlDialect::Sqlite, ""));
    // SQLite sorts null before any text. Among the two rows of client B the higher number would
    // come first, so "1" can be on top only because of its missing client.
    EXPECT_EQ(query.CurrentActivity().activityNumber, "1") << "the row without a client comes first";

    // SQLite takes an empty file for a database without tables, so the failure comes from the
    // statement and carries the database's own words.
    testsupport::putBytes("odbc.sqlite", ""); // a database without the table
    try {
        query.OpenActivityQuery("", boardfeed::DatabaseSettings::read());
        ADD_FAILURE() << "a database without the activity table answered";
    } catch (const PlatformError& failure) {
        EXPECT_EQ(failure.number(), ErrorNumber::DatabaseError);
        EXPECT_NE(failure.description().find("no such table"), std::string::npos) << failure.description();
    }
    EXPECT_FALSE(query.ActivityRs) << "no rows of the earlier open are left to walk";
}

// A server the program has no dialect of gets the statement's own text, byte for byte.
struct NamedServer : boardfeed::ActivityConnection {
    // Only dbmsName matters for the choice of the dialect. The other overrides exist because the
    // base class needs them to be instantiated, and do nothing.
    explicit NamedServer(std::string name) : ActivityConnection(boardfeed::Password()), name(std::move(name)) {}
    std::string dbmsName() const override { return name; }
    void login() override {}
    std::unique_ptr<boardfeed::ActivityRows> readRows(const std::string&, const std::vector<std::string>&) override
    {
        // No rows are ever read through this stub: the test only asks for the statement's text.
        return nullptr;
    }
    void interrupt() override {}
    std::string name;
};

TEST(ActivityStatementChoice, TheServerTheConnectionReachedChoosesTheDialect)
{
    const std::string clause = boardfeed::kSeverityTwoClause;
    // Both an unknown server name and an empty one lead to the dialect Own. The clause is passed
    // as well, so the comparison also covers its place in each statement.
    for (const auto& [server, dialect] : {std::pair{"SQLite", boardfeed::SqlDialect::Sqlite},
                                          std::pair{"PostgreSQL", boardfeed::SqlDialect::PostgreSql},
                                          std::pair{"Adaptive Server Enterprise", boardfeed::SqlDialect::Own},
                                          std::pair{"", boardfeed::SqlDialect::Own}})
        EXPECT_EQ(boardfeed::ActivityQuery::StatementFor(NamedServer(server), clause),
                  boardfeed::activityStatement(dialect, clause))
            << server;
}

TEST_F(OdbcDatabase, AnUnknownDataSourceFailsWithoutShowingTheConnectStringOrPassword)
{
    // The data source doesn't exist, so the open has to fail. The password comes from
    // FixedPassword and is not part of the settings, which means it must be kept out of the
    // message separately from the connect string.
    enginetest::setDatabaseSettings("NoSuchActivitySource", "ODBC;DATABASE=ops;DSN=NoSuchActivitySource");
    const FixedPassword password;
    boardfeed::ActivityQuery query(password);
    try {
        query.OpenActivityQuery("", boardfeed::DatabaseSettings::read());
        ADD_FAILURE() << "an unknown data source opened";
    } catch (const PlatformError& failure) {
        EXPECT_EQ(failure.number(), ErrorNumber::DatabaseError);
        // Hiding the details must not leave the user with an empty message.
        EXPECT_FALSE(failure.description().empty());
        // The search is for the first part of the password only, so a message that repeats it cut
        // short would also be caught.
        EXPECT_EQ(failure.description().find("S3cret"), std::string::npos) << failure.description();
        EXPECT_EQ(failure.description().find("DATABASE=ops"), std::string::npos) << failure.description();
    }
    EXPECT_FALSE(query.ActivityRs);
}

struct OdbcNameCase {
    std::string dataSourceName, connection, expected;
};

// Without this function GoogleTest would print the raw bytes of the struct when a case fails.
void PrintTo(const OdbcNameCase& c, std::ostream* out) { *out << '"' << c.connection << '"'; }

class OdbcDatabaseName : public ::testing::TestWithParam<OdbcNameCase> {};

TEST_P(OdbcDatabaseName, StartsWithTheBareDataSourceUnlessADriverOrServerIsNamed)
{
    const OdbcNameCase& c = GetParam();
    // In a full connect string the engine stands before the first semicolon, as in
    // "ODBC;DATABASE=ops". The cases leave it out, so the semicolon is put in front to keep their
    // first pair from being taken for the engine.
    EXPECT_EQ(boardfeed::odbcDatabaseName(c.dataSourceName, boardfeed::ConnectString::parse(";" + c.connection)),
              c.expected);
}

// The DSN pair is taken out and its name moves to the front without a key:
// "DATABASE=ops;DSN=Activity" becomes "Activity;DATABASE=ops". The key is found in any letter
// case, and it supplies the name when no data source name is given. Braces keep "a;b" together as
// one value. With DRIVER or SERVER present, the data source name is ignored and the pairs pass
// through unchanged.
INSTANTIATE_TEST_SUITE_P(
    ConnectStrings, OdbcDatabaseName,
    ::testing::Values(OdbcNameCase{"Activity", "DATABASE=ops;DSN=Activity", "Activity;DATABASE=ops"},
                      OdbcNameCase{"Activity", "", "Activity"},
                      OdbcNameCase{"", "DATABASE=ops;dsn=Other", "Other;DATABASE=ops"},
                      OdbcNameCase{"Activity", "DATABASE={a;b};DSN=Activity;UID=feed",
                                   "Activity;DATABASE={a;b};UID=feed"},
                      OdbcNameCase{"Ignored", "DRIVER=SQLite3;DATABASE=/x.db", "DRIVER=SQLite3;DATABASE=/x.db"},
                      OdbcNameCase{"Ignored", "SERVER=host;DATABASE=ops", "SERVER=host;DATABASE=ops"}),
    [](const auto& info) { return testsupport::caseName(info.index, info.param.connection); });

} // namespace
