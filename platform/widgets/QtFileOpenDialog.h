#pragma once

#include "platform/core/CommonDialog.h"

namespace platform {

// The real file-open dialog: a modal Qt file dialog that also accepts a typed name of a file
// that does not exist yet, and gives back the chosen file as a drive path.
class QtFileOpenDialogs : public FileOpenDialogs {
public:
    std::optional<std::string> showOpen(const FileOpenRequest& request) override;
};

} // namespace platform
