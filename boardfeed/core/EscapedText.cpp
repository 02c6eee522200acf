/*
 * Builds a readable copy of a byte string in a single pass, judging each byte by itself and not as
 * part of a multi-byte character.
 */
#include "EscapedText.h"

namespace boardfeed {

std::string escapedText(std::string_view bytes, Escaping escaping)
{
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(bytes.size());
    // Unsigned, so that bytes from 0x80 up compare above 0x7F; as negative values they would pass
    // for control bytes.
    for (const unsigned char byte : bytes) {
        const bool control = byte < 0x20 || byte == 0x7F;
        if (escaping == Escaping::Terminal && (byte == '\\' || byte == '"')) {
            shown += '\\';
            shown += static_cast<char>(byte);
        } else if (control || (escaping == Escaping::Terminal && byte > 0x7F)) {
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
