#pragma once

#include "FileHelpers.h"
#include "TestEnvironment.h"

#include <string>

namespace rostermanagertest {

// Roster files of these tests live on drive C of the test environment.
inline std::string onDrive(const std::string& name) { return testsupport::TestEnvironment::instance().nativeOnDrive('c', name); }
inline std::string bytesOf(const std::string& name) { return testsupport::readBytes(onDrive(name)); }
inline void putBytes(const std::string& name, const std::string& bytes) { testsupport::writeBytes(onDrive(name), bytes); }
inline bool existsOnDrive(const std::string& name) { return testsupport::fileExists(onDrive(name)); }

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
