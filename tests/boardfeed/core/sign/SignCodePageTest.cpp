// The sign's code page: each byte one character of the Western code page of Windows, as the
// board's preview shows it, and the bytes it escapes instead.
#include "boardfeed/core/sign/SignCodePage.h"
#include "boardfeed/core/sign/EscapedText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ByteCase {
    const char* what;
    std::string bytes;
    std::u16string shown; // the preview's text: escaped, then one character a byte
};

TEST(SignCodePage, EachByteIsOneCharacterAndWhatHasNoneIsEscaped)
{
    const ByteCase cases[] = {
        {"ASCII", "1;2;3", u"1;2;3"},
        {"a lone e acute", "caf\xE9", u"caf\u00E9"},
        {"UTF-8 bytes stay two characters", "\xC3\xA9", u"\u00C3\u00A9"},
        {"the code page's own signs", "\x80\x85\x93\x94\x96\x9F", u"\u20AC\u2026\u201C\u201D\u2013\u0178"},
        {"Latin-1 ends", "\xA0\xFF", u"\u00A0\u00FF"},
        {"control bytes", std::string("\x00\x1B\x7F", 3), u"\\x00\\x1B\\x7F"},
        {"bytes without a character", "\x81\x8D\x8F\x90\x9D", u"\\x81\\x8D\\x8F\\x90\\x9D"},
    };
    for (const ByteCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(boardfeed::signText(boardfeed::escapedText(c.bytes, boardfeed::Escaping::ControlBytes)), c.shown);
    }
    // For a terminal every byte above ASCII stays escaped.
    EXPECT_EQ(boardfeed::escapedText("caf\xE9\x80", boardfeed::Escaping::Terminal), "caf\\xE9\\x80");
}

} // namespace
