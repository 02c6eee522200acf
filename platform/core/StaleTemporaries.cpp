/*
 * Marks temporary files with the number of the process that writes them and later removes those
 * whose process has ended, judging by the name alone. temporaryNameFor builds the form that
 * writerOf takes apart, so the two must change together.
 */
#include "StaleTemporaries.h"

#include "NativeFileCalls.h"

#include <cctype>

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
    // The last mark counts, as the target's own name may hold one too.
    const std::size_t mark = name.rfind(kMark);
    if (mark == std::string::npos || mark == 0)
        return 0;
    const std::string tail = name.substr(mark + sizeof kMark - 1);
    const std::size_t dot = tail.find('.');
    // For "a.ini.~1234.7" the tail is "1234.7", dot is 4 and the writer is 1234. At most nine
    // digits pass, so stol cannot overflow a 32-bit long.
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
    const std::string folder = nativeFolder.empty() ? "." : nativeFolder;
    for (const std::string& name : native::namesIn(folder)) {
        const long writer = writerOf(name);
        if (writer != 0 && writer != native::currentProcess() && !native::processRuns(writer))
            native::removeFile(folder + '/' + name);
    }
}

} // namespace platform
