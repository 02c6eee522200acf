#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

inline std::string readBytes(const std::string& nativePath)
{
    std::ifstream in(nativePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& nativePath, const std::string& bytes)
{
    std::ofstream out(nativePath, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline bool fileExists(const std::string& nativePath) { return std::ifstream(nativePath).good(); }

} // namespace testsupport
