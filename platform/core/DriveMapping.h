#pragma once

#include <string>

namespace platform {

// The programs name their files with drive letters ("C:/Wall.ini", "c:\my.ini"). On systems
// without drive letters, drive X: is the folder "x" under the drives folder: the folder named by
// the environment variable WALLBOARD_DRIVES, or a per-user folder when it is unset. Backslashes
// become slashes there. Paths without a drive letter pass unchanged; on Windows nothing is mapped.
// A drive exists where its folder exists; only drive C: is made when it is first written.
std::string drivesFolder();

// Gives every board of a program its own per-user drives folder, boards/<board>/drives beside the
// one of the program without a board; an empty name goes back to that one. WALLBOARD_DRIVES still
// names the folder where it is set. Set once at start, before any path is mapped.
void useDrivesOfBoard(const std::string& board);

// True when the path begins with a drive letter and a colon ("C:/Wall.ini", "c:", "D:x").
bool hasDriveLetter(const std::string& path);

// The path to hand to the operating system for a path as the programs write it.
std::string toNativePath(const std::string& path);

// Creates the folder of drive C: when the path is on it and the folder does not exist yet, so that
// a new machine can start at once; true when it made the folder now. Another drive letter is left
// alone: a path on it fails as a path not found. Nothing is needed on Windows.
bool createDriveFolderFor(const std::string& path);

// The reverse, for paths that come from the operating system (file dialogs): a native path inside
// a drive's folder becomes "X:/..."; any other path comes back unchanged. The drives folder is
// recognised also as named with a trailing slash or through a symbolic link.
std::string toDrivePath(const std::string& nativePath);

} // namespace platform
