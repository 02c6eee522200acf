/*
 * Turns a PlatformError thrown by a handler's work into a message box; an exception of another
 * type leaves runHandler uncaught.
 */
#include "HandlerGuard.h"

#include "MessageBoxes.h"
#include "PlatformError.h"

namespace platform {

void runHandler(const std::function<void()>& work)
{
    try {
        work();
    } catch (const platform::PlatformError& failure) {
        messageBoxes().showOk(errorMessage(failure));
    }
}

std::string errorMessage(const PlatformError& failure)
{
    return "Error " + std::to_string(failure.code()) + ": " + failure.description();
}

} // namespace platform
