#pragma once

#include <string>
#include <string_view>

namespace boardfeed {

// The sign's 8-bit character set: the Western code page of Windows (1252), the system code page
// of the texts that the flat files and the packets carry. Every byte is one character: below 0x80
// ASCII, 0xA0 to 0xFF the Latin-1 letters and signs, 0x80 to 0x9F the code page's own (the euro
// sign, typographic quotes and dashes, and others).

// The character of a byte; 0 for the five bytes that the code page leaves unassigned (0x81,
// 0x8D, 0x8F, 0x90, 0x9D).
char16_t signCharacter(unsigned char byte);

// The bytes as the sign's characters, one each; an unassigned byte as U+FFFD. The control bytes
// come back as the characters of the same code: the caller escapes them first.
std::u16string signText(std::string_view bytes);

} // namespace boardfeed
