#pragma once

#include <cctype>
#include <cstddef>
#include <string>

namespace testsupport {

// The name of a case of a parameterised test: its number, then the text that tells it from the
// others with every character that a test name cannot hold as "_" (letters and digits kept):
// caseName(2, "C:/Wall.ini") is "2_C__Wall_ini". Readable in CTest and the same on every run.
inline std::string caseName(std::size_t index, const std::string& text)
{
    std::string name = std::to_string(index);
    if (!text.empty())
        name += '_';
    for (const char c : text)
        name += std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80 ? c : '_';
    return name;
}

} // namespace testsupport
