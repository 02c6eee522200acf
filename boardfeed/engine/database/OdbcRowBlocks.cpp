#include "boardfeed/engine/database/OdbcRowBlocks.h"

#include "boardfeed/engine/database/ActivityRows.h"
#include "boardfeed/engine/database/DatabaseFailure.h"

#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace boardfeed {

namespace {

// The driver's messages about the statement, one after the other.
std::string diagnosticsOf(SQLHSTMT statement)
{
    std::string messages;
    SQLCHAR state[6] = {};
    SQLCHAR text[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT record = 1;
         SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_STMT, statement, record, state, &native, text, sizeof text, &length));
         ++record)
        messages += (messages.empty() ? "" : " ") +
                    std::string(reinterpret_cast<const char*>(text),
                                std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)),
                                                      sizeof text - 1));
    return messages;
}

[[noreturn]] void failReading(SQLHSTMT statement)
{
    const std::string messages = diagnosticsOf(statement);
    failDatabase("Reading the activity rows failed" + (messages.empty() ? std::string() : ": " + messages));
}

void check(SQLRETURN result, SQLHSTMT statement)
{
    if (!SQL_SUCCEEDED(result))
        failReading(statement);
}

bool sameLetters(const std::string& a, const char* b)
{
    const std::size_t size = std::strlen(b);
    return a.size() == size && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool isWide(SQLSMALLINT sqlType)
{
    return sqlType == SQL_WCHAR || sqlType == SQL_WVARCHAR || sqlType == SQL_WLONGVARCHAR;
}

bool isEightBitText(SQLSMALLINT sqlType)
{
    return sqlType == SQL_CHAR || sqlType == SQL_VARCHAR || sqlType == SQL_LONGVARCHAR;
}

// UTF-16 as the driver gives it, written as UTF-8 at the end of out; a lone surrogate becomes
// U+FFFD, as a conversion to text would make it. A unit takes at most three bytes (a pair four).
void appendUtf8(std::string& out, const SQLWCHAR* units, std::size_t count)
{
    const std::size_t start = out.size();
    out.resize(start + 3 * count);
    char* to = out.data() + start;
    for (std::size_t at = 0; at < count; ++at) {
        char32_t point = units[at];
        if (point < 0x80) {
            *to++ = static_cast<char>(point);
            continue;
        }
        if (point >= 0xD800 && point <= 0xDFFF) {
            const bool pair = point <= 0xDBFF && at + 1 < count && units[at + 1] >= 0xDC00 && units[at + 1] <= 0xDFFF;
            point = pair ? 0x10000 + ((point - 0xD800) << 10) + (units[++at] - 0xDC00) : 0xFFFD;
        }
        if (point < 0x800) {
            *to++ = static_cast<char>(0xC0 | (point >> 6));
        } else if (point < 0x10000) {
            *to++ = static_cast<char>(0xE0 | (point >> 12));
            *to++ = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        } else {
            *to++ = static_cast<char>(0xF0 | (point >> 18));
            *to++ = static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            *to++ = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        }
        *to++ = static_cast<char>(0x80 | (point & 0x3F));
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

// One column asked for: its place in the statement, and the buffer of a block of its values.
struct BoundColumn {
    SQLUSMALLINT number = 0; // from 1
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLLEN width = 0;               // bytes of one value's buffer, its terminator included
    SQLLEN terminator = 1;          // bytes of the terminator
    bool bounded = false;           // the buffer holds every value of the column's described length
    std::unique_ptr<char[]> buffer; // left unwritten: the driver touches only what its values take
    std::vector<SQLLEN> lengths;

    // The text of the value of that row of the block, as its bytes or UTF-16 units.
    const char* at(std::size_t row) const { return buffer.get() + row * static_cast<std::size_t>(width); }
    // True when the value did not fit its buffer.
    bool cut(std::size_t row) const { return lengths[row] == SQL_NO_TOTAL || lengths[row] > width - terminator; }
};

// The places of the columns among those of the statement (the first of the same name), and how
// each is bound: wide texts as UTF-16, everything else as the driver's text.
std::vector<BoundColumn> describe(SQLHSTMT statement, const std::vector<std::string>& columns)
{
    SQLSMALLINT count = 0;
    check(SQLNumResultCols(statement, &count), statement);
    std::vector<std::string> names;
    std::vector<SQLSMALLINT> types;
    for (SQLUSMALLINT number = 1; number <= count; ++number) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        check(SQLDescribeCol(statement, number, name, sizeof name, &nameLength, &type, &size, &digits, &nullable),
              statement);
        names.emplace_back(reinterpret_cast<const char*>(name));
        types.push_back(type);
    }

    std::vector<BoundColumn> bound;
    for (const std::string& column : columns) {
        const auto place = std::find_if(names.begin(), names.end(),
                                        [&](const std::string& name) { return sameLetters(column, name.c_str()); });
        if (place == names.end())
            failDatabase("The activity statement gives no column " + column);
        BoundColumn value;
        value.number = static_cast<SQLUSMALLINT>(place - names.begin() + 1);
        // The characters the value takes as text, at most the longest bound one. A character takes
        // up to two UTF-16 units (beyond the first 65,536), or four bytes of UTF-8 in an 8-bit
        // text; a number's text is one byte a character.
        SQLLEN characters = 0;
        check(SQLColAttribute(statement, value.number, SQL_DESC_DISPLAY_SIZE, nullptr, 0, nullptr, &characters),
              statement);
        value.bounded = characters > 0 && characters <= static_cast<SQLLEN>(kLongestBoundText);
        characters = value.bounded ? characters : static_cast<SQLLEN>(kLongestBoundText);
        const SQLSMALLINT type = types[static_cast<std::size_t>(place - names.begin())];
        SQLLEN units = characters;
        if (isWide(type)) {
            value.cType = SQL_C_WCHAR;
            value.terminator = sizeof(SQLWCHAR);
            units = 2 * characters;
        } else if (isEightBitText(type)) {
            units = 4 * characters;
        }
        value.width = (units + 1) * value.terminator;
        bound.push_back(std::move(value));
    }
    return bound;
}

// The statement as it was before the block reads: its columns unbound, one row a fetch.
struct BlockReadsUndone {
    SQLHSTMT statement;
    ~BlockReadsUndone()
    {
        SQLFreeStmt(statement, SQL_UNBIND);
        SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN{1}), 0);
        SQLSetStmtAttr(statement, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
        SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    }
};

// Blocks of rows where every column's buffer holds its values as described and the driver gives a
// single value of a row of a block, for a value that is longer all the same; otherwise one row a
// fetch, after which a longer value is asked for again as every driver allows.
SQLULEN rowsPerFetch(SQLHDBC connection, const std::vector<BoundColumn>& bound)
{
    SQLUINTEGER extensions = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(connection, SQL_GETDATA_EXTENSIONS, &extensions, sizeof extensions, nullptr)) ||
        !(extensions & SQL_GD_BLOCK) || !(extensions & SQL_GD_BOUND))
        return 1;
    std::size_t rowBytes = 0;
    for (const BoundColumn& column : bound) {
        if (!column.bounded)
            return 1;
        rowBytes += static_cast<std::size_t>(column.width);
    }
    return std::clamp<std::size_t>(kBlockBytes / std::max<std::size_t>(rowBytes, 1), 1, kRowsPerBlock);
}

