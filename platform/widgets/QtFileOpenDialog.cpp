#include "QtFileOpenDialog.h"

#include "platform/core/DriveMapping.h"
#include "platform/qt/QtText.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace platform {

std::optional<std::string> QtFileOpenDialogs::showOpen(const FileOpenRequest& request)
{
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.title.empty())
        dialog.setWindowTitle(toQt(request.title));

    createDriveFolderFor(request.fileName); // a preset on a drive opens there even on the first run
    const QFileInfo preset(toQt(toNativePath(request.fileName)));
    QString nameFilter = toQt(request.filter);
    if (!request.fileName.empty()) {
        dialog.setDirectory(preset.absolutePath());
        if (preset.fileName().contains(QLatin1Char('*')) || preset.fileName().contains(QLatin1Char('?')))
            nameFilter = preset.fileName();
        else
            dialog.selectFile(preset.fileName());
    }
    if (!nameFilter.isEmpty())
        dialog.setNameFilter(nameFilter);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return toDrivePath(fromQt(QDir::toNativeSeparators(dialog.selectedFiles().constFirst())));
}

} // namespace platform
