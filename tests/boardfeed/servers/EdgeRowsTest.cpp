// One fixture of edge rows gives the same activity rows on every engine: the embedded SQLite
// database, SQLite through its ODBC driver, and private PostgreSQL and MariaDB servers through
// theirs, each with the statement in the dialect its driver's server name chooses.
#include "boardfeed/core/query/ActivityStatement.h"
#include "boardfeed/engine/database/ActivityConnection.h"
#include "boardfeed/engine/database/ActivityRows.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"
#include "boardfeed/sampledata/ActivityTableWriter.h"

#include "ConnectedDatabase.h"
#include "FileHelpers.h"
#include "PrivateDatabaseServer.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using boardfeed::ActivityConnection;
using boardfeed::SqlDialect;
using testsupport::PrivateDatabaseServer;
using testsupport::ServerKind;

using Value = std::optional<std::string>;
using Row = std::vector<Value>;

const std::vector<std::string> kColumns{"activity_num", "Severity", "client_id",
                                        "time_out",     "refer_to", "work_group_id"};
enum Column { Number, Severity, Client, TimeOut, Tag, WorkGroup };

// A row of the fixture: refer_to tags it; age is its act_dt's seconds before now (none: null).
struct EdgeRow {
    std::optional<long long> number;
    std::optional<long long> severity;
    Value client;
    std::optional<long long> age;
    std::string tag;
    std::string type = "PROBLEM";
    std::string status = "OPENED";
};

const std::string kAcuteA = "\xC3\x81"; // an A with an acute accent, in UTF-8

const std::vector<EdgeRow> kEdgeRows = {
    {501, 101, "ACME", 3 * 3600 + 45 * 60 + 7, "acme-501"},
    {502, 107, "ACME", 59, "acme-502"},
    {std::nullopt, 101, "ACME", 3600, "acme-null-number"},
    {503, 102, "ACME", 51 * 3600 + 9, "acme-sev2"},
    {504, 101, std::nullopt, 60, "null-client"},
    {505, 101, "acme", 0, "lower-acme"},
    {506, 101, "Acme", 61, "mixed-acme"},
    {507, 101, kAcuteA + "CME", 7, "accented-acme"},
    {508, 101, "ACME ", 8, "acme-blank"},
    {509, 107, "BETA", -(3600 + 2 * 60 + 5), "future"},
    {510, 107, "BETA", std::nullopt, "null-act-dt"},
    {511, 21, "ACME", 10, "two-digits"},
    {512, 1001, "ACME", 10, "four-digits"},
    {513, 101, "ACME", 10, "lower-type", "problem"},
    {514, 101, "ACME", 10, "blank-type", "PROBLEM "},
    {515, 101, "ACME", 10, "closed", "PROBLEM", "CLOSED"},
    {516, 101, "ACME", 10, "pending", "PROBLEM", "PENDING"},
};

// The rows in the order the statement gives them: NULL first, clients by their bytes, then the
// severity digit, then the number from the highest down with NULL last.
const std::vector<std::string> kOrderWithSeverityTwo = {"null-client", "acme-501",   "acme-null-number", "acme-sev2",
                                                        "acme-502",    "acme-blank", "mixed-acme",       "null-act-dt",
                                                        "future",      "lower-acme", "accented-acme"};

std::vector<boardfeed::ActivityRecord> records(const QDateTime& now)
{
    std::vector<boardfeed::ActivityRecord> rows;
    for (const EdgeRow& row : kEdgeRows) {
        const Value actDt = row.age ? Value(boardfeed::actDtBefore(now, *row.age)) : std::nullopt;
        rows.push_back(
            {row.number, row.severity, row.client, actDt, row.tag, std::string("NET"), row.type, row.status});
    }
    return rows;
}

std::vector<Row> rowsOf(ActivityConnection& connection, const std::string& severityTwoClause)
{
    const std::string sql =
        boardfeed::activityStatement(boardfeed::dialectForDbms(connection.dbmsName()), severityTwoClause);
    auto rows = connection.openRows(sql, kColumns);
    std::vector<Row> result;
    for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
        Row row;
        for (std::size_t column = 0; column < kColumns.size(); ++column)
            row.push_back(rows->value(column));
        result.push_back(row);
    }
    return result;
}

std::string text(const Value& value) { return value.value_or("<null>"); }

std::vector<std::string> tagsOf(const std::vector<Row>& rows)
{
    std::vector<std::string> tags;
    for (const Row& row : rows)
        tags.push_back(text(row[Tag]));
    return tags;
}