// The whole of a value that did not fit its buffer, asked for again piece by piece.
class WholeValues {
public:
    WholeValues(SQLHSTMT statement, bool inBlocks) : statement_(statement), inBlocks_(inBlocks) {}

    void append(ActivityRows& rows, const BoundColumn& column, std::size_t row)
    {
        if (inBlocks_)
            check(SQLSetPos(statement_, static_cast<SQLSETPOSIROW>(row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE),
                  statement_);
        bytes_.clear();
        for (;;) {
            SQLLEN length = 0;
            const SQLRETURN result =
                SQLGetData(statement_, column.number, column.cType, piece_, sizeof piece_, &length);
            if (result == SQL_NO_DATA)
                break;
            check(result, statement_);
            if (length == SQL_NULL_DATA)
                break;
            const std::size_t room = sizeof piece_ - static_cast<std::size_t>(column.terminator);
            const bool more = length == SQL_NO_TOTAL || static_cast<std::size_t>(length) > room;
            bytes_.append(piece_, more ? room : static_cast<std::size_t>(length));
            if (!more)
                break;
        }
        if (column.cType == SQL_C_WCHAR) {
            wide_.resize(bytes_.size() / sizeof(SQLWCHAR));
            std::memcpy(wide_.data(), bytes_.data(), wide_.size() * sizeof(SQLWCHAR));
            bytes_.clear();
            appendUtf8(bytes_, wide_.data(), wide_.size());
        }
        rows.appendText(bytes_);
    }

private:
    SQLHSTMT statement_;
    bool inBlocks_;
    char piece_[4096];
    std::string bytes_;
    std::vector<SQLWCHAR> wide_;
};

} // namespace

