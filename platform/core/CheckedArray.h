#pragma once

#include "PlatformError.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// An array indexed from 0 to its upper bound in which every access checks the index, and which
// can be resized keeping the elements that stay inside the new bounds.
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
        elements_.resize(static_cast<std::size_t>(newUpperBound) + 1);
    }

    // Discards every element and starts again with upper bound newUpperBound, all elements empty.
    void recreate(long long newUpperBound)
    {
        elements_.clear();
        resizePreserve(newUpperBound);
    }

private:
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
