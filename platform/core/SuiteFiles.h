#pragma once

#include "PlatformError.h"

#include <string>
#include <vector>

namespace platform {

// The files that both programs know by their fixed names.
constexpr const char* kWallRosterPath = "C:/Wall.ini"; // Boardfeed's stream table
constexpr const char* kWallPacketPath = "C:/Wall.pak"; // what the wall board reads

// A file that the suite keeps for a purpose of its own, so that no file the programs write may
// take its place: its role in words ("the roster file") and its path as the programs name it
// (a drive path or a native one).
struct SuiteFile {
    std::string role;
    std::string path;
};

// True when the two native paths name one file: the same file of the same device where both
// exist, otherwise the same path once made absolute with their links followed (a link whose file
// does not exist yet names the file it would create); letter case aside on Windows.
bool isSameFile(const std::string& nativeA, const std::string& nativeB);

// The first of the files that is the same file as `path` (both through the drive mapping), or
// null.
const SuiteFile* sameSuiteFile(const std::string& path, const std::vector<SuiteFile>& files);

// "<subject> is <role> <its path>", the failure that refuses to write a file over another file of
// the suite; the subject names the file to be written with its path ("The roster file c:/x.ini").
PlatformError isASuiteFile(const std::string& subject, const SuiteFile& file);

// Raises isASuiteFile when `path` is one of the files.
void checkNotASuiteFile(const std::string& subject, const std::string& path, const std::vector<SuiteFile>& files);

} // namespace platform
