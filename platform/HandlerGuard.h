#pragma once

#include "PlatformError.h"

#include <functional>
#include <string>

namespace platform {

// Runs the work of a window handler. An error that reaches it is shown in one message box and
// the handler ends there, so the window stays usable; the end of the program passes through.
void runHandler(const std::function<void()>& work);

// How an error that reaches a handler is told to the user: "Error <number>: <description>".
std::string errorMessage(const PlatformError& failure);

} // namespace platform
