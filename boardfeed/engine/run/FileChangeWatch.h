#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

namespace boardfeed {

// The system's notifications of changes of files, folder by folder; one implementation per
// system. `changed` is given the path of a file of a watched folder that changed, or the folder
// itself when it went or may hold anything new, and whether the change is whole (a file closed
// after writing, renamed, deleted) or one write of many that may still come.
class FolderNotifications {
public:
    enum class Change { Whole, Written };
    using Changed = std::function<void(const QString& path, Change change)>;

    static std::unique_ptr<FolderNotifications> make(Changed changed);
    virtual ~FolderNotifications() = default;

    // Watches the folder of the file for it; false when the system refuses (its watches used up).
    virtual bool watchFolderOf(const QString& file) = 0;
    virtual bool watchesFolderOf(const QString& file) const = 0;
    virtual void clear() = 0;
};

// Tells a run when the flat file or the packet file may have changed, from the system's file
// notifications: a file written and closed in place, a rename over the file, its deletion, a new
// file where it was. A notification also wakes the event loop, so a run may sleep until one
// comes. Where the system gives no notifications for a folder (a network file system, the limit
// of watches reached, a folder that does not exist yet), the watch says so and the run checks the
// files itself.
class FileChangeWatch {
public:
    FileChangeWatch();
    ~FileChangeWatch();

    // Watches these files (native paths) from now on; the same files again change nothing.
    void Follow(const std::string& flatFile, const std::string& packetFile);
    // True when notifications come for both files.
    bool Notified() const { return unavailable_.isEmpty(); }
    // Why they do not: the folder and the reason, for the log.
    std::string Unavailable() const;
    // True once after a notification (and after Follow changed the files): the files may differ.
    bool TakeChange();

private:
    void Rewatch();
    void Changed(const QString& path, FolderNotifications::Change change);

    static constexpr qint64 kRewatchPauseMs = 1000;
    // A file written in place without being closed (truncated, or still open) is looked at this
    // long after its first write; one closed after writing is looked at once.
    static constexpr int kWrittenLookMs = 20;

    std::unique_ptr<FolderNotifications> notifications_;
    QTimer written_; // a write told of, not yet a close
    QElapsedTimer sinceRewatch_;
    QString flatFile_;
    QString packetFile_;
    // Their folders, worked out once: every notification is compared with them.
    QString flatFolder_;
    QString packetFolder_;
    QString unavailable_ = QStringLiteral("nothing is watched yet");
    bool changed_ = true;
};

} // namespace boardfeed
