/*
 * Walks rows held in memory as one flat list, with a position that runs from 0 to the row count,
 * where it means the end.
 */
#include "boardfeed/engine/database/ActivityRows.h"

#include "boardfeed/engine/database/DatabaseFailure.h"

#include <utility>

namespace boardfeed {

ActivityRows::ActivityRows(std::size_t columnCount, std::size_t rowCount, std::vector<Value> values)
    : columnCount_(columnCount), rowCount_(rowCount), values_(std::move(values))
{
}

void ActivityRows::moveNext()
{
    if (eof())
        failDatabase("No current row: the rows are already past their end");
    ++position_;
}

const ActivityRows::Value& ActivityRows::value(std::size_t column) const
{
    if (eof())
        failDatabase("No current row");
    if (column >= columnCount_)
        failDatabase("The rows have no column " + std::to_string(column + 1));
    // With three columns, column 1 of the row at position 2 is value 2 * 3 + 1 = 7.
    return values_[position_ * columnCount_ + column];
}

} // namespace boardfeed
