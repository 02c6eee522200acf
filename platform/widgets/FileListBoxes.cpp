#include "FileListBoxes.h"

#include "HandlerGuard.h"
#include "platform/core/DriveMapping.h"
#include "platform/core/MessageBoxes.h"
#include "platform/core/PlatformError.h"
#include "platform/qt/QtText.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>

#include <cctype>

namespace platform {

namespace {

const std::string kFileSystemRoot = "/";

bool isBareDrive(const std::string& path)
{
    const bool letterDrive = path.size() == 2 && hasDriveLetter(path);
    return letterDrive || path == kFileSystemRoot;
}

// "c:" -> "C:/" ("C:\" on Windows); the file system root stays "/".
std::string rootOfDrive(const std::string& drive)
{
    if (drive == kFileSystemRoot)
        return drive;
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])))) + ':' +
           fromQt(QDir::separator());
}

// A native folder as the lists hand it out: on a mapped drive "C:/...", else the native path.
std::string programPathOf(const QString& nativeFolder)
{
    return toDrivePath(fromQt(QDir::toNativeSeparators(QDir::cleanPath(nativeFolder))));
}

// The native folder that path names; raises PlatformError when it cannot be listed.
QString readableFolder(const std::string& path)
{
    const QString native = QDir::cleanPath(QFileInfo(toQt(toNativePath(path))).absoluteFilePath());
    const QFileInfo folder(native);
    if (!folder.isDir())
        throw PlatformError(ErrorNumber::FolderNotFound, "Folder not found: " + path);
    if (!folder.isReadable() || !folder.isExecutable())
        throw PlatformError(ErrorNumber::AccessDenied, "Access to the folder denied: " + path);
    return native;
}

QString nativeRootOf(const std::string& drive)
{
    return QDir::cleanPath(QFileInfo(toQt(toNativePath(rootOfDrive(drive)))).absoluteFilePath());
}

bool isSameOrInside(const QString& path, const QString& folder)
{
    if (path == folder)
        return true;
    return path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

} // namespace

std::string driveOf(const std::string& path)
{
    if (hasDriveLetter(path))
        return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])))) + ':';
    return kFileSystemRoot;
}

std::vector<std::string> availableDrives()
{
    std::vector<std::string> drives;
#ifdef _WIN32
    for (const QFileInfo& drive : QDir::drives())
        drives.push_back(driveOf(fromQt(drive.absolutePath())));
#else
    const QStringList folders = QDir(toQt(drivesFolder())).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders) {
        if (folder.size() == 1 && folder.at(0).isLetter() && folder.at(0).unicode() < 0x80)
            drives.push_back(fromQt(folder.toLower() + QLatin1Char(':')));
    }
    drives.push_back(kFileSystemRoot);
#endif
    return drives;
}

// Keeps of the whole file system only the folders of one drive, and the chain of folders above
// its root that the tree needs to reach it; shows the root by the drive's name.
class DirectoryTreeFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setDrive(const QString& nativeRoot, const QString& rootName)
    {
        nativeRoot_ = nativeRoot;
        rootName_ = rootName;
        invalidateFilter();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && folderOf(mapToSource(index)) == nativeRoot_)
            return rootName_;
        return QSortFilterProxyModel::data(index, role);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const QString folder = folderOf(sourceModel()->index(row, 0, parent));
        return isSameOrInside(folder, nativeRoot_) || isSameOrInside(nativeRoot_, folder);
    }

private:
    QString folderOf(const QModelIndex& sourceIndex) const
    {
        return QDir::cleanPath(static_cast<QFileSystemModel*>(sourceModel())->filePath(sourceIndex));
    }

    QString nativeRoot_;
    QString rootName_;
};

// --- DriveListBox ---

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent)
{
    Refresh();
    SetDriveQuietly(driveOf(programPathOf(QDir::currentPath())));
    connect(this, &QComboBox::currentIndexChanged, this, &DriveListBox::Change);
}

std::string DriveListBox::Drive() const { return fromQt(currentData().toString()); }

void DriveListBox::SetDrive(const std::string& path) { setCurrentIndex(indexOfDrive(driveOf(path))); }

int DriveListBox::indexOfDrive(const std::string& drive)
{
    if (findData(toQt(drive)) < 0) {
        const QSignalBlocker quiet(this);
        addItem(toQt(drive), toQt(drive));
    }
    return findData(toQt(drive));
}

void DriveListBox::Refresh()
{
    const std::string selected = Drive();
    const QSignalBlocker quiet(this);
    clear();
    for (const std::string& drive : availableDrives())
        addItem(toQt(drive), toQt(drive));
    if (!selected.empty())
        SetDriveQuietly(selected);
}

void DriveListBox::showPopup()
{
    Refresh();
    QComboBox::showPopup();
}

void DriveListBox::SetDriveQuietly(const std::string& path)
{
    const int index = indexOfDrive(driveOf(path));
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
}

// --- DirListBox ---

