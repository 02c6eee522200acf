#include "boardfeed/engine/run/FileChangeWatch.h"

#include "platform/qt/QtText.h"

#include <QFileInfo>

#ifdef __linux__
#include <sys/vfs.h>
#endif

namespace boardfeed {

namespace {

// File systems whose changes by other machines never reach this one's notifications.
bool onNetworkFileSystem(const QString& folder)
{
#ifdef __linux__
    struct statfs about {};
    if (statfs(QFile::encodeName(folder).constData(), &about) != 0)
        return false;
    switch (static_cast<unsigned long>(about.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
        return true;
    default:
        return false;
    }
#else
    (void)folder;
    return false;
#endif
}

} // namespace

FileChangeWatch::FileChangeWatch()
{
    const auto changed = [this] {
        changed_ = true;
        Rewatch(); // a file renamed over or deleted is no longer watched
    };
    QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, changed);
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, changed);
}

void FileChangeWatch::Follow(const std::string& flatFile, const std::string& packetFile)
{
    const QString flat = platform::toQt(flatFile), packet = platform::toQt(packetFile);
    if (flat == flatFile_ && packet == packetFile_) {
        // A folder that appeared, or a watch given back, ends the checking; asked once a second,
        // so that a refused watch is not asked for (and warned of) at every pass.
        if (!Notified() && sinceRewatch_.hasExpired(kRewatchPauseMs))
            Rewatch();
        return;
    }
    flatFile_ = flat;
    packetFile_ = packet;
    changed_ = true;
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    Rewatch();
}

void FileChangeWatch::Rewatch()
{
    sinceRewatch_.start();
    unavailable_.clear();
    for (const QString& file : {flatFile_, packetFile_}) {
        const QString folder = QFileInfo(file).absolutePath();
        if (!watcher_.directories().contains(folder)) {
            if (!QFileInfo(folder).isDir())
                unavailable_ = folder + QStringLiteral(" does not exist yet");
            else if (onNetworkFileSystem(folder))
                unavailable_ = folder + QStringLiteral(" is on a network file system");
            else if (!watcher_.addPath(folder))
                unavailable_ = folder + QStringLiteral(" cannot be watched (the system's watches are used up)");
        }
        // A file that does not exist yet is watched through its folder until it does.
        if (QFileInfo::exists(file) && !watcher_.files().contains(file))
            watcher_.addPath(file);
    }
}

std::string FileChangeWatch::Unavailable() const { return platform::fromQt(unavailable_); }

bool FileChangeWatch::TakeChange()
{
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

} // namespace boardfeed
