// Linux: inotify on the folders, so that a file written in place is told of as a whole change once
// it is closed (its writes before only as writes), and a rename over it, a new file and a
// deletion by their names.
#include "boardfeed/engine/run/FileChangeWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <map>

namespace boardfeed {

namespace {

// The two SELF events tell of the folder itself and carry no file name, so readEvents passes on
// the folder's path for them.
constexpr std::uint32_t kFolderEvents =
    IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;

class InotifyFolders : public FolderNotifications {
public:
    // When inotify cannot be started, fd_ stays negative and no notifier is made: watchFolderOf
    // then refuses each folder and folders_ stays empty.
    explicit InotifyFolders(Changed changed)
        : changed_(std::move(changed)), fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ < 0)
            return;
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
    }
    ~InotifyFolders() override
    {
        // The notifier goes first, so that the event loop no longer polls the descriptor when it
        // is closed.
        notifier_.reset();
        if (fd_ >= 0)
            close(fd_);
    }

    bool watchFolderOf(const QString& file) override
    {
        const QString folder = QFileInfo(file).absolutePath();
        const int watch = fd_ < 0 ? -1 : inotify_add_watch(fd_, QFile::encodeName(folder).constData(), kFolderEvents);
        if (watch < 0)
            return false;
        // The system gives the same watch number for a folder already watched, so two files in one
        // folder share one entry.
        folders_[watch] = folder;
        return true;
    }
    bool watchesFolderOf(const QString& file) const override
    {
        const QString folder = QFileInfo(file).absolutePath();
        for (const auto& watched : folders_)
            if (watched.second == folder)
                return true;
        return false;
    }
    void clear() override
    {
        // Events still queued for a removed watch, its IN_IGNORED among them, find no folder in
        // readEvents and are skipped.
        for (const auto& watched : folders_)
            inotify_rm_watch(fd_, watched.first);
        folders_.clear();
    }

private:
    void readEvents()
    {
        alignas(inotify_event) char buffer[16 * 1024];
        // Reads until nothing is queued. IN_NONBLOCK makes the last read fail instead of holding
        // up the event loop.
        for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // An event is a fixed header and len bytes of padded name: with a header of 16 and
                // a len of 16, the next one starts 32 bytes on.
                at += sizeof(inotify_event) + event->len;
                const auto folder = folders_.find(event->wd);
                // An overflow belongs to no watch, so it is handled before an unknown folder is
                // skipped. The loop walks a copy because the callback may change folders_ through
                // clear or watchFolderOf.
                if (event->mask & IN_Q_OVERFLOW) {
                    for (const auto& watched : std::map<int, QString>(folders_))
                        changed_(watched.second, Change::Whole); // events were lost: anything may have changed
                    continue;
                }
                if (folder == folders_.end())
                    continue;
                // Copied, since the entry may be erased before the path is passed on.
                const QString path = folder->second;
                if (event->mask & IN_IGNORED)
                    folders_.erase(folder); // the folder went
                // Only a lone IN_MODIFY counts as one write of many.
                changed_(event->len > 0 ? path + QLatin1Char('/') + QFile::decodeName(event->name) : path,
                         event->mask == IN_MODIFY ? Change::Written : Change::Whole);
            }
        }
    }

    Changed changed_;
    int fd_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<int, QString> folders_; // by watch
};

} // namespace

std::unique_ptr<FolderNotifications> FolderNotifications::make(Changed changed)
{
    return std::make_unique<InotifyFolders>(std::move(changed));
}

} // namespace boardfeed
