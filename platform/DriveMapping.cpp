/*
 * Translates between drive-letter paths and folders under one root, which is looked up again on
 * each call. On Windows both directions return their input. Elsewhere the drive letter becomes a
 * lower-case folder name and comes back in upper case, so a round trip can change case and
 * slashes. Only createDriveFolderFor touches the disk; the translations just build strings.
 */
#include "DriveMapping.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform {

std::string drivesFolder()
{
    // A variable set to an empty string counts as unset.
    if (const char* configured = std::getenv("WALLBOARD_DRIVES"); configured && *configured)
        return configured;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("wallboard/drives"))
        .toStdString();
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
    if (hasDriveLetter(path))
        QDir().mkpath(QString::fromStdString(driveFolderOf(path)));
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
    // "C:\my.ini" and "C:my.ini" both give "/c/my.ini" under the root, since a missing slash is
    // added.
    return driveFolder + (rest.front() == '/' ? "" : "/") + rest;
}

std::string toDrivePath(const std::string& nativePath)
{
    const std::string root = drivesFolder() + '/';
    // The size test also turns back the bare root, so inside[0] below exists.
    if (nativePath.compare(0, root.size(), root) != 0 || nativePath.size() <= root.size())
        return nativePath;
    const std::string inside = nativePath.substr(root.size());
    const char drive = inside[0];
    // A drive folder's name is a single letter: under the root, "c" becomes "C:/", while "cd/x"
    // comes back unchanged.
    if (!std::isalpha(static_cast<unsigned char>(drive)) || (inside.size() > 1 && inside[1] != '/'))
        return nativePath;
    const std::string rest = inside.size() > 1 ? inside.substr(1) : "/";
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(drive)))) + ':' + rest;
}

#endif

} // namespace platform
