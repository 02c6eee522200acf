#pragma once

#include "QtFileOpenDialog.h"
#include "QtMessageBoxes.h"

namespace platform {

// The real message boxes and file-open dialog of a desktop program, installed while it lives.
class DesktopSeams {
public:
    DesktopSeams()
    {
        setMessageBoxes(&boxes_);
        setFileOpenDialogs(&dialogs_);
    }
    ~DesktopSeams()
    {
        setMessageBoxes(nullptr);
        setFileOpenDialogs(nullptr);
    }
    DesktopSeams(const DesktopSeams&) = delete;
    DesktopSeams& operator=(const DesktopSeams&) = delete;

private:
    QtMessageBoxes boxes_;
    QtFileOpenDialogs dialogs_;
};

} // namespace platform
