#include "DriveMapping.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

std::string drivesFolder()
{
    if (const char* configured = std::getenv("WALLBOARD_DRIVES"); configured && *configured)
        return configured;
    // The user's data folder of the XDG base directories.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome == '/')
        return std::string(dataHome) + "/wallboard/drives";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share/wallboard/drives";
}

bool hasDriveLetter(const std::string& path)
{
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

#ifdef _WIN32

std::string toNativePath(const std::string& path) { return path; }
std::string toDrivePath(const std::string& nativePath) { return nativePath; }
void createDriveFolderFor(const std::string&) {}

#else

namespace {

std::string driveFolderOf(const std::string& path)
{
    return drivesFolder() + '/' + static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
}

} // namespace

void createDriveFolderFor(const std::string& path)
{
    if (hasDriveLetter(path)) {
        std::error_code ignored; // a folder that cannot be made fails at the open that needs it
        std::filesystem::create_directories(driveFolderOf(path), ignored);
    }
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
    return driveFolder + (rest.front() == '/' ? "" : "/") + rest;
}

std::string toDrivePath(const std::string& nativePath)
{
    const std::string root = drivesFolder() + '/';
    if (nativePath.compare(0, root.size(), root) != 0 || nativePath.size() <= root.size())
        return nativePath;
    const std::string inside = nativePath.substr(root.size());
    const char drive = inside[0];
    if (!std::isalpha(static_cast<unsigned char>(drive)) || (inside.size() > 1 && inside[1] != '/'))
        return nativePath;
    const std::string rest = inside.size() > 1 ? inside.substr(1) : "/";
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(drive)))) + ':' + rest;
}

#endif

} // namespace platform
