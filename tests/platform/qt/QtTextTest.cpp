// The one conversion at the edge of every window: every byte comes back as it was.
#include "platform/qt/QtText.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::fromQt;
using platform::toQt;

// The bytes and the text they must become. A byte b that is not part of valid UTF-8 is shown as
// the character 0xF700 + b, so 0xE9 becomes 0xF7E9.
struct TextCase {
    const char* name;
    std::string bytes;
    QString shown;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class ShownText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ShownText, ShowsUtf8AsItsCharactersAndEveryOtherByteAsOneCharacterAndWritesItBack)
{
    const TextCase& c = GetParam();
    const QString shown = toQt(c.bytes);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(fromQt(shown), c.bytes);
}

// Builds a text from single UTF-16 units, so a case can hold a NUL or half a surrogate pair.
QString chars(std::initializer_list<char16_t> units)
{
    QString text;
    for (char16_t unit : units)
        text.append(QChar(unit));
    return text;
}

// A broken sequence gives one character for each of its bytes. In the last case EF 9F A9 would
// decode to 0xF7E9, which is written back as the single byte E9; showing its three bytes one by
// one keeps them apart.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShownText,
    ::testing::Values(TextCase{"Ascii", "Wall.ini", QStringLiteral("Wall.ini")},
                      TextCase{"Utf8", "caf\xC3\xA9", chars({u'c', u'a', u'f', 0xE9})},
                      TextCase{"Latin1Byte", "caf\xE9", chars({u'c', u'a', u'f', 0xF7E9})},
                      TextCase{"NulByte", std::string("a\0b", 3), chars({u'a', 0, u'b'})},
                      TextCase{"CutShortSequence", "\xE2\x82", chars({0xF7E2, 0xF782})},
                      TextCase{"Overlong", "\xC0\xAF", chars({0xF7C0, 0xF7AF})},
                      TextCase{"EncodedSurrogate", "\xED\xA0\x80", chars({0xF7ED, 0xF7A0, 0xF780})},
                      TextCase{"BeyondUnicode", "\xF4\x90\x80\x80", chars({0xF7F4, 0xF790, 0xF780, 0xF780})},
                      TextCase{"OutsideTheBasicPlane", "\xF0\x9F\x98\x80", chars({0xD83D, 0xDE00})},
                      // The UTF-8 of a character that stands for a byte: shown byte by byte.
                      TextCase{"Utf8OfAByteCharacter", "\xEF\x9F\xA9", chars({0xF7EF, 0xF79F, 0xF7A9})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QtText, EveryByteAndEveryPairOfBytesComesBack)
{
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const std::string bytes{static_cast<char>(first), static_cast<char>(second)};
            ASSERT_EQ(fromQt(toQt(bytes)), bytes) << first << ' ' << second;
        }
    }
}

// Repeats a lone Latin-1 byte, a NUL and a valid two-byte character: 9 bytes that become 8
// characters, up to 40000 bytes.
std::string longText()
{
    std::string text;
    for (int n = 0; text.size() < 40000; ++n)
        text += n % 3 == 0 ? std::string("caf\xE9", 4) : n % 3 == 1 ? std::string("\0x", 2) : std::string("\xC3\xA9-");
    return text;
}

TEST(QtText, ALongTextComesBackThroughATextBox)
{
    const std::string text = longText();
    QLineEdit box;
    // The text has 35556 characters, more than the 32767 a QLineEdit takes by default, so it would
    // be cut without this.
    box.setMaxLength(100000);
    box.setText(toQt(text));
    EXPECT_EQ(box.text().size(), toQt(text).size());
    EXPECT_EQ(fromQt(box.text()), text);
}

// A user who types such a character (from a character map, say) writes the byte it stands for.
TEST(QtText, TypedByteCharactersAndUnpairedSurrogatesHaveAFixedMeaning)
{
    EXPECT_EQ(fromQt(chars({u'x', 0xF7E9})), "x\xE9");
    EXPECT_EQ(fromQt(chars({0xF77F})), "\xEF\x9D\xBF"); // below the bytes' block: an ordinary character
    // Half a surrogate pair has no UTF-8 form and is written as the replacement character U+FFFD.
    EXPECT_EQ(fromQt(chars({0xD83D, u'x'})), "\xEF\xBF\xBDx");
}

} // namespace
