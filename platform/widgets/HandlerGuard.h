#pragma once

#include "platform/core/PlatformError.h"

#include <functional>
#include <string>

namespace platform {

// Runs the work of a window handler. An error of any kind that reaches it is shown in one message box and
// the handler ends there, so the window stays usable; the end of the program passes through.
void runHandler(const std::function<void()>& work);

} // namespace platform
