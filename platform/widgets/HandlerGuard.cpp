#include "HandlerGuard.h"

#include "platform/core/MessageBoxes.h"
#include "platform/core/PlatformError.h"

#include <exception>

namespace platform {

void runHandler(const std::function<void()>& work)
{
    // An exception that left a handler would end in the window system's event loop, which
    // cannot pass it on: whatever reaches here is told to the user, and the program goes on.
    try {
        work();
    } catch (const platform::PlatformError& failure) {
        messageBoxes().showOk(errorMessage(failure));
    } catch (const std::exception& failure) {
        messageBoxes().showOk(std::string("Error: ") + failure.what());
    } catch (...) {
        messageBoxes().showOk("Error: an unknown failure ended the action.");
    }
}

} // namespace platform
