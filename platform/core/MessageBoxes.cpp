#include "MessageBoxes.h"

#include "InstalledSeam.h"

namespace platform {

namespace {

InstalledSeam<MessageBoxes> installed("message boxes are");

} // namespace

MessageBoxes& messageBoxes() { return installed.get(); }

void setMessageBoxes(MessageBoxes* boxes) { installed.set(boxes); }

} // namespace platform
