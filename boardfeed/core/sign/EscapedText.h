#pragma once

#include <string>
#include <string_view>

namespace boardfeed {

// How the bytes of a line are shown where some of them cannot be shown as they are: such a byte
// becomes "\x" and two upper-case hex digits.
enum class Escaping {
    // For a terminal: only the printable ASCII characters stay, and a backslash or a double
    // quote gets a backslash before it, so that a line in double quotes reads back unambiguously.
    Terminal,
    // For the board's preview: only the control bytes (below 0x20, and 0x7F) and the bytes that
    // the sign's code page leaves unassigned are escaped; 8-bit characters stay for the window to
    // show as the sign's (SignCodePage.h).
    ControlBytes,
};

std::string escapedText(std::string_view bytes, Escaping escaping);

} // namespace boardfeed
