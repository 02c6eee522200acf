#include "QtFileOpenDialog.h"

#include "FileListBoxes.h"
#include "platform/core/DriveMapping.h"
#include "platform/qt/QtText.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>
#include <QUrl>

namespace platform {

namespace {

// "c:" -> "C:"; the file system root keeps its name "/".
QString nameOfDrive(const std::string& drive) { return toQt(drive).toUpper(); }

QString nativeRootOf(const std::string& drive)
{
    const std::string root = hasDriveLetter(drive) ? drive + '/' : drive;
    return QDir::cleanPath(QFileInfo(toQt(toNativePath(root))).absoluteFilePath());
}

} // namespace

FileOpenDialog::FileOpenDialog(const FileOpenRequest& request, QWidget* parent) : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::AnyFile);
    if (!request.title.empty())
        setWindowTitle(toQt(request.title));

    createDriveFolderFor(request.fileName); // a preset on a drive opens there even on the first run
    const QFileInfo preset(toQt(toNativePath(request.fileName)));
    QString nameFilter = toQt(request.filter);
    if (!request.fileName.empty()) {
        setDirectory(preset.absolutePath());
        if (preset.fileName().contains(QLatin1Char('*')) || preset.fileName().contains(QLatin1Char('?')))
            nameFilter = preset.fileName();
        else
            selectFile(preset.fileName());
    }
    if (!nameFilter.isEmpty())
        setNameFilter(nameFilter);
    listDrivesInSideBar();
    fitColumnsToContents();
}

// The sizes and dates of the detail view read in full, under every look and scale.
void FileOpenDialog::fitColumnsToContents()
{
    auto* details = findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!details)
        return;
    details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    details->header()->setStretchLastSection(false); // a stretched last column can be cut
}

std::optional<std::string> FileOpenDialog::chosenFile() const
{
    if (result() != QDialog::Accepted || selectedFiles().isEmpty())
        return std::nullopt;
    return toDrivePath(fromQt(QDir::toNativeSeparators(selectedFiles().constFirst())));
}

void FileOpenDialog::listDrivesInSideBar()
{
    QList<QUrl> drives;
    for (const std::string& drive : availableDrives()) {
        const QString root = nativeRootOf(drive);
        drives << QUrl::fromLocalFile(root);
        driveNames_.insert(root, nameOfDrive(drive));
    }
    setSidebarUrls(drives);

    // The side bar names each folder by its own name ("c" for the folder of drive C:) and names
    // it again whenever the folder's data changes; its rows follow sidebarUrls(). The toolkit has
    // no call for the names, so they are put back after each change. Without the side bar (a
    // later toolkit may build the dialog otherwise) the folders keep their own names.
    auto* sideBar = findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    if (!sideBar || !sideBar->model())
        return;
    connect(sideBar->model(), &QAbstractItemModel::dataChanged, this, &FileOpenDialog::nameDrivesInSideBar);
    connect(sideBar->model(), &QAbstractItemModel::rowsInserted, this, &FileOpenDialog::nameDrivesInSideBar);
    nameDrivesInSideBar();
}

void FileOpenDialog::nameDrivesInSideBar()
{
    auto* sideBar = findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    QAbstractItemModel* rows = sideBar->model();
    const QList<QUrl> urls = sidebarUrls();
    for (int row = 0; row < rows->rowCount() && row < urls.size(); ++row) {
        const QString name = driveNames_.value(QDir::cleanPath(urls.at(row).toLocalFile()));
        const QModelIndex item = rows->index(row, 0);
        if (!name.isEmpty() && item.data(Qt::DisplayRole).toString() != name)
            rows->setData(item, name, Qt::DisplayRole);
    }
}

std::optional<std::string> QtFileOpenDialogs::showOpen(const FileOpenRequest& request)
{
    FileOpenDialog dialog(request);
    dialog.exec();
    return dialog.chosenFile();
}

} // namespace platform
