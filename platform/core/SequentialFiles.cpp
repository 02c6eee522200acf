#include "SequentialFiles.h"

#include "DriveMapping.h"
#include "PlatformError.h"

#include <cerrno>
#include <filesystem>
#include <limits>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#define WALLBOARD_GETPID _getpid
#else
#include <sys/stat.h>
#include <unistd.h>
#define WALLBOARD_GETPID getpid
#endif

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr char kCr = '\x0D';
constexpr char kLf = '\x0A';

// Characters that no file name may hold, on any system, so that a wildcard pattern such as
// "C:\*.ini" fails as a file name everywhere.
bool holdsWildcardOrReserved(const std::string& path) { return path.find_first_of("*?\"<>|") != std::string::npos; }

PlatformError notOpen(int16_t fileNr)
{
    return PlatformError(ErrorNumber::FileNumberNotOpen, "File number " + std::to_string(fileNr) + " is not open");
}

PlatformError deviceError(const std::string& path)
{
    return PlatformError(ErrorNumber::DeviceError, "Device error on the file: " + path);
}

bool folderExists(const std::string& nativePath)
{
    std::error_code ignored;
    const fs::path parent = fs::path(nativePath).parent_path();
    return parent.empty() || fs::is_directory(parent, ignored);
}

PlatformError openFailure(int error, const std::string& path, const std::string& nativePath)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        if (!folderExists(nativePath))
            return PlatformError(ErrorNumber::FolderNotFound, "Folder not found: " + path);
        return PlatformError(ErrorNumber::FileNotFound, "File not found: " + path);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return PlatformError(ErrorNumber::AccessDenied, "Access to the file denied: " + path);
    default:
        return deviceError(path);
    }
}

std::string readWhole(std::FILE* stream, bool& failed)
{
    std::string content;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        content.append(buffer, got);
    failed = std::ferror(stream) != 0;
    return content;
}

// Creates a fresh temporary file beside the target; it never exists before.
std::FILE* createTemporaryBeside(const std::string& nativeTarget, std::string& temporaryPath, int& error)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = nativeTarget + ".~" + std::to_string(WALLBOARD_GETPID()) + '.' + std::to_string(++counter);
        errno = 0;
        if (std::FILE* stream = std::fopen(temporaryPath.c_str(), "wbx"))
            return stream;
        error = errno;
        if (error != EEXIST)
            return nullptr;
    }
    return nullptr;
}

bool syncToDisk(std::FILE* stream)
{
#ifdef _WIN32
    return _commit(_fileno(stream)) == 0;
#else
    return fsync(fileno(stream)) == 0;
#endif
}

// A file that is replaced keeps the permissions that its user gave it.
void keepPermissionsOf(const std::string& nativeTarget, std::FILE* stream)
{
#ifdef _WIN32
    (void)nativeTarget;
    (void)stream;
#else
    struct stat existing {};
    if (::stat(nativeTarget.c_str(), &existing) == 0)
        (void)::fchmod(fileno(stream), existing.st_mode & 07777);
#endif
}

} // namespace

SequentialFiles& SequentialFiles::instance()
{
    static SequentialFiles files;
    return files;
}

SequentialFiles::~SequentialFiles() { closeAll(); }

int16_t SequentialFiles::freeFile() const
{
    int16_t candidate = 1;
    for (const auto& entry : files_) {
        if (entry.first != candidate)
            break;
        if (candidate == std::numeric_limits<int16_t>::max())
            throw PlatformError(ErrorNumber::TooManyFiles, "Too many files are open");
        ++candidate;
    }
    return candidate;
}

void SequentialFiles::checkNumberFree(int16_t fileNr) const
{
    if (fileNr <= 0)
        throw PlatformError(ErrorNumber::FileNumberNotOpen, "Bad file number: " + std::to_string(fileNr));
    if (isOpen(fileNr))
        throw PlatformError(ErrorNumber::FileNumberInUse,
                            "File number " + std::to_string(fileNr) + " is already in use");
}

std::string SequentialFiles::nativeFileToOpen(const std::string& path, int16_t fileNr) const
{
    checkNumberFree(fileNr);
    if (path.empty() || holdsWildcardOrReserved(path) || path.back() == '/' || path.back() == '\\')
        throw PlatformError(ErrorNumber::BadFileName, "Bad file name: " + path);
    std::string native = toNativePath(path);
    std::error_code ignored;
    if (fs::is_directory(native, ignored))
        throw PlatformError(ErrorNumber::AccessDenied, "Access to the file denied: " + path);
    return native;
}

