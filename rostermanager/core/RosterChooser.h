#pragma once

#include "platform/core/CommonDialog.h"

#include <string>

namespace rostermanager {

class Module1;

// The roster file chooser without its window. Its file-open dialog keeps the name chosen when
// the window was loaded; "Select" makes that name the current roster file.
class RosterChooser {
public:
    explicit RosterChooser(Module1& module) : module_(module) {}

    // The window's load: asks for a roster file, starting in the root of drive C. Returns what
    // the name box shows: the chosen file, or the preset when the user cancelled.
    std::string Load();
    // Makes the dialog's file name the current roster file; edits in the name box do not count.
    void Select();
    // Writes a roster file with three spare entries at nameBoxText, as typed.
    void Create(const std::string& nameBoxText);

    platform::CommonDialog CommonDialog1;

private:
    Module1& module_;
};

} // namespace rostermanager
