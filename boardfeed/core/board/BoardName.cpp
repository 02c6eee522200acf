#include "boardfeed/core/board/BoardName.h"

#include "platform/core/DriveMapping.h"

namespace boardfeed::board {

namespace {

std::string& currentName()
{
    static std::string name;
    return name;
}

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

} // namespace

std::optional<std::string> nameMistake(const std::string& name)
{
    if (name.empty())
        return "a board name has 1 to " + std::to_string(kLongestName) + " characters, not none";
    if (name.size() > kLongestName)
        return "a board name has at most " + std::to_string(kLongestName) + " characters, not " +
               std::to_string(name.size());
    if (name == kDefaultLabel)
        return "'" + kDefaultLabel + "' is the board without a name: leave --board out for it";
    for (const char c : name)
        if (!isNameCharacter(c))
            return "a board name holds only letters, digits, '-' and '_'";
    return std::nullopt;
}

void setCurrent(const std::string& name)
{
    currentName() = name;
    platform::useDrivesOfBoard(name);
}

const std::string& current() { return currentName(); }

std::string fileSuffix() { return currentName().empty() ? std::string() : '-' + currentName(); }

std::string label() { return currentName().empty() ? kDefaultLabel : currentName(); }

} // namespace boardfeed::board
