#pragma once

#include <string>

namespace platform {

// The programs name their files with drive letters ("C:/Wall.ini", "c:\my.ini"). On systems
// without drive letters, drive X: is the folder "x" under the drives folder: the folder named by
// the environment variable WALLBOARD_DRIVES, or a per-user folder when it is unset. Backslashes
// become slashes there. Paths without a drive letter pass unchanged; on Windows nothing is mapped.
std::string drivesFolder();

// The path to hand to the operating system for a path as the programs write it. Creates the
// drive's folder when it does not exist yet, so that a file directly on a drive can be created.
std::string toNativePath(const std::string& path);

// The reverse, for paths that come from the operating system (file dialogs): a native path inside
// a drive's folder becomes "X:/..."; any other path comes back unchanged.
std::string toDrivePath(const std::string& nativePath);

} // namespace platform
