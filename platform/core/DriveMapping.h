#pragma once

#include <string>

namespace platform {

// The programs name their files with drive letters ("C:/Wall.ini", "c:\my.ini"). On systems
// without drive letters, drive X: is the folder "x" under the drives folder: the folder named by
// the environment variable WALLBOARD_DRIVES, or a per-user folder when it is unset. Backslashes
// become slashes there. Paths without a drive letter pass unchanged; on Windows nothing is mapped.
std::string drivesFolder();

// True when the path begins with a drive letter and a colon ("C:/Wall.ini", "c:", "D:x").
bool hasDriveLetter(const std::string& path);

// The path to hand to the operating system for a path as the programs write it.
std::string toNativePath(const std::string& path);

// Creates the folder of the path's drive when it does not exist yet, so that a file directly on a
// drive can be created. Paths without a drive letter, and every path on Windows, need nothing.
void createDriveFolderFor(const std::string& path);

// The reverse, for paths that come from the operating system (file dialogs): a native path inside
// a drive's folder becomes "X:/..."; any other path comes back unchanged.
std::string toDrivePath(const std::string& nativePath);

} // namespace platform
