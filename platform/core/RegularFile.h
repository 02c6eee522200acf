#pragma once

#include "NativeFileCalls.h"
#include "PlatformError.h"

#include <string>

namespace platform {

// Only a regular file is ever read or written: a folder, a device, a FIFO or a socket is refused
// before it is opened, by every reader and writer of the programs, with one message.

// "Not a regular file: C:/Wall.pak (a FIFO)", shownPath as the program names the file.
PlatformError notARegularFile(const std::string& shownPath, native::FileKind kind);

// Raises notARegularFile when the native path, its links followed, names anything but a regular
// file; a path that names nothing yet passes, for the writer that creates it.
void checkRegularOrMissing(const std::string& nativePath, const std::string& shownPath);

} // namespace platform
