/*
 * Keeps each element's view in step with the buffer that may own its characters: stored texts get
 * a heap copy, file lines are only viewed, and copies_ grows on demand, so it can be shorter than
 * views_.
 */
#include "RosterTexts.h"

#include <cstring>
#include <utility>

void RosterTexts::store(long long index, const std::string& text)
{
    std::string_view& element = views_.at(index); // an index outside the bounds changes nothing
    const auto at = static_cast<std::size_t>(index);
    if (copies_.size() <= at)
        copies_.resize(at + 1);
    std::unique_ptr<char[]> copy;
    if (!text.empty()) {
        copy = std::make_unique<char[]>(text.size());
        std::memcpy(copy.get(), text.data(), text.size());
    }
    // The new copy exists before the old one is released, so a failed allocation leaves the
    // element's old text in place.
    element = std::string_view(copy.get(), text.size());
    copies_[at] = std::move(copy);
}

void RosterTexts::setLine(long long index, std::string_view line)
{
    views_.at(index) = line;
    if (static_cast<std::size_t>(index) < copies_.size())
        copies_[static_cast<std::size_t>(index)].reset();
}

void RosterTexts::resizePreserve(long long newUpperBound)
{
    views_.resizePreserve(newUpperBound);
    if (copies_.size() > static_cast<std::size_t>(newUpperBound) + 1)
        copies_.resize(static_cast<std::size_t>(newUpperBound) + 1);
}

void RosterTexts::recreate(long long newUpperBound)
{
    views_.recreate(newUpperBound);
    copies_.clear();
}
