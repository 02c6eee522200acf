#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boardfeed {

// The rows of one statement, read to their end when the statement ran and held in memory, so
// that the rows can go back to the first one with every driver (many ODBC drivers give no
// scrollable cursor). Only the columns asked for are kept, in the order they were asked for and
// reached by that place. Texts are 8-bit strings; a null value has no text.
//
// The texts of all values lie one after the other in one block of bytes, each found by where it
// ends, so that reading many rows costs no allocation per value.
class ActivityRows {
public:
    using Value = std::optional<std::string>;

    // No rows yet: the reader appends them, value by value, each row closed by endRow.
    explicit ActivityRows(std::size_t columnCount);
    // values: the rows one after the other, columnCount values each.
    ActivityRows(std::size_t columnCount, std::size_t rowCount, const std::vector<Value>& values);

    // The next value of the row being read: a text, or null.
    void appendText(std::string_view text);
    void appendNull();
    // The row being read is complete: columnCount values were appended since the last one.
    void endRow();

    // True when the position is past the last row (at once for a set without rows).
    bool eof() const { return position_ >= rowCount_; }
    // The first row becomes current; a set without rows stays at its end.
    void moveFirst() { position_ = 0; }
    // The next row becomes current, or the position goes past the last row. Past the last row
    // there is no next one: that raises the database error.
    void moveNext();
    // The value of the column at that place among the columns asked for, in the current row.
    // No current row raises the database error.
    Value value(std::size_t column) const;

private:
    // A null value ends where the one before it ends, with this bit set.
    static constexpr std::size_t kNullBit = ~(~std::size_t{0} >> 1);

    std::size_t columnCount_;
    std::size_t rowCount_ = 0;
    std::string bytes_;             // every text, one after the other
    std::vector<std::size_t> ends_; // where each value's text ends in bytes_, kNullBit for null
    std::size_t position_ = 0;
};

} // namespace boardfeed