// The rows without time_out, which depends on when the statement ran.
std::vector<Row> withoutAge(std::vector<Row> rows)
{
    for (Row& row : rows)
        row.erase(row.begin() + TimeOut);
    return rows;
}

std::string ageText(long long seconds)
{
    return std::to_string(seconds / 3600) + ": " + std::to_string(seconds / 60 % 60) + ":" +
           std::to_string(seconds % 60);
}

// time_out of every row is its fixture age plus the same few seconds that passed between filling
// the table and the statement (at most kLatestStatement); null where act_dt is null.
constexpr long long kLatestStatement = 3;

void expectAges(const std::vector<Row>& rows)
{
    std::map<std::string, std::optional<long long>> ages;
    for (const EdgeRow& row : kEdgeRows)
        ages[row.tag] = row.age;
    ASSERT_FALSE(rows.empty());
    std::optional<long long> passed;
    for (long long seconds = 0; seconds <= kLatestStatement && !passed; ++seconds)
        if (rows.front()[TimeOut] == ageText(*ages[text(rows.front()[Tag])] + seconds))
            passed = seconds;
    ASSERT_TRUE(passed) << "time_out " << text(rows.front()[TimeOut]) << " of " << text(rows.front()[Tag]);
    for (const Row& row : rows) {
        const auto age = ages[text(row[Tag])];
        EXPECT_EQ(row[TimeOut], age ? Value(ageText(*age + *passed)) : std::nullopt) << text(row[Tag]);
    }
}

struct Engine {
    std::string name;
    std::optional<ServerKind> server; // none: SQLite through its ODBC driver
    SqlDialect dialect;
};

void PrintTo(const Engine& engine, std::ostream* out) { *out << engine.name; }

class EdgeRows : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        PrivateDatabaseServer::registerOdbcFiles();
        if (GetParam().server)
            server_ = testsupport::requireServer(*GetParam().server);
    }
    void TearDown() override
    {
        testsupport::removeOnDrive("edge.sqlite");
        testsupport::removeOnDrive("edge-odbc.sqlite");
    }

    // The fixture on the engine of the test, and the connection to it.
    std::unique_ptr<ActivityConnection> fillAndOpen()
    {
        const auto rows = records(QDateTime::currentDateTime());
        if (server_) {
            server_->fillActivity(rows);
            return enginetest::connected({"", server_->connectString()},
                                         boardfeed::Password(PrivateDatabaseServer::kPassword));
        }
        boardfeed::createActivityDatabase("C:/edge-odbc.sqlite", rows);
        return enginetest::connected({"", "ODBC;DRIVER=SQLite3;DATABASE=" + testsupport::onDrive("edge-odbc.sqlite")},
                                     boardfeed::Password());
    }

    PrivateDatabaseServer* server_ = nullptr;
};

TEST_P(EdgeRows, GiveTheRowsOfTheEmbeddedDatabaseInItsOrderWithTheirAges)
{
    boardfeed::createActivityDatabase("C:/edge.sqlite", records(QDateTime::currentDateTime()));
    auto embedded = enginetest::connected({"", "SQLite;DATABASE=C:/edge.sqlite"}, boardfeed::Password());
    auto connection = fillAndOpen();
    EXPECT_EQ(boardfeed::dialectForDbms(connection->dbmsName()), GetParam().dialect) << connection->dbmsName();

    for (const std::string& clause : {std::string(), boardfeed::kSeverityTwoClause}) {
        SCOPED_TRACE("severity two clause \"" + clause + "\"");
        const auto reference = rowsOf(*embedded, clause);
        const auto rows = rowsOf(*connection, clause);
        EXPECT_EQ(withoutAge(rows), withoutAge(reference));
        expectAges(reference);
        expectAges(rows);
    }

    const auto reference = rowsOf(*embedded, boardfeed::kSeverityTwoClause);
    EXPECT_EQ(tagsOf(reference), kOrderWithSeverityTwo);
    EXPECT_EQ(reference.front()[Client], std::nullopt);
    EXPECT_EQ(reference.at(2)[Number], std::nullopt);
    EXPECT_EQ(reference.at(3)[Severity], Value("2"));
}

INSTANTIATE_TEST_SUITE_P(Engines, EdgeRows,
                         ::testing::Values(Engine{"SQLiteOdbc", std::nullopt, SqlDialect::Sqlite},
                                           Engine{"PostgreSQL", ServerKind::PostgreSql, SqlDialect::PostgreSql},
                                           Engine{"MariaDB", ServerKind::MariaDb, SqlDialect::MariaDb}),
                         [](const auto& info) { return info.param.name; });

} // namespace
