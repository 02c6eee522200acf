#pragma once

#include "platform/core/DriveMapping.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace fuzzsupport {

// The drives of the programs in a fresh folder of the system's temporary folder, made once per
// run of a fuzz target, so that its files stay away from the user's.
inline void useFreshDrives()
{
    const char* temporary = std::getenv("TMPDIR");
    std::string folder = std::string(temporary && *temporary ? temporary : "/tmp") + "/wallboard-fuzz-XXXXXX";
    if (!::mkdtemp(folder.data()))
        std::abort();
    ::setenv("WALLBOARD_DRIVES", folder.c_str(), 1);
    (void)platform::createDriveFolderFor("C:/");
}

inline void putBytes(const std::string& drivePath, std::string_view bytes)
{
    std::ofstream out(platform::toNativePath(drivePath), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string bytesOf(const std::string& drivePath)
{
    std::ifstream in(platform::toNativePath(drivePath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A difference between the code and the model: the fuzzer keeps the input that gave it.
inline void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "model differs: %s\n", what);
        std::abort();
    }
}

// The lines of a file as the file layer reads them, written out plainly: a line is the bytes up
// to the next CR, a LF right behind that CR goes with it, and a last line without either comes
// back whole.
inline std::vector<std::string> linesOf(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = at;
        while (end < bytes.size() && bytes[end] != '\r')
            ++end;
        lines.emplace_back(bytes.substr(at, end - at));
        at = end;
        if (at < bytes.size()) {
            ++at; // the CR
            if (at < bytes.size() && bytes[at] == '\n')
                ++at;
        }
    }
    return lines;
}

// The first byte of an input chooses the check that the rest of it goes to: one that builds a
// valid text from the bytes by the format's rules, or one that takes them as any text at all.
template <class BuiltCheck, class AnyCheck>
int checkBuiltOrAny(const uint8_t* data, std::size_t size, BuiltCheck built, AnyCheck any)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1)
        built(text);
    else
        any(text);
    return 0;
}

} // namespace fuzzsupport
