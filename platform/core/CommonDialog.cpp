/*
 * The open dialog is reached through one slot shared by every CommonDialog, and each ShowOpen
 * presets the name left by the last choice.
 */
#include "CommonDialog.h"

#include "InstalledSeam.h"

namespace platform {

namespace {

InstalledSeam<FileOpenDialogs> installed("file-open dialog is");

} // namespace

FileOpenDialogs& fileOpenDialogs() { return installed.get(); }

void setFileOpenDialogs(FileOpenDialogs* dialogs) { installed.set(dialogs); }

void CommonDialog::ShowOpen()
{
    if (const auto chosen = fileOpenDialogs().showOpen({DialogTitle, FileName, Filter}))
        FileName = *chosen;
}

} // namespace platform
