/*
 * Converts 8-bit text to QString and back so that bytes outside well-formed UTF-8 survive the
 * round trip. toQt() asks sequenceAt() for a sequence at each position and otherwise shows a
 * single byte as a private-use character; fromQt() undoes both cases. Both directions rely on the
 * range in standsForAByte(), so they must change together.
 */
#include "QtText.h"

namespace platform {

namespace {

// A private-use block: no font and no text of the system gives these characters a meaning.
constexpr char32_t kByteBase = 0xF700;
constexpr char32_t kFirstByteCharacter = kByteBase + 0x80;
constexpr char32_t kLastByteCharacter = kByteBase + 0xFF;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at `at` with its code point, or 0 when the bytes
// there form none (an overlong form, a surrogate, beyond U+10FFFF, cut short).
std::size_t sequenceAt(const std::string& text, std::size_t at, char32_t& codePoint)
{
    const auto byte = [&](std::size_t offset) { return static_cast<unsigned char>(text[at + offset]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // Bounds of the second byte, narrowed below for the leads where the full range would admit
    // invalid code points.
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so two-byte leads start at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        // After 0xE0 a lower second byte would spell a value below U+0800; after 0xED a higher one
        // would spell a surrogate.
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        // After 0xF0 a lower second byte would stay below U+10000; after 0xF4 a higher one would
        // pass U+10FFFF.
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is tested first, since byte(1) must not be read when the text stops after the
    // lead.
    if (at + length > text.size() || byte(1) < secondLow || byte(1) > secondHigh)
        return 0;
    for (std::size_t offset = 1; offset < length; ++offset) {
        if (!isContinuation(byte(offset)))
            return 0;
        // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (byte(offset) & 0x3F);
    }
    return length;
}

bool standsForAByte(char32_t codePoint) { return codePoint >= kFirstByteCharacter && codePoint <= kLastByteCharacter; }

void appendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace

QString toQt(const std::string& text)
{
    QString shown;
    shown.reserve(static_cast<qsizetype>(text.size()));
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        char32_t codePoint = byte;
        std::size_t length = byte < 0x80 ? 1 : sequenceAt(text, at, codePoint);
        // A failed sequenceAt() may leave a partial code point, which is overwritten here. Only
        // one byte is consumed, so EF 9E 80, the UTF-8 of U+F780, becomes U+F7EF, U+F79E and
        // U+F780.
        if (length == 0 || standsForAByte(codePoint)) {
            codePoint = kByteBase + byte;
            length = 1;
        }
        if (QChar::requiresSurrogates(codePoint)) {
            shown.append(QChar(QChar::highSurrogate(codePoint)));
            shown.append(QChar(QChar::lowSurrogate(codePoint)));
        } else {
            shown.append(QChar(static_cast<char16_t>(codePoint)));
        }
        at += length;
    }
    return shown;
}

std::string fromQt(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar unit = text.at(at);
        char32_t codePoint = unit.unicode();
        // A pair uses up two units, hence the extra step of `at` inside the conversion.
        if (unit.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
            codePoint = QChar::surrogateToUcs4(unit, text.at(++at));
        else if (unit.isSurrogate())
            codePoint = 0xFFFD;
        if (standsForAByte(codePoint))
            bytes += static_cast<char>(codePoint - kByteBase);
        else
            appendUtf8(bytes, codePoint);
    }
    return bytes;
}

} // namespace platform
