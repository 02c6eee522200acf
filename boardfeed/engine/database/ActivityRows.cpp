#include "boardfeed/engine/database/ActivityRows.h"

#include "boardfeed/engine/database/DatabaseFailure.h"

namespace boardfeed {

ActivityRows::ActivityRows(std::size_t columnCount) : columnCount_(columnCount) {}

ActivityRows::ActivityRows(std::size_t columnCount, std::size_t rowCount, const std::vector<Value>& values)
    : columnCount_(columnCount)
{
    for (std::size_t row = 0; row < rowCount; ++row) {
        for (std::size_t column = 0; column < columnCount; ++column) {
            const Value& value = values.at(row * columnCount + column);
            if (value)
                appendText(*value);
            else
                appendNull();
        }
        endRow();
    }
}

void ActivityRows::appendText(std::string_view text)
{
    bytes_.append(text);
    ends_.push_back(bytes_.size());
}

void ActivityRows::appendNull() { ends_.push_back(bytes_.size() | kNullBit); }

void ActivityRows::endRow()
{
    ++rowCount_;
    if (ends_.size() != rowCount_ * columnCount_)
        failDatabase("A row of " + std::to_string(columnCount_) + " values was read with " +
                     std::to_string(ends_.size() - (rowCount_ - 1) * columnCount_));
}

void ActivityRows::moveNext()
{
    if (eof())
        failDatabase("No current row: the rows are already past their end");
    ++position_;
}

ActivityRows::Value ActivityRows::value(std::size_t column) const
{
    if (eof())
        failDatabase("No current row");
    if (column >= columnCount_)
        failDatabase("The rows have no column " + std::to_string(column + 1));
    const std::size_t place = position_ * columnCount_ + column;
    const std::size_t end = ends_[place];
    if (end & kNullBit)
        return std::nullopt;
    const std::size_t begin = place == 0 ? 0 : ends_[place - 1] & ~kNullBit;
    return std::string(bytes_, begin, end - begin);
}

} // namespace boardfeed
