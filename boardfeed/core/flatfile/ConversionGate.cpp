#include "boardfeed/core/flatfile/ConversionGate.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <chrono>

namespace boardfeed {

namespace {

// Longer than a tick of the clock that stamps files (about 16 ms on Windows): a change made after
// that shows in the time of last change.
constexpr std::int64_t kSettleNs = 50'000'000;

std::int64_t nowNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

// A change is settled once it is older than a tick of that clock. So is one stamped further ahead
// than a tick (a copy that kept the times of a machine whose clock runs ahead): any later write
// stamps the file with an earlier time, which shows, and waiting for that time to pass would have
// the run look at the files at the pass pace for as long.
bool settled(std::int64_t modifiedNs)
{
    const std::int64_t age = nowNs() - modifiedNs;
    return age >= kSettleNs || age < -kSettleNs;
}

} // namespace

#ifdef _WIN32
// The volume and file index tell files apart where the C library's stat gives no inode, and the
// time of last write comes in 100 ns steps instead of whole seconds.
FileIdentity FileIdentity::of(const std::string& nativePath)
{
    FileIdentity identity;
    const HANDLE file =
        CreateFileA(nativePath.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return identity;
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    if (!known)
        return identity;
    const auto joined = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
    // Since 1601 in 100 ns steps; the epoch is 11,644,473,600 seconds later.
    const auto written = joined(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime);
    identity.exists = true;
    identity.device = information.dwVolumeSerialNumber;
    identity.inode = joined(information.nFileIndexHigh, information.nFileIndexLow);
    identity.size = joined(information.nFileSizeHigh, information.nFileSizeLow);
    identity.modifiedNs = (static_cast<std::int64_t>(written) - 116'444'736'000'000'000) * 100;
    return identity;
}
#else
FileIdentity FileIdentity::of(const std::string& nativePath)
{
    FileIdentity identity;
    struct stat status;
    if (stat(nativePath.c_str(), &status) != 0)
        return identity;
    identity.modifiedNs = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    identity.exists = true;
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.inode = static_cast<std::uint64_t>(status.st_ino);
    identity.size = static_cast<std::uint64_t>(status.st_size);
    return identity;
}
#endif

bool FileIdentity::operator==(const FileIdentity& other) const
{
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modifiedNs == other.modifiedNs;
}

bool ConversionGate::NeedsConversion(const std::string& flatPath, const std::string& packetPath) const
{
    // Converted again once the change is old enough to be settled at that conversion: one
    // sooner would be as unsure as the last and need another.
    const bool changeSettledSince = !last_.flatSettled && settled(last_.flat.modifiedNs);
    return changeSettledSince || FilesDiffer(flatPath, packetPath);
}

bool ConversionGate::FilesDiffer(const std::string& flatPath, const std::string& packetPath) const
{
    return !known_ || flatPath != last_.flatPath || packetPath != last_.packetPath ||
           FileIdentity::of(flatPath) != last_.flat || FileIdentity::of(packetPath) != last_.packet;
}

void ConversionGate::BeforeConversion(const std::string& flatPath)
{
    last_.flatPath = flatPath;
    last_.flat = FileIdentity::of(flatPath);
    last_.flatSettled = !last_.flat.exists || settled(last_.flat.modifiedNs);
}

void ConversionGate::AfterConversion(const std::string& packetPath)
{
    last_.packetPath = packetPath;
    last_.packet = FileIdentity::of(packetPath);
    known_ = true;
}

} // namespace boardfeed