DirListBox::DirListBox(QWidget* parent)
    : QTreeView(parent), model_(new QFileSystemModel(this)), filter_(new DirectoryTreeFilter(this))
{
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    filter_->setSourceModel(model_);
    setModel(filter_);
    setHeaderHidden(true);
    for (int column = 1; column < model_->columnCount(); ++column)
        hideColumn(column);

    // The folders above the current one are read and sorted in the background; as each arrives,
    // and after each sorting, the tree opens down to the current folder and scrolls to it again,
    // until the user takes over the list.
    connect(
        model_, &QFileSystemModel::directoryLoaded, this,
        [this](const QString& folder) {
            if (revealPending_ && isSameOrInside(shownFolder_, QDir::cleanPath(folder)))
                revealShownFolder();
        },
        Qt::QueuedConnection);
    connect(
        filter_, &QAbstractItemModel::layoutChanged, this,
        [this] {
            if (revealPending_)
                revealShownFolder();
        },
        Qt::QueuedConnection);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { revealPending_ = false; });

    const QString current = QDir::cleanPath(QDir::currentPath());
    path_ = programPathOf(current);
    lastPathOnDrive_[driveOf(path_)] = path_;
    showFolder(current);

    // A folder that cannot be read is reported here: the click comes from the event loop,
    // where no caller is left to tell.
    const auto moveToClicked = [this](const QModelIndex& index) {
        const QString folder = model_->filePath(filter_->mapToSource(index));
        try {
            SetPath(programPathOf(folder));
        } catch (const PlatformError& failure) {
            showFolder(QDir::cleanPath(toQt(toNativePath(path_))));
            messageBoxes().showOk(errorMessage(failure));
        }
    };
    connect(this, &QTreeView::clicked, this, moveToClicked);
    connect(this, &QTreeView::activated, this, moveToClicked);
}

void DirListBox::SetPath(const std::string& path)
{
    std::string target = path;
    if (isBareDrive(path)) {
        const std::string drive = driveOf(path);
        const auto remembered = lastPathOnDrive_.find(drive);
        // A remembered folder that has gone since is no reason to lose the drive: its root serves.
        const bool rememberedExists =
            remembered != lastPathOnDrive_.end() && QFileInfo(toQt(toNativePath(remembered->second))).isDir();
        target = rememberedExists ? remembered->second : rootOfDrive(drive);
    }
    const QString native = readableFolder(target);
    showFolder(native);
    const std::string moved = programPathOf(native);
    if (moved == path_)
        return;
    path_ = moved;
    lastPathOnDrive_[driveOf(path_)] = path_;
    emit Change();
}

void DirListBox::showFolder(const QString& nativeFolder)
{
    const std::string drive = driveOf(programPathOf(nativeFolder));
    const QString root = nativeRootOf(drive);
    model_->setRootPath(root);
    filter_->setDrive(root, toQt(rootOfDrive(drive)));

    const QString aboveRoot = QFileInfo(root).dir().absolutePath();
    setRootIndex(root == aboveRoot ? QModelIndex() : filter_->mapFromSource(model_->index(aboveRoot)));

    shownFolder_ = nativeFolder;
    revealPending_ = true;
    revealShownFolder();
}

void DirListBox::revealShownFolder()
{
    // Each folder above is opened by its path: a folder not read yet has no row in the tree, and
    // opening its parent has it read.
    QStringList above;
    for (QDir folder(shownFolder_); folder.cdUp();)
        above.prepend(folder.absolutePath());
    for (const QString& folder : above) {
        const QModelIndex row = filter_->mapFromSource(model_->index(folder));
        if (row.isValid())
            expand(row);
    }
    const QModelIndex current = filter_->mapFromSource(model_->index(shownFolder_));
    if (!current.isValid())
        return;
    setCurrentIndex(current);
    scrollTo(current);
}

void DirListBox::showEvent(QShowEvent* event)
{
    QTreeView::showEvent(event);
    revealShownFolder(); // only now has the list the size to scroll in
}

void DirListBox::mousePressEvent(QMouseEvent* event)
{
    revealPending_ = false;
    QTreeView::mousePressEvent(event);
}

void DirListBox::keyPressEvent(QKeyEvent* event)
{
    revealPending_ = false;
    QTreeView::keyPressEvent(event);
}

// --- FileListBox ---

FileListBox::FileListBox(QWidget* parent) : QListView(parent), model_(new QFileSystemModel(this))
{
    model_->setFilter(QDir::Files);
    setModel(model_);
    const QString current = QDir::cleanPath(QDir::currentPath());
    setRootIndex(model_->setRootPath(current));
    path_ = programPathOf(current);

    connect(this, &QListView::clicked, this, &FileListBox::Click);
}

void FileListBox::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    if (currentIndex().isValid() && currentIndex() != before)
        emit Click();
}

void FileListBox::SetPath(const std::string& path)
{
    const QString native = readableFolder(path);
    setRootIndex(model_->setRootPath(native));
    selectionModel()->clear(); // no file of the folder left is selected, nor shown so
    path_ = programPathOf(native);
}

std::string FileListBox::FileName() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.parent() != rootIndex())
        return {};
    return fromQt(model_->fileName(current));
}

} // namespace platform
