#include "Int16.h"

namespace platform {

void throwOverflow(long long value) { throw PlatformError(ErrorNumber::Overflow, overflowText(value)); }

} // namespace platform