std::unique_ptr<ActivityRows> readRowBlocks(SQLHDBC connection, SQLHSTMT statement,
                                            const std::vector<std::string>& columns)
{
    std::vector<BoundColumn> bound = describe(statement, columns);
    BlockReadsUndone undone{statement};
    SQLULEN rowsPerBlock = rowsPerFetch(connection, bound);
    check(
        SQLSetStmtAttr(statement, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQLULEN{SQL_BIND_BY_COLUMN}), 0),
        statement);
    check(SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rowsPerBlock), 0), statement);
    // A driver may take fewer rows a fetch than asked (and say so): the buffers hold what it takes.
    check(SQLGetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, &rowsPerBlock, 0, nullptr), statement);
    std::vector<SQLUSMALLINT> statuses(rowsPerBlock);
    SQLULEN fetched = 0;
    check(SQLSetStmtAttr(statement, SQL_ATTR_ROW_STATUS_PTR, statuses.data(), 0), statement);
    check(SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0), statement);
    for (BoundColumn& column : bound) {
        column.buffer.reset(new char[rowsPerBlock * static_cast<std::size_t>(column.width)]);
        column.lengths.resize(rowsPerBlock);
        check(SQLBindCol(statement, column.number, column.cType, column.buffer.get(), column.width,
                         column.lengths.data()),
              statement);
    }

    auto rows = std::make_unique<ActivityRows>(columns.size());
    WholeValues whole(statement, rowsPerBlock > 1);
    std::string text; // a wide value as UTF-8
    for (;;) {
        const SQLRETURN result = SQLFetch(statement);
        // A connection lost while reading ends the rows early; that is a failure, not a short result.
        if (result == SQL_NO_DATA)
            break;
        check(result, statement);
        for (std::size_t row = 0; row < fetched; ++row) {
            if (statuses[row] == SQL_ROW_NOROW)
                continue;
            if (statuses[row] == SQL_ROW_ERROR)
                failReading(statement);
            for (const BoundColumn& column : bound) {
                const SQLLEN length = column.lengths[row];
                if (length == SQL_NULL_DATA) {
                    rows->appendNull();
                } else if (column.cut(row)) {
                    whole.append(*rows, column, row);
                } else if (column.cType == SQL_C_WCHAR) {
                    text.clear();
                    appendUtf8(text, reinterpret_cast<const SQLWCHAR*>(column.at(row)),
                               static_cast<std::size_t>(length) / sizeof(SQLWCHAR));
                    rows->appendText(text);
                } else {
                    rows->appendText(std::string_view(column.at(row), static_cast<std::size_t>(length)));
                }
            }
            rows->endRow();
        }
    }
    return rows;
}

} // namespace boardfeed
