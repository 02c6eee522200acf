#pragma once

#include <string>

namespace platform {

enum class MessageBoxAnswer { Abort, Retry, Ignore, Other };
enum class SaveAnswer { Save, Discard, Cancel };

// The message boxes the programs show. Each program's main installs the real, modal ones;
// tests install their own to script the answers and record the texts.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A failure: a text with an OK button, the program's default title and the error icon.
    virtual void showOk(const std::string& text) = 0;
    // A report that tells of no failure: a text with an OK button, the program's default title and
    // the information icon.
    virtual void showInformation(const std::string& text) = 0;
    // A warning about what was entered: a text and a title with an OK button and the warning icon.
    virtual void showOk(const std::string& text, const std::string& title) = 0;
    // A question and a title with Yes and No (No the default) and the question icon; true for Yes.
    virtual bool askYesNo(const std::string& text, const std::string& title) = 0;
    // Unsaved changes: a question and a title with Save (the default), Discard and Cancel, and the
    // question icon. Escape and closing the box answer Cancel.
    virtual SaveAnswer askSaveDiscardCancel(const std::string& text, const std::string& title) = 0;
    // A text and a title with Abort, Retry and Ignore (Abort the default) and the error icon.
    virtual MessageBoxAnswer askAbortRetryIgnore(const std::string& text, const std::string& title) = 0;
};

MessageBoxes& messageBoxes();
// Installs the boxes to use from now on; nullptr removes them.
void setMessageBoxes(MessageBoxes* boxes);

} // namespace platform
