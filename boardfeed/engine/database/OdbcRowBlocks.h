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
// taken as UTF-16 and written as UTF-8, other texts as the driver's bytes. A null stays null, and
// a value longer than its buffer (a column described shorter than its values) is fetched whole:
// in blocks where the driver gives a single value of a row of a block, otherwise one row a fetch. A column the
// statement does not give, and every failure of the driver, raise the database error. The statement's attributes for
// block reads are put back and its columns unbound before the rows are handed over, also on failure. connection is the
// statement's own, asked whether its driver reads a single value of a block.
std::unique_ptr<ActivityRows> readRowBlocks(SQLHDBC connection, SQLHSTMT statement,
                                            const std::vector<std::string>& columns);

} // namespace boardfeed
