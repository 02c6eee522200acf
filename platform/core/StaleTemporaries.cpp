#include "StaleTemporaries.h"

#include "NativeFileCalls.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

constexpr char kMark[] = ".~";

bool allDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (unsigned char c : text)
        if (!std::isdigit(c))
            return false;
    return true;
}

// The process that wrote a temporary file, or 0 when the name is not one of a temporary file.
long writerOf(const std::string& name)
{
    const std::size_t mark = name.rfind(kMark);
    if (mark == std::string::npos || mark == 0)
        return 0;
    const std::string tail = name.substr(mark + sizeof kMark - 1);
    const std::size_t dot = tail.find('.');
    if (dot == std::string::npos || !allDigits(tail.substr(0, dot)) || !allDigits(tail.substr(dot + 1)) || dot > 9)
        return 0;
    return std::stol(tail.substr(0, dot));
}

} // namespace

std::string temporaryNameFor(const std::string& nativeTarget)
{
    static unsigned long counter = 0;
    return nativeTarget + kMark + std::to_string(native::currentProcess()) + '.' + std::to_string(++counter);
}

void removeStaleTemporaries(const std::string& nativeFolder)
{
    namespace fs = std::filesystem;
    std::error_code unreadable; // a folder that cannot be listed has nothing to clean up
    for (fs::directory_iterator entry(nativeFolder.empty() ? "." : nativeFolder, unreadable), end;
         !unreadable && entry != end; entry.increment(unreadable)) {
        const long writer = writerOf(entry->path().filename().string());
        if (writer != 0 && writer != native::currentProcess() && !native::processRuns(writer))
            native::removeFile(entry->path().string());
    }
}

} // namespace platform
