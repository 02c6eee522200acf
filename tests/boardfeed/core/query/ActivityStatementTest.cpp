// The activity statement in the server's dialect.
#include "boardfeed/core/query/ActivityStatement.h"

#include "CaseNames.h"

#include <gtest/gtest.h>

namespace {

// Pins the text of the SQL statement that lists open problem activities, and the choice of dialect
// by the server's DBMS name. The expected text is kept here as its own copy in two arrays, which
// joined() glues around an optional severity clause, so any changed blank or letter in the built
// statement fails a comparison. The parameterised cases then map DBMS names to dialects and
// compare the full text only for the Own dialect; for the others they look at the severity list
// alone.
const std::string kPieces[] = {
    " select activity_num, Right(convert(char(3),severity_id),1) as Severity, client_id, ",
    " convert(varchar(4),datediff(ss,act_dt,getdate())/3600) + ",
    " ': ' + convert(varchar(4),datediff(ss,act_dt,getdate())/60 % 60) + ':' + ",
    " convert(varchar(4),datediff(ss,act_dt,getdate()) % 60)as time_out, ",
    " refer_to,work_group_id ",
    " From activity",
    " where right(convert(char(4),severity_id),1)  in ('1',",
};
// The cut between the two arrays falls inside the IN list: the first ends with '1', and this one
// starts with '7'.
const std::string kClosingPieces[] = {
    "'7') ",
    " and activity_type_id = 'PROBLEM'",
    " and status_id = 'OPENED'",
    " and char_length(ltrim(rtrim(convert(char(3),severity_id)))) = 3",
    " order by  client_id, Right(convert(char(3),severity_id),1), activity_num DESC",
};

// The clause must bring its own trailing comma: "'2'," gives in ('1','2','7').
std::string joined(const std::string& severityTwoClause)
{
    std::string statement;
    for (const std::string& piece : kPieces)
        statement += piece;
    statement += severityTwoClause;
    for (const std::string& piece : kClosingPieces)
        statement += piece;
    return statement;
}

TEST(ActivityStatement, IsTheThirteenPiecesWithAndWithoutSeverityTwo)
{
    EXPECT_EQ(boardfeed::activityStatement(""), joined(""));
    // Passing the constant but expecting the literal also pins the constant's value.
    EXPECT_EQ(boardfeed::activityStatement(boardfeed::kSeverityTwoClause), joined("'2',"));
    EXPECT_NE(boardfeed::activityStatement("").find("in ('1','7') "), std::string::npos);
    EXPECT_NE(boardfeed::activityStatement("'2',").find("in ('1','2','7') "), std::string::npos);
}

struct DbmsCase {
    std::string dbmsName;
    boardfeed::SqlDialect dialect;
};

void PrintTo(const DbmsCase& c, std::ostream* out) { *out << '"' << c.dbmsName << '"'; }

class DialectForDbms : public ::testing::TestWithParam<DbmsCase> {};

// The search for upper-case IN is case-sensitive, so the Own text, which has a lower-case in,
// cannot pass for another dialect.
TEST_P(DialectForDbms, ChoosesTheStatementAndEveryOtherServerGetsTheOwnTextByteForByte)
{
    const DbmsCase& c = GetParam();
    const boardfeed::SqlDialect dialect = boardfeed::dialectForDbms(c.dbmsName);
    EXPECT_EQ(dialect, c.dialect);
    for (const std::string& clause : {std::string(), boardfeed::kSeverityTwoClause}) {
        const std::string statement = boardfeed::activityStatement(dialect, clause);
        if (c.dialect == boardfeed::SqlDialect::Own)
            EXPECT_EQ(statement, joined(clause));
        else
            EXPECT_NE(statement.find(clause.empty() ? "IN ('1','7')" : "IN ('1','2','7')"), std::string::npos)
                << statement;
    }
}

// The lower-case postgresql shows that case does not matter there, and PostgreSQL-like that a
// matching beginning is not enough.
INSTANTIATE_TEST_SUITE_P(DriverNames, DialectForDbms,
                         ::testing::Values(DbmsCase{"PostgreSQL", boardfeed::SqlDialect::PostgreSql},
                                           DbmsCase{"postgresql", boardfeed::SqlDialect::PostgreSql},
                                           DbmsCase{"MariaDB", boardfeed::SqlDialect::MariaDb},
                                           DbmsCase{"MySQL", boardfeed::SqlDialect::MariaDb},
                                           DbmsCase{"SQLite", boardfeed::SqlDialect::Sqlite},
                                           DbmsCase{"Activity Server", boardfeed::SqlDialect::Own},
                                           DbmsCase{"PostgreSQL-like", boardfeed::SqlDialect::Own},
                                           DbmsCase{"", boardfeed::SqlDialect::Own}),
                         [](const auto& info) { return testsupport::caseName(info.index, info.param.dbmsName); });

} // namespace
