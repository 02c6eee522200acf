#include "SuiteFiles.h"

#include "DriveMapping.h"
#include "NativeFileCalls.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The path made absolute and plain, its links followed as the writer follows them.
fs::path plainPath(const std::string& nativePath)
{
    std::error_code failed;
    const fs::path followed = fs::absolute(native::describeTarget(nativePath).path, failed);
    const fs::path plain = fs::weakly_canonical(followed, failed);
    return failed ? followed.lexically_normal() : plain;
}

#ifdef _WIN32
std::string folded(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
#endif

} // namespace

bool isSameFile(const std::string& nativeA, const std::string& nativeB)
{
    std::error_code failed;
    if (fs::exists(nativeA, failed) && fs::exists(nativeB, failed)) {
        const bool same = fs::equivalent(nativeA, nativeB, failed);
        if (!failed)
            return same;
    }
#ifdef _WIN32
    return folded(plainPath(nativeA).string()) == folded(plainPath(nativeB).string());
#else
    return plainPath(nativeA) == plainPath(nativeB);
#endif
}

const SuiteFile* sameSuiteFile(const std::string& path, const std::vector<SuiteFile>& files)
{
    if (path.empty())
        return nullptr;
    const std::string native = toNativePath(path);
    for (const SuiteFile& file : files)
        if (!file.path.empty() && isSameFile(native, toNativePath(file.path)))
            return &file;
    return nullptr;
}

PlatformError isASuiteFile(const std::string& subject, const SuiteFile& file)
{
    return PlatformError(ErrorNumber::SuiteFile, subject + " is " + file.role + " " + file.path);
}

void checkNotASuiteFile(const std::string& subject, const std::string& path, const std::vector<SuiteFile>& files)
{
    if (const SuiteFile* file = sameSuiteFile(path, files))
        throw isASuiteFile(subject, *file);
}

} // namespace platform
