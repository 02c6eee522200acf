#pragma once

#include <QComboBox>
#include <QListView>
#include <QTreeView>

#include <map>
#include <string>
#include <vector>

class QFileSystemModel;

namespace platform {

class DirectoryTreeFilter;

// The drive, directory and file lists of the windows. Paths go in and out as the programs
// write them: a folder on a mapped drive is "C:/logs" (native separators: "C:\logs" on
// Windows), the root of a drive ends with its separator ("C:/"), and a folder outside the
// mapped drives is its native path. Every list starts at the program's current folder.

// The drive of a path as the drive list names it: "c:" for a path with a drive letter, "/" for
// any other path on systems without drive letters.
std::string driveOf(const std::string& path);

// The drives the drive list offers, by their names: on Windows the system's drives; elsewhere
// the mapped drives (the folders named by one letter under the drives folder), then the file
// system root.
std::vector<std::string> availableDrives();

// The drive list: the available drives, read again each time the list opens.
class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);

    // The selected drive: "c:", or "/" for the file system root.
    std::string Drive() const;
    // Selects the drive that holds path (a drive such as "d:" or any path on it); raises Change
    // when the selection moves. An unknown drive is added to the list first.
    void SetDrive(const std::string& path);
    // The same without raising Change: for putting the list back where it was.
    void SetDriveQuietly(const std::string& path);
    // Reads the drives again, keeping the selection; done each time the list opens.
    void Refresh();

    void showPopup() override;

signals:
    // The user chose another drive, or SetDrive moved the selection.
    void Change();

private:
    // The list's index of a drive, which is added to the list (without a Change) when unknown.
    int indexOfDrive(const std::string& drive);
};

// The directory list: the folder tree of one drive, from its root down to the current folder.
class DirListBox : public QTreeView {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    std::string Path() const { return path_; }
    // Makes path the current folder. A bare drive ("c:") goes to the folder last current on that
    // drive, at first its root. Raises PlatformError, and keeps the current folder, when the
    // folder cannot be read (a drive without medium or connection, a missing folder). Raises
    // Change when the current folder moves.
    void SetPath(const std::string& path);

signals:
    // The current folder moved, through a click in the list or through SetPath.
    void Change();

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showFolder(const QString& nativeFolder);
    // Opens the tree down to the shown folder, selects it and scrolls it into view.
    void revealShownFolder();

    QFileSystemModel* model_;
    DirectoryTreeFilter* filter_;
    std::string path_;
    QString shownFolder_;        // native
    bool revealPending_ = false; // the tree follows the shown folder while its folders load
    std::map<std::string, std::string> lastPathOnDrive_;
};

// The file list: the files of one folder.
class FileListBox : public QListView {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    std::string Path() const { return path_; }
    // Lists the files of path; raises PlatformError, and keeps the listed folder, when it cannot
    // be read.
    void SetPath(const std::string& path);
    // The name of the selected file, without its folder; empty when none is selected.
    std::string FileName() const;

signals:
    // The user selected a file, with the mouse or the keys.
    void Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFileSystemModel* model_;
    std::string path_;
};

} // namespace platform
