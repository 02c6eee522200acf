#include "HandlerGuard.h"

#include "platform/core/MessageBoxes.h"
#include "platform/core/PlatformError.h"

namespace platform {

void runHandler(const std::function<void()>& work)
{
    try {
        work();
    } catch (const platform::PlatformError& failure) {
        messageBoxes().showOk(errorMessage(failure));
    }
}

} // namespace platform
