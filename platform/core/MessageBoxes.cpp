#include "MessageBoxes.h"

#include <stdexcept>

namespace platform {

namespace {

MessageBoxes* installed = nullptr;

} // namespace

MessageBoxes& messageBoxes()
{
    if (installed == nullptr)
        throw std::logic_error("no message boxes are installed");
    return *installed;
}

void setMessageBoxes(MessageBoxes* boxes) { installed = boxes; }

} // namespace platform
