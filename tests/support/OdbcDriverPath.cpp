/*
 * Looks for a driver library in three fixed folders, then in the "odbc" folder under each entry of
 * /usr/lib, and returns the first regular file found.
 */
#include "OdbcDriverPath.h"

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace testsupport {

std::string odbcDriverPath(const std::string& library)
{
    std::vector<fs::path> folders{"/usr/lib/odbc", "/usr/lib64/odbc", "/usr/local/lib/odbc"};
    std::error_code unreadable;
    // With the error code, a /usr/lib that cannot be opened gives no entries instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator("/usr/lib", unreadable))
        folders.push_back(entry.path() / "odbc"); // the multiarch folders, /usr/lib/x86_64-linux-gnu/odbc
    for (const fs::path& folder : folders) {
        std::error_code missing;
        if (fs::is_regular_file(folder / library, missing))
            return (folder / library).string();
    }
    return {};
}

} // namespace testsupport
