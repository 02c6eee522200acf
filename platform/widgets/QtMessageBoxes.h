#pragma once

#include "platform/core/MessageBoxes.h"

namespace platform {

// The real message boxes: modal, with the icon of their kind, titled with the program's name
// unless a title is given. Their text can be selected and copied, a path or a command say.
class QtMessageBoxes : public MessageBoxes {
public:
    void showOk(const std::string& text) override;
    void showInformation(const std::string& text) override;
    void showOk(const std::string& text, const std::string& title) override;
    bool askYesNo(const std::string& text, const std::string& title) override;
    SaveAnswer askSaveDiscardCancel(const std::string& text, const std::string& title) override;
    MessageBoxAnswer askAbortRetryIgnore(const std::string& text, const std::string& title) override;
};

} // namespace platform
