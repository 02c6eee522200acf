#pragma once

#include <QString>

#include <string>

namespace platform {

// The one conversion between the logic's 8-bit texts and the windows' texts, used at the edge of
// every window. Every byte comes back as it was: bytes that form UTF-8 show as their characters;
// any other byte b (0x80 to 0xFF) shows as the one private-use character U+F700 + b and is
// written back as that byte. Bytes that would spell one of those characters in UTF-8 are shown
// byte by byte in the same way, so that no two texts look alike. A user who types a character
// U+F780 to U+F7FF writes the byte it stands for; an unpaired surrogate is written as U+FFFD.
QString toQt(const std::string& text);
std::string fromQt(const QString& text);

} // namespace platform
