/*
 * Helpers that probe candidate paths in order and turn text into SQL string literals.
 */
#include "ServerFlavour.h"

#include <unistd.h>

namespace testsupport {

std::string firstProgram(const std::vector<std::string>& candidates)
{
    for (const std::string& candidate : candidates)
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    return {};
}

std::string standardQuoted(const std::string& text)
{
    std::string quoted = "'";
    // O'Brien becomes 'O''Brien'; backslashes pass through unchanged, so the server must read them
    // literally.
    for (const char c : text)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

} // namespace testsupport
