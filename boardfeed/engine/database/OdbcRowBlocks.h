#pragma once

#include <sql.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace boardfeed {

class ActivityRows;

// How many rows one fetch of a driver with block reads brings at most.
constexpr std::size_t kRowsPerBlock = 512;
// The widest text (in bytes, or UTF-16 units) of a value that a column's buffer holds: a longer
// value is read in full by a second request for that value alone.
constexpr std::size_t kWidestBoundText = 255;

// Reads all rows of an executed ODBC statement, of each only the columns named (letter case
// aside), in blocks of rows into buffers bound once per column and reused for every block. The
// values reach the rows as the driver's text: numbers as their digits, texts of wide columns
// taken as UTF-16 and written as UTF-8, other texts as the driver's bytes. A null stays null, and
// a value longer than its buffer is fetched whole. A column the statement does not give, and
// every failure of the driver, raise the database error. The statement's attributes for block
// reads are put back and its columns unbound before the rows are handed over, also on failure.
// connection is the statement's own, asked whether its driver reads a single value of a block.
std::unique_ptr<ActivityRows> readRowBlocks(SQLHDBC connection, SQLHSTMT statement,
                                            const std::vector<std::string>& columns);

} // namespace boardfeed