void SequentialFiles::openForInput(const std::string& path, int16_t fileNr)
{
    const std::string native = nativeFileToOpen(path, fileNr);
    errno = 0;
    std::FILE* stream = std::fopen(native.c_str(), "rb");
    if (!stream)
        throw openFailure(errno, path, native);
    bool failed = false;
    OpenFile file;
    file.path = path;
    file.content = readWhole(stream, failed);
    std::fclose(stream);
    if (failed)
        throw deviceError(path);
    files_.emplace(fileNr, std::move(file));
}

void SequentialFiles::openForOutput(const std::string& path, int16_t fileNr, Durability durability)
{
    const std::string native = nativeFileToOpen(path, fileNr);
    createDriveFolderFor(path);
#ifndef _WIN32
    if (::access(native.c_str(), F_OK) == 0 && ::access(native.c_str(), W_OK) != 0)
        throw PlatformError(ErrorNumber::AccessDenied, "Access to the file denied: " + path);
#endif

    OpenFile file;
    int error = 0;
    file.stream = createTemporaryBeside(native, file.nativeTemporary, error);
    if (!file.stream)
        throw openFailure(error, path, native);
    keepPermissionsOf(native, file.stream);
    file.forOutput = true;
    file.path = path;
    file.nativeTarget = native;
    file.durability = durability;
    files_.emplace(fileNr, std::move(file));
}

SequentialFiles::OpenFile& SequentialFiles::openFile(int16_t fileNr, bool forOutput)
{
    const auto found = files_.find(fileNr);
    if (found == files_.end())
        throw notOpen(fileNr);
    if (found->second.forOutput != forOutput)
        throw PlatformError(ErrorNumber::WrongFileMode, "The file " + found->second.path + " is not open for " +
                                                            (forOutput ? "writing" : "reading"));
    return found->second;
}

void SequentialFiles::write(int16_t fileNr, std::string_view bytes)
{
    OpenFile& file = openFile(fileNr, true);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.stream) != bytes.size()) {
        file.writeFailed = true;
        throw deviceError(file.path);
    }
}

void SequentialFiles::print(int16_t fileNr, std::string_view text)
{
    std::string line;
    line.reserve(text.size() + 2);
    line.append(text).append({kCr, kLf});
    write(fileNr, line);
}

void SequentialFiles::writeQuoted(int16_t fileNr, std::string_view text)
{
    std::string record;
    record.reserve(text.size() + 4);
    record.append(1, '"').append(text).append(1, '"').append({kCr, kLf});
    write(fileNr, record);
}

std::string SequentialFiles::lineInput(int16_t fileNr)
{
    OpenFile& file = openFile(fileNr, false);
    if (file.position >= file.content.size())
        throw PlatformError(ErrorNumber::ReadPastEnd, "Read past the end of the file " + file.path);
    const std::size_t end = file.content.find(kCr, file.position);
    if (end == std::string::npos) {
        std::string line = file.content.substr(file.position);
        file.position = file.content.size();
        return line;
    }
    std::string line = file.content.substr(file.position, end - file.position);
    file.position = end + 1;
    if (file.position < file.content.size() && file.content[file.position] == kLf)
        ++file.position;
    return line;
}

bool SequentialFiles::eof(int16_t fileNr) const
{
    const auto found = files_.find(fileNr);
    if (found == files_.end())
        throw notOpen(fileNr);
    if (found->second.forOutput)
        throw PlatformError(ErrorNumber::WrongFileMode, "The file " + found->second.path + " is not open for reading");
    return found->second.position >= found->second.content.size();
}

void SequentialFiles::close(int16_t fileNr)
{
    const auto found = files_.find(fileNr);
    if (found == files_.end())
        throw notOpen(fileNr);
    OpenFile file = std::move(found->second);
    files_.erase(found);
    if (!file.forOutput)
        return;

    bool complete = !file.writeFailed && std::fflush(file.stream) == 0;
    if (complete && file.durability == Durability::Synced)
        complete = syncToDisk(file.stream);
    complete = std::fclose(file.stream) == 0 && complete;
    std::error_code renameError;
    if (complete)
        fs::rename(file.nativeTemporary, file.nativeTarget, renameError);
    if (!complete || renameError) {
        std::error_code ignored;
        fs::remove(file.nativeTemporary, ignored);
        throw renameError ? openFailure(renameError.value(), file.path, file.nativeTarget) : deviceError(file.path);
    }
}

void SequentialFiles::closeAll() noexcept
{
    while (!files_.empty()) {
        try {
            close(files_.begin()->first);
        } catch (const PlatformError&) {
            // The program is ending or the table is being cleared; nothing is left to tell.
        }
    }
}

} // namespace platform
