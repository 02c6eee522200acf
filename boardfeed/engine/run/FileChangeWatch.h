#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QString>

#include <string>

namespace boardfeed {

// Tells a run when the flat file or the packet file may have changed, from the system's file
// notifications: a write in place, a rename over the file, its deletion, a new file where it was.
// Both files and their folders are watched, so that a file replaced by a rename is watched again.
// A notification also wakes the event loop, so a run may sleep until one comes. Where the system
// gives no notifications for a folder (a network file system, the limit of watches reached, a
// folder that does not exist yet), the watch says so and the run checks the files itself.
class FileChangeWatch {
public:
    FileChangeWatch();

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

    static constexpr qint64 kRewatchPauseMs = 1000;

    QFileSystemWatcher watcher_;
    QElapsedTimer sinceRewatch_;
    QString flatFile_;
    QString packetFile_;
    QString unavailable_ = QStringLiteral("nothing is watched yet");
    bool changed_ = true;
};

} // namespace boardfeed
