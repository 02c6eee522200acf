#pragma once

#include "platform/core/MessageBoxes.h"

namespace platform {

// The real message boxes: modal, without an icon, titled with the program's name unless a
// title is given.
class QtMessageBoxes : public MessageBoxes {
public:
    void showOk(const std::string& text) override;
    void showOk(const std::string& text, const std::string& title) override;
    bool askYesNo(const std::string& text, const std::string& title) override;
    MessageBoxAnswer askAbortRetryIgnore(const std::string& text, const std::string& title) override;
};

} // namespace platform
