/*
 * Translates between drive-letter paths and real folders below one drives folder; on Windows paths
 * pass through as they are. Elsewhere that folder is worked out afresh on each call, so a changed
 * environment variable or board counts from the next path on. The two translations create nothing:
 * createDriveFolderFor is a separate step, needed before the first file is written on a new drive.
 */
#include "DriveMapping.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace platform {

namespace {

// "/srv/drives/" and "/srv/drives" name the same folder.
std::string withoutTrailingSlashes(std::string folder)
{
    // Stops at one character so that the root folder "/" is not emptied.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string& boardOfDrives()
{
    static std::string board;
    return board;
}

} // namespace

// The board picks the folder only while WALLBOARD_DRIVES is unset or empty, since drivesFolder
// looks there first.
void useDrivesOfBoard(const std::string& board) { boardOfDrives() = board; }

std::string drivesFolder()
{
    if (const char* configured = std::getenv("WALLBOARD_DRIVES"); configured && *configured)
        return withoutTrailingSlashes(configured);
    const std::string& board = boardOfDrives();
    const std::string below = board.empty() ? "/wallboard/drives" : "/wallboard/boards/" + board + "/drives";
    // The user's data folder of the XDG base directories.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome == '/')
        return std::string(dataHome) + below;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share" + below;
}

bool hasDriveLetter(const std::string& path)
{
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

#ifdef _WIN32

std::string toNativePath(const std::string& path) { return path; }
std::string toDrivePath(const std::string& nativePath) { return nativePath; }
bool createDriveFolderFor(const std::string&) { return false; }

#else

namespace {

// The letter is lowered so that "C:" and "c:" share one folder. Callers check hasDriveLetter
// first, as path[0] is read here.
std::string driveFolderOf(const std::string& path)
{
    return drivesFolder() + '/' + static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
}

// The part of the path below the drives folder, or nothing when the path is not inside it.
std::optional<std::string> insideFolder(const std::string& nativePath, const std::string& folder)
{
    // The closing slash keeps siblings out: "/srv/drives2/c" does not begin with "/srv/drives/".
    // The folder itself gives nothing, so a result is never empty.
    const std::string root = folder == "/" ? folder : folder + '/';
    if (nativePath.compare(0, root.size(), root) != 0 || nativePath.size() <= root.size())
        return std::nullopt;
    return nativePath.substr(root.size());
}

} // namespace

bool createDriveFolderFor(const std::string& path)
{
    if (!hasDriveLetter(path) || std::tolower(static_cast<unsigned char>(path[0])) != 'c')
        return false;
    std::error_code ignored; // a folder that cannot be made fails at the open that needs it
    return std::filesystem::create_directories(driveFolderOf(path), ignored);
}

std::string toNativePath(const std::string& path)
{
    if (!hasDriveLetter(path))
        return path;
    const std::string driveFolder = driveFolderOf(path);

    std::string rest = path.substr(2);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    if (rest.empty())
        return driveFolder;
    // Both "C:\a.ini" and "C:a.ini" end as "c/a.ini" below the drives folder.
    return driveFolder + (rest.front() == '/' ? "" : "/") + rest;
}

std::string toDrivePath(const std::string& nativePath)
{
    const std::string named = drivesFolder();
    std::error_code unresolved;
    // A native path may have its symbolic links resolved, so the resolved folder is tried before
    // the configured spelling.
    const std::string canonical = withoutTrailingSlashes(std::filesystem::weakly_canonical(named, unresolved).string());
    std::optional<std::string> below = insideFolder(nativePath, canonical);
    if (!below)
        below = insideFolder(nativePath, named);
    if (!below)
        return nativePath;
    const std::string& inside = *below;
    const char drive = inside[0];
    // A drive's folder has a one-letter name: "c/my.ini" becomes "C:/my.ini", while "cache/my.ini"
    // stays native.
    if (!std::isalpha(static_cast<unsigned char>(drive)) || (inside.size() > 1 && inside[1] != '/'))
        return nativePath;
    const std::string rest = inside.size() > 1 ? inside.substr(1) : "/";
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(drive)))) + ':' + rest;
}

#endif

} // namespace platform
