#include "CommonDialog.h"

#include <stdexcept>

namespace platform {

namespace {

FileOpenDialogs* installed = nullptr;

} // namespace

FileOpenDialogs& fileOpenDialogs()
{
    if (installed == nullptr)
        throw std::logic_error("no file-open dialog is installed");
    return *installed;
}

void setFileOpenDialogs(FileOpenDialogs* dialogs) { installed = dialogs; }

void CommonDialog::ShowOpen()
{
    if (const auto chosen = fileOpenDialogs().showOpen({DialogTitle, FileName, Filter}))
        FileName = *chosen;
}

} // namespace platform
