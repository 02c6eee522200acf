#include "boardfeed/core/query/ActivityStatement.h"

namespace boardfeed {

std::string activityStatement(const std::string& severityTwoClause)
{
    return std::string(" select activity_num, Right(convert(char(3),severity_id),1) as Severity, client_id, ") +
           " convert(varchar(4),datediff(ss,act_dt,getdate())/3600) + " +
           " ': ' + convert(varchar(4),datediff(ss,act_dt,getdate())/60 % 60) + ':' + " +
           " convert(varchar(4),datediff(ss,act_dt,getdate()) % 60)as time_out, " + " refer_to,work_group_id " +
           " From activity" + " where right(convert(char(4),severity_id),1)  in ('1'," + severityTwoClause + "'7') " +
           " and activity_type_id = 'PROBLEM'" + " and status_id = 'OPENED'" +
           " and char_length(ltrim(rtrim(convert(char(3),severity_id)))) = 3" +
           " order by  client_id, Right(convert(char(3),severity_id),1), activity_num DESC";
}

std::string sqliteActivityStatement(const std::string& severityTwoClause)
{
    // The severity as the text of its number, without blanks; its last character is the digit.
    const std::string severityText = "trim(CAST(severity_id AS TEXT))";
    const std::string severityDigit = "substr(" + severityText + ", -1)";
    // Whole seconds since act_dt; integer division and remainder truncate toward zero as the
    // server's do, so an act_dt in the future gives the same negative parts there and here.
    const std::string age =
        "(CAST(strftime('%s', 'now', 'localtime') AS INTEGER) - CAST(strftime('%s', act_dt) AS INTEGER))";

    return "SELECT activity_num, " + severityDigit + " AS Severity, client_id, " + "CAST(" + age +
           " / 3600 AS TEXT) || ': ' || CAST(" + age + " / 60 % 60 AS TEXT) || ':' || CAST(" + age +
           " % 60 AS TEXT) AS time_out, refer_to, work_group_id" + " FROM activity" + " WHERE " + severityDigit +
           " IN ('1'," + severityTwoClause + "'7')" + " AND activity_type_id = 'PROBLEM'" +
           " AND status_id = 'OPENED'" + " AND length(" + severityText + ") = 3" + " ORDER BY client_id, " +
           severityDigit + ", activity_num DESC";
}

} // namespace boardfeed
