// Rows read over ODBC in blocks of bound columns, on private PostgreSQL and MariaDB servers: the
// rows of more than one block in their order, nulls, values longer than a column's buffer (in
// the first block and in the last, at the buffer's edge and far past it, in several pieces of
// UTF-16), and the columns asked for found letter case aside or missing.
#include "boardfeed/engine/database/OdbcRowBlocks.h"
#include "boardfeed/engine/database/ActivityConnection.h"
#include "boardfeed/engine/database/ActivityRows.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"
#include "platform/core/PlatformError.h"

#include "ConnectedDatabase.h"
#include "PrivateDatabaseServer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using boardfeed::ActivityConnection;
using testsupport::PrivateDatabaseServer;
using testsupport::ServerKind;

using Value = std::optional<std::string>;
using Row = std::vector<Value>;

const long long kRows = static_cast<long long>(boardfeed::kRowsPerBlock) + 1;
const std::string kWide = "\xC3\x81\xE2\x82\xAC"
                          "ab"; // an A with an acute accent, a euro sign, "ab"

const int kBufferUnits = 2 * static_cast<int>(boardfeed::kLongestBoundText);

// The long text of a row (refer_to repeated severity_id times): none for most rows.
struct LongText {
    std::string piece;
    int times;
};
const std::map<long long, LongText> kLongTexts = {
    // A text column's buffer holds two UTF-16 units for each character of its described length,
    // which is at most kLongestBoundText: the values about that edge.
    {3, {"x", kBufferUnits - 1}}, {4, {"x", kBufferUnits}},    {5, {"x", kBufferUnits + 1}},
    {200, {kWide, 5000}}, // 20,000 UTF-16 units: more than a buffer, and several pieces of a second request
    {kRows - 1, {kWide, 1}},      {kRows, {kWide + "z", 700}}, // the only row of the second block
};

std::vector<boardfeed::ActivityRecord> records()
{
    std::vector<boardfeed::ActivityRecord> rows;
    for (long long number = 1; number <= kRows; ++number) {
        const auto longText = kLongTexts.find(number);
        const Value client = number % 7 == 0 ? std::nullopt : Value("C" + std::to_string(number));
        const Value referTo = longText != kLongTexts.end() ? Value(longText->second.piece)
                              : number % 11 == 0           ? std::nullopt
                                                           : Value("r");
        const long long times = longText != kLongTexts.end() ? longText->second.times : 1;
        rows.push_back({number, times, client, std::nullopt, referTo, std::string("NET"), std::string("PROBLEM"),
                        std::string("OPENED")});
    }
    return rows;
}

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int time = 0; time < times; ++time)
        text += piece;
    return text;
}

// The rows the statement gives: the number, the client, and the long text.
std::vector<Row> expectedRows()
{
    std::vector<Row> rows;
    for (const boardfeed::ActivityRecord& record : records()) {
        const Value longText =
            record.referTo ? Value(repeated(*record.referTo, static_cast<int>(*record.severityId))) : std::nullopt;
        rows.push_back({std::to_string(*record.activityNum), record.clientId, longText});
    }
    return rows;
}

const std::string kStatement = "SELECT activity_num, client_id, REPEAT(refer_to, severity_id) AS long_text "
                               "FROM activity ORDER BY activity_num";

class OdbcRowBlocks : public ::testing::TestWithParam<ServerKind> {
protected:
    static void SetUpTestSuite() { filled_.clear(); }

    void SetUp() override
    {
        server_ = testsupport::requireServer(GetParam());
        if (!server_)
            return;
        // The table once per server for the whole program; other test programs have servers of their own.
        if (!filled_[GetParam()]) {
            server_->fillActivity(records());
            filled_[GetParam()] = true;
        }
        connection_ = enginetest::connected({"", server_->connectString()},
                                            boardfeed::Password(PrivateDatabaseServer::kPassword));
    }

    std::vector<Row> rowsOf(const std::vector<std::string>& columns)
    {
        auto rows = connection_->openRows(kStatement, columns);
        std::vector<Row> result;
        for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
            Row row;
            for (std::size_t column = 0; column < columns.size(); ++column)
                row.push_back(rows->value(column));
            result.push_back(row);
        }
        return result;
    }

    PrivateDatabaseServer* server_ = nullptr;
    std::unique_ptr<ActivityConnection> connection_;
    static inline std::map<ServerKind, bool> filled_;
};

// Without the long texts every column is short: full blocks of kRowsPerBlock rows, and one more.
// With them the rows come in smaller blocks or one a fetch, as the driver describes the column.
TEST_P(OdbcRowBlocks, GiveEveryRowOfMoreThanOneBlockWithItsNullsAndLongValuesWhole)
{
    const std::vector<Row> expected = expectedRows();
    for (const bool withLongTexts : {false, true}) {
        SCOPED_TRACE(withLongTexts ? "with the long texts" : "short columns only");
        const std::vector<Row> rows =
            rowsOf(withLongTexts ? std::vector<std::string>{"activity_num", "client_id", "long_text"}
                                 : std::vector<std::string>{"activity_num", "client_id"});
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t row = 0; row < rows.size(); ++row) {
            Row wanted = expected[row];
            wanted.resize(withLongTexts ? 3 : 2);
            EXPECT_EQ(rows[row], wanted) << "row " << row + 1;
        }
        EXPECT_EQ(rows.at(6).at(1), std::nullopt) << "a null client";
    }
    EXPECT_EQ(expected.at(10).at(2), std::nullopt) << "the fixture's null long text";
    EXPECT_GT(expected.at(199).at(2)->size(), 2u * kBufferUnits) << "the fixture's longest text";
}

TEST_P(OdbcRowBlocks, FindTheColumnsLetterCaseAsideInTheOrderAsked)
{
    const std::vector<Row> rows = rowsOf({"LONG_TEXT", "Activity_Num"});
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(rows.at(4), (Row{repeated("x", kBufferUnits + 1), std::string("5")}));
    EXPECT_EQ(rows.back().at(1), Value(std::to_string(kRows)));
}

TEST_P(OdbcRowBlocks, RaiseTheDatabaseErrorForAColumnTheStatementDoesNotGive)
{
    try {
        connection_->openRows(kStatement, {"activity_num", "refer_to"});
        FAIL() << "a missing column gives no rows";
    } catch (const platform::PlatformError& failure) {
        EXPECT_EQ(failure.description(), "The activity statement gives no column refer_to");
    }
    EXPECT_EQ(rowsOf({"activity_num"}).size(), static_cast<std::size_t>(kRows)) << "the connection reads on";
}

INSTANTIATE_TEST_SUITE_P(Servers, OdbcRowBlocks, ::testing::Values(ServerKind::PostgreSql, ServerKind::MariaDb),
                         [](const auto& info) { return testsupport::kindName(info.param); });

} // namespace
