/*
 * Reads, writes, finds and removes the files that tests work on, with contents handled in binary
 * so that line ends compare as stored. The functions on native paths do the work; the shorter ones
 * resolve a name on drive C through TestEnvironment and pass it on.
 */
#pragma once

#include "TestEnvironment.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace testsupport {

inline std::string readBytes(const std::string& nativePath)
{
    std::ifstream in(nativePath, std::ios::binary);
    // A file that cannot be opened gives an empty string, just as an empty file does.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& nativePath, const std::string& bytes)
{
    std::ofstream out(nativePath, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline bool fileExists(const std::string& nativePath) { return std::ifstream(nativePath).good(); }

inline void makeFolder(const std::string& nativePath) { std::filesystem::create_directories(nativePath); }

inline void removeFile(const std::string& nativePath)
{
    std::error_code ignored;
    // The error code keeps a failed removal from throwing.
    std::filesystem::remove(nativePath, ignored);
}

// The files of most tests live on drive C of the test environment; these take the name there.
inline std::string onDrive(const std::string& name) { return TestEnvironment::instance().nativeOnDrive('c', name); }
inline std::string bytesOf(const std::string& name) { return readBytes(onDrive(name)); }
inline void putBytes(const std::string& name, const std::string& bytes) { writeBytes(onDrive(name), bytes); }
inline bool existsOnDrive(const std::string& name) { return fileExists(onDrive(name)); }
inline void removeOnDrive(const std::string& name) { removeFile(onDrive(name)); }

} // namespace testsupport
