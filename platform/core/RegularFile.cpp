#include "RegularFile.h"

namespace platform {

PlatformError notARegularFile(const std::string& shownPath, native::FileKind kind)
{
    const char* what = kind == native::FileKind::Folder   ? "a folder"
                       : kind == native::FileKind::Device ? "a device"
                       : kind == native::FileKind::Fifo   ? "a FIFO"
                       : kind == native::FileKind::Socket ? "a socket"
                                                          : "not a file";
    return PlatformError(ErrorNumber::NotARegularFile, "Not a regular file: " + shownPath + " (" + what + ")");
}

void checkRegularOrMissing(const std::string& nativePath, const std::string& shownPath)
{
    const native::FileKind kind = native::kindOf(nativePath);
    if (kind != native::FileKind::Regular && kind != native::FileKind::Missing)
        throw notARegularFile(shownPath, kind);
}

} // namespace platform
