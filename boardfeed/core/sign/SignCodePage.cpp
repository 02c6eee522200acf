/*
 * Maps the sign's bytes to UTF-16, with a table for 0x80 to 0x9F; the other bytes equal their
 * Unicode code.
 */
#include "SignCodePage.h"

namespace boardfeed {

namespace {

// The characters of 0x80 to 0x9F.
constexpr char16_t kFrom0x80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

char16_t signCharacter(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kFrom0x80[byte - 0x80];
    return byte;
}

std::u16string signText(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (const unsigned char byte : bytes) {
        const char16_t character = signCharacter(byte);
        // signCharacter() gives 0 for an unassigned byte and for byte 0 alike; the test of the
        // byte keeps a real 0 from becoming U+FFFD.
        text += character != 0 || byte == 0 ? character : u'\uFFFD';
    }
    return text;
}

} // namespace boardfeed
