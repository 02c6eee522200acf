// Systems other than Linux: Qt's file watcher on the folders and on the files in them (a file
// written in place is told of through its own watch, which a rename over it ends: it is watched
// again at every change of its folder). Each write is told of as a whole change.
#include "boardfeed/engine/run/FileChangeWatch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStringList>

namespace boardfeed {

namespace {

class QtFolders : public FolderNotifications {
public:
    explicit QtFolders(Changed changed) : changed_(std::move(changed))
    {
        QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, [this](const QString& file) {
            rewatchFiles();
            changed_(file, Change::Whole);
        });
        QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, [this](const QString& folder) {
            rewatchFiles();
            changed_(folder, Change::Whole);
        });
    }

    bool watchFolderOf(const QString& file) override
    {
        if (!watcher_.addPath(QFileInfo(file).absolutePath()))
            return false;
        files_.append(file);
        rewatchFiles();
        return true;
    }
    bool watchesFolderOf(const QString& file) const override
    {
        return watcher_.directories().contains(QFileInfo(file).absolutePath());
    }
    void clear() override
    {
        files_.clear();
        if (!watcher_.files().isEmpty())
            watcher_.removePaths(watcher_.files());
        if (!watcher_.directories().isEmpty())
            watcher_.removePaths(watcher_.directories());
    }

private:
    // A file that does not exist yet is watched through its folder until it does.
    void rewatchFiles()
    {
        for (const QString& file : files_)
            if (QFileInfo::exists(file) && !watcher_.files().contains(file))
                watcher_.addPath(file);
    }

    Changed changed_;
    QFileSystemWatcher watcher_;
    QStringList files_;
};

} // namespace

std::unique_ptr<FolderNotifications> FolderNotifications::make(Changed changed)
{
    return std::make_unique<QtFolders>(std::move(changed));
}

} // namespace boardfeed
