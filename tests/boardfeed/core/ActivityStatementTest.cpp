// The activity statement in the server's dialect.
#include "boardfeed/core/query/ActivityStatement.h"

#include <gtest/gtest.h>

namespace {

// The time_out pieces split the seconds since act_dt into hours, minutes and seconds without
// padding: 3725 seconds give 1, 2 and 5, joined as "1: 2:5". The last piece leaves the severity
// list open after a comma.
const std::string kPieces[] = {
    " select activity_num, Right(convert(char(3),severity_id),1) as Severity, client_id, ",
    " convert(varchar(4),datediff(ss,act_dt,getdate())/3600) + ",
    " ': ' + convert(varchar(4),datediff(ss,act_dt,getdate())/60 % 60) + ':' + ",
    " convert(varchar(4),datediff(ss,act_dt,getdate()) % 60)as time_out, ",
    " refer_to,work_group_id ",
    " From activity",
    " where right(convert(char(4),severity_id),1)  in ('1',",
};
// Begins with the value that closes the list, so the list is complete with or without the clause
// before it.
const std::string kClosingPieces[] = {
    "'7') ",
    " and activity_type_id = 'PROBLEM'",
    " and status_id = 'OPENED'",
    " and char_length(ltrim(rtrim(convert(char(3),severity_id)))) = 3",
    " order by  client_id, Right(convert(char(3),severity_id),1), activity_num DESC",
};

// Adds no separators: the blanks inside the pieces count, and the comparison is exact to the
// character.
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
    // The clause needs its own trailing comma, since '7' follows it directly.
    EXPECT_EQ(boardfeed::activityStatement(boardfeed::kSeverityTwoClause), joined("'2',"));
    EXPECT_NE(boardfeed::activityStatement("").find("in ('1','7') "), std::string::npos);
    EXPECT_NE(boardfeed::activityStatement("'2',").find("in ('1','2','7') "), std::string::npos);
}

} // namespace
