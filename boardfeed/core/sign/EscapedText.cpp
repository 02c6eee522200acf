/*
 * Makes the bytes of a line showable, replacing those that the chosen escaping does not let
 * through.
 */
#include "EscapedText.h"

#include "SignCodePage.h"

namespace boardfeed {

std::string escapedText(std::string_view bytes, Escaping escaping)
{
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(bytes.size());
    for (const unsigned char byte : bytes) {
        const bool unshown = byte < 0x20 || byte == 0x7F || signCharacter(byte) == 0;
        // Escaping the backslash itself keeps a literal "\x41" in the line, shown as "\\x41",
        // apart from an escaped byte such as 0x1B, shown as "\x1B".
        if (escaping == Escaping::Terminal && (byte == '\\' || byte == '"')) {
            shown += '\\';
            shown += static_cast<char>(byte);
        } else if (unshown || (escaping == Escaping::Terminal && byte > 0x7F)) {
            shown += "\\x";
            shown += kHexDigits[byte >> 4];
            shown += kHexDigits[byte & 0xF];
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

} // namespace boardfeed
