#pragma once

#include "platform/core/CommonDialog.h"

#include <QFileDialog>
#include <QHash>

namespace platform {

// The file-open dialog that the toolkit itself draws, alike on every desktop: a desktop's own
// dialog may refuse the typed name of a file that does not exist yet. It opens in the folder of
// the preset with its pattern, and its side bar lists the drives by their names ("C:").
class FileOpenDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit FileOpenDialog(const FileOpenRequest& request, QWidget* parent = nullptr);

    // The accepted file as a drive path ("C:/my.ini"); nothing unless the dialog was accepted.
    std::optional<std::string> chosenFile() const;

private:
    void listDrivesInSideBar();
    void nameDrivesInSideBar();
    void fitColumnsToContents();

    QHash<QString, QString> driveNames_; // by the drive's native root folder
};

// The real file-open dialog: a modal FileOpenDialog.
class QtFileOpenDialogs : public FileOpenDialogs {
public:
    std::optional<std::string> showOpen(const FileOpenRequest& request) override;
};

} // namespace platform
