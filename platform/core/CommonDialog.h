#pragma once

#include <optional>
#include <string>

namespace platform {

// What a file-open dialog is asked to show.
struct FileOpenRequest {
    std::string title;    // empty: the dialog's default title
    std::string fileName; // the preset: a file, or a folder with a wildcard pattern ("C:\*.ini")
    std::string filter;   // a wildcard pattern such as "*.ini"; empty: every file
};

// The modal file-open dialog. Each program's main installs the real one, which also accepts a
// typed name of a file that does not exist; tests install their own to script the choice.
class FileOpenDialogs {
public:
    virtual ~FileOpenDialogs() = default;
    // The full path of the chosen file, or nothing when the user cancelled.
    virtual std::optional<std::string> showOpen(const FileOpenRequest& request) = 0;
};

FileOpenDialogs& fileOpenDialogs();
// Installs the dialog to use from now on; nullptr removes it.
void setFileOpenDialogs(FileOpenDialogs* dialogs);

// The file-open dialog component of a window: it keeps its file name between uses.
class CommonDialog {
public:
    std::string FileName;
    std::string DialogTitle;
    std::string Filter;

    // Shows the dialog; FileName becomes the chosen file's full path, or stays as it was when
    // the user cancelled.
    void ShowOpen();
};

} // namespace platform
