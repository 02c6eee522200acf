#pragma once

#include "PlatformError.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// An array indexed from 0 to its upper bound in which every access checks the index, and which
// can be resized keeping the elements that stay inside the new bounds. The room behind the upper
// bound grows in steps (it doubles), so that an array filled an element at a time costs no
// reallocation per element, whatever the standard library's own growth.
template <typename T>
class CheckedArray {
public:
    explicit CheckedArray(long long upperBound = 0) { resizePreserve(upperBound); }

    long long upperBound() const { return static_cast<long long>(elements_.size()) - 1; }

    T& at(long long index) { return elements_[checked(index)]; }
    const T& at(long long index) const { return elements_[checked(index)]; }

    void resizePreserve(long long newUpperBound)
    {
        if (newUpperBound < 0)
            throw PlatformError(ErrorNumber::IndexOutOfRange,
                                "Index out of range: upper bound " + std::to_string(newUpperBound));
        const std::size_t size = static_cast<std::size_t>(newUpperBound) + 1;
        makeRoomFor(size);
        elements_.resize(size);
    }

    // The upper bound grows by one and the new last element is `element`.
    void append(T element)
    {
        makeRoomFor(elements_.size() + 1);
        elements_.push_back(std::move(element));
    }

    // Makes room for the elements up to newUpperBound without changing the bounds, so that
    // appending up to there costs no reallocation.
    void reserve(long long newUpperBound)
    {
        if (newUpperBound >= 0)
            elements_.reserve(static_cast<std::size_t>(newUpperBound) + 1);
    }

    // Discards every element and starts again with upper bound newUpperBound, all elements empty.
    void recreate(long long newUpperBound)
    {
        elements_.clear();
        resizePreserve(newUpperBound);
    }

private:
    void makeRoomFor(std::size_t size)
    {
        if (size > elements_.capacity())
            elements_.reserve(std::max(size, 2 * elements_.capacity()));
    }

    std::size_t checked(long long index) const
    {
        if (index < 0 || index > upperBound())
            throw PlatformError(ErrorNumber::IndexOutOfRange, "Index out of range: " + std::to_string(index) +
                                                                  " is outside 0 to " + std::to_string(upperBound()));
        return static_cast<std::size_t>(index);
    }

    std::vector<T> elements_;
};

} // namespace platform
