#pragma once

#include <sql.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace boardfeed {

class ActivityRows;

// How many rows one fetch brings at most, and how many bytes the buffers of a block take at most.
constexpr std::size_t kRowsPerBlock = 512;
constexpr std::size_t kBlockBytes = 4 << 20;
// The longest text (in characters as the driver describes the column) that a column's buffer
// holds. A column described longer, or without a length, makes the rows come one a fetch, and
// a value longer than its buffer is then asked for again, whole, after its row's fetch.
constexpr std::size_t kLongestBoundText = 8190;

// Reads all rows of an executed ODBC statement, of each only the columns named (letter case
// aside), in blocks of rows into buffers bound once per column and reused for every block. The
// values reach the rows as the driver's text: numbers as their digits, texts of wide columns
// taken as UTF-16 and written as UTF-8, other texts as the driver's bytes. A null stays null.
// A value longer than its buffer is fetched whole: in blocks where every column's described
// length fits its buffer and the driver gives a single value of a row of a block, otherwise with
// one row a fetch. A column the statement does not give, and every failure of the driver, raise
// the database error. The statement's attributes for block reads are put back and its columns
// unbound before the rows are handed over, also on failure. connection is the statement's own.
std::unique_ptr<ActivityRows> readRowBlocks(SQLHDBC connection, SQLHSTMT statement,
                                            const std::vector<std::string>& columns);

} // namespace boardfeed
