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
    : notifications_(FolderNotifications::make(
          [this](const QString& path, FolderNotifications::Change change) { Changed(path, change); }))
{
    written_.setSingleShot(true);
    written_.setInterval(kWrittenLookMs);
    QObject::connect(&written_, &QTimer::timeout, [this] { changed_ = true; });
}

FileChangeWatch::~FileChangeWatch() = default;

void FileChangeWatch::Changed(const QString& path, FolderNotifications::Change change)
{
    // Other files of the folders (the temporaries of a replacement among them) change nothing.
    const bool aFolder = path == flatFolder_ || path == packetFolder_;
    if (!aFolder && path != flatFile_ && path != packetFile_)
        return;
    if (change == FolderNotifications::Change::Whole)
        changed_ = true;
    else if (!written_.isActive())
        written_.start();
    if (aFolder)
        Rewatch(); // a folder that went is watched again once it is back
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
    flatFolder_ = QFileInfo(flat).absolutePath();
    packetFolder_ = QFileInfo(packet).absolutePath();
    changed_ = true;
    notifications_->clear();
    Rewatch();
}

void FileChangeWatch::Rewatch()
{
    sinceRewatch_.start();
    unavailable_.clear();
    for (const QString& file : {flatFile_, packetFile_}) {
        if (notifications_->watchesFolderOf(file))
            continue;
        const QString folder = QFileInfo(file).absolutePath();
        if (!QFileInfo(folder).isDir())
            unavailable_ = folder + QStringLiteral(" does not exist yet");
        else if (onNetworkFileSystem(folder))
            unavailable_ = folder + QStringLiteral(" is on a network file system");
        else if (!notifications_->watchFolderOf(file))
            unavailable_ = folder + QStringLiteral(" cannot be watched (the system's watches are used up)");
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
