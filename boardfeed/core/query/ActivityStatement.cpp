#include "boardfeed/core/query/ActivityStatement.h"

#include <algorithm>
#include <cctype>

namespace boardfeed {

namespace {

// The pieces in which the dialects differ; the statement around them is the same for all.
struct DialectTerms {
    std::string severityDigit;  // the last character of the severity as the text of its number
    std::string severityLength; // the length of that text, without blanks
    std::string timeOut;        // "H: M:S" of the whole seconds since act_dt, truncated toward zero
    std::string severityAlias;  // the column name Severity as the dialect keeps it
    std::string exactProblem, exactOpened;
    std::string clientOrder, digitOrder, numberOrder;
};

std::string statementOf(const DialectTerms& terms, const std::string& severityTwoClause)
{
    return "SELECT activity_num, " + terms.severityDigit + " AS " + terms.severityAlias + ", client_id, " +
           terms.timeOut + " AS time_out, refer_to, work_group_id FROM activity WHERE " + terms.severityDigit +
           " IN ('1'," + severityTwoClause + "'7') AND " + terms.exactProblem + " AND " + terms.exactOpened + " AND " +
           terms.severityLength + " = 3 ORDER BY " + terms.clientOrder + ", " + terms.digitOrder + ", " +
           terms.numberOrder;
}

// time_out where || joins texts and / and % of integers truncate toward zero.
std::string joinedAge(const std::string& age)
{
    return "CAST(" + age + " / 3600 AS TEXT) || ': ' || CAST(" + age + " / 60 % 60 AS TEXT) || ':' || CAST(" + age +
           " % 60 AS TEXT)";
}

// SQLite sorts NULL first and compares texts byte by byte already. Its integer division and
// remainder truncate toward zero as the server's do, so an act_dt in the future gives the same
// negative parts there and here.
DialectTerms sqliteTerms()
{
    const std::string severityText = "trim(CAST(severity_id AS TEXT))";
    const std::string age =
        "(CAST(strftime('%s', 'now', 'localtime') AS INTEGER) - CAST(strftime('%s', act_dt) AS INTEGER))";
    DialectTerms terms;
    terms.severityDigit = "substr(" + severityText + ", -1)";
    terms.severityLength = "length(" + severityText + ")";
    terms.timeOut = joinedAge(age);
    terms.severityAlias = "Severity";
    terms.exactProblem = "activity_type_id = 'PROBLEM'";
    terms.exactOpened = "status_id = 'OPENED'";
    terms.clientOrder = "client_id";
    terms.digitOrder = terms.severityDigit;
    terms.numberOrder = "activity_num DESC";
    return terms;
}

// PostgreSQL sorts NULL last in ascending order and compares texts by the database's collation:
// both are named. An unquoted alias would come back in lower case.
DialectTerms postgresTerms()
{
    const std::string severityText = "btrim(CAST(severity_id AS TEXT))";
    const std::string age = "CAST(EXTRACT(EPOCH FROM date_trunc('second', LOCALTIMESTAMP) - "
                            "date_trunc('second', CAST(act_dt AS TIMESTAMP))) AS BIGINT)";
    DialectTerms terms;
    terms.severityDigit = "right(" + severityText + ", 1)";
    terms.severityLength = "length(" + severityText + ")";
    terms.timeOut = joinedAge(age);
    terms.severityAlias = "\"Severity\"";
    terms.exactProblem = "activity_type_id = 'PROBLEM' COLLATE \"C\"";
    terms.exactOpened = "status_id = 'OPENED' COLLATE \"C\"";
    terms.clientOrder = "client_id COLLATE \"C\" NULLS FIRST";
    terms.digitOrder = terms.severityDigit + " COLLATE \"C\"";
    terms.numberOrder = "activity_num DESC NULLS LAST";
    return terms;
}

// MariaDB and MySQL sort NULL first already; their usual collations ignore letter case and
// accents, so texts are compared as their bytes. || is no concatenation there.
DialectTerms mariaDbTerms()
{
    const std::string severityText = "TRIM(CAST(severity_id AS CHAR))";
    const std::string age = "TIMESTAMPDIFF(SECOND, act_dt, NOW())";
    DialectTerms terms;
    terms.severityDigit = "RIGHT(" + severityText + ", 1)";
    terms.severityLength = "CHAR_LENGTH(" + severityText + ")";
    terms.timeOut = "CONCAT(CAST(" + age + " DIV 3600 AS CHAR), ': ', CAST((" + age +
                    " DIV 60) % 60 AS CHAR), ':', CAST(" + age + " % 60 AS CHAR))";
    terms.severityAlias = "Severity";
    terms.exactProblem = "CAST(activity_type_id AS BINARY) = 'PROBLEM'";
    terms.exactOpened = "CAST(status_id AS BINARY) = 'OPENED'";
    terms.clientOrder = "CAST(client_id AS BINARY)";
    terms.digitOrder = terms.severityDigit;
    terms.numberOrder = "activity_num DESC";
    return terms;
}

bool sameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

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

SqlDialect dialectForDbms(std::string_view dbmsName)
{
    if (sameLetters(dbmsName, "PostgreSQL"))
        return SqlDialect::PostgreSql;
    if (sameLetters(dbmsName, "MariaDB") || sameLetters(dbmsName, "MySQL"))
        return SqlDialect::MariaDb;
    if (sameLetters(dbmsName, "SQLite"))
        return SqlDialect::Sqlite;
    return SqlDialect::Own;
}

std::string_view dialectName(SqlDialect dialect)
{
    switch (dialect) {
    case SqlDialect::Sqlite:
        return "SQLite";
    case SqlDialect::PostgreSql:
        return "PostgreSQL";
    case SqlDialect::MariaDb:
        return "MariaDB";
    case SqlDialect::Own:
        break;
    }
    return "the statement's own";
}

std::string activityStatement(SqlDialect dialect, const std::string& severityTwoClause)
{
    switch (dialect) {
    case SqlDialect::Sqlite:
        return statementOf(sqliteTerms(), severityTwoClause);
    case SqlDialect::PostgreSql:
        return statementOf(postgresTerms(), severityTwoClause);
    case SqlDialect::MariaDb:
        return statementOf(mariaDbTerms(), severityTwoClause);
    case SqlDialect::Own:
        break;
    }
    return activityStatement(severityTwoClause);
}

} // namespace boardfeed
