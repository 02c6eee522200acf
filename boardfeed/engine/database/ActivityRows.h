#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace boardfeed {

// The rows of one statement, read to their end when the statement ran and held in memory, so
// that the rows can go back to the first one with every driver (many ODBC drivers give no
// scrollable cursor). Only the columns asked for are kept, in the order they were asked for and
// reached by that place. Texts are 8-bit strings; a null value has no text.
class ActivityRows {
public:
    using Value = std::optional<std::string>;

    // values: the rows one after the other, columnCount values each.
    ActivityRows(std::size_t columnCount, std::size_t rowCount, std::vector<Value> values);

    // True when the position is past the last row (at once for a set without rows).
    bool eof() const { return position_ >= rowCount_; }
    // The first row becomes current; a set without rows stays at its end.
    void moveFirst() { position_ = 0; }
    // The next row becomes current, or the position goes past the last row. Past the last row
    // there is no next one: that raises the database error.
    void moveNext();
    // The value of the column at that place among the columns asked for, in the current row.
    // No current row raises the database error.
    const Value& value(std::size_t column) const;

private:
    std::size_t columnCount_;
    std::size_t rowCount_;
    std::vector<Value> values_;
    std::size_t position_ = 0;
};

} // namespace boardfeed
