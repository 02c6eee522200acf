#pragma once

#include "platform/core/CheckedArray.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One of the roster's arrays of texts: indexed from 0 to its upper bound, every access checked,
// resizable keeping the elements inside the new bounds. A line that a read took from the file is
// seen in place in the file's bytes, which the roster object keeps while the line is in the array;
// a text that the caller stores is a copy the array keeps for that element, given up when the
// element is stored again or dropped. A read of many entries then costs no allocation or copy per
// line, and an element is no more than a view of its text.
class RosterTexts {
public:
    explicit RosterTexts(long long upperBound) : views_(upperBound) {}

    long long upperBound() const { return views_.upperBound(); }
    std::string_view at(long long index) const { return views_.at(index); }

    // Element index becomes a copy of the text.
    void store(long long index, const std::string& text);
    // Element index becomes the line, seen in place.
    void setLine(long long index, std::string_view line);
    // The upper bound grows by one and the new last element is the line, seen in place.
    void appendLine(std::string_view line) { views_.append(line); }

    void resizePreserve(long long newUpperBound);
    void recreate(long long newUpperBound);
    // Makes room for the elements up to newUpperBound without changing the bounds.
    void reserve(long long newUpperBound) { views_.reserve(newUpperBound); }

private:
    platform::CheckedArray<std::string_view> views_;
    std::vector<std::unique_ptr<char[]>> copies_; // copies_[n]: the copy that element n shows, if any
};
