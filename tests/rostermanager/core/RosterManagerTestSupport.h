#pragma once

#include "FileHelpers.h"
#include "TestEnvironment.h"

#include <string>

namespace rostermanagertest {

using testsupport::bytesOf;
using testsupport::existsOnDrive;
using testsupport::onDrive;
using testsupport::putBytes;

// One written roster line: its characters, the roster's own CR, then CR LF.
inline std::string line(const std::string& text) { return text + "\r\r\n"; }

// A roster file as RosterManager writes it: the header naming path, then entries ";d<n>", "t<n>".
inline std::string headedFileOf(const std::string& path, int entries)
{
    std::string bytes = line(";Ini File =" + path);
    for (int n = 1; n <= entries; ++n)
        bytes += line(";d" + std::to_string(n)) + line("t" + std::to_string(n));
    return bytes;
}

} // namespace rostermanagertest
