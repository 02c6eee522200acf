// Whether a program finds a display, decided from the environment and its command line before the
// toolkit is reached.
#include "platform/qt/DisplayCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Runs platform::hasDisplay over a table of environments and command lines and compares each
// answer with the expected one. The loop passes each row's arguments together with a lookup that
// answers from the row's own map instead of the process's environment, so rows cannot influence
// each other. The expected column counts on Linux only; on other systems every row must give true.
struct DisplayCase {
    const char* what;
    std::map<std::string, std::string> environment;
    QStringList arguments;
    bool hasDisplay;
};

TEST(DisplayCheck, TheEnvironmentAndThePlatformOptionDecide)
{
    const QStringList none{QStringLiteral("Boardfeed")};
    const QStringList offscreenOption{QStringLiteral("Boardfeed"), QStringLiteral("-platform"),
                                      QStringLiteral("offscreen")};
    // A display counts only for the platform asked for: xcb with just WAYLAND_DISPLAY set gives
    // false. In a list such as "wayland;xcb" one usable entry is enough, so DISPLAY alone gives
    // true.
    const DisplayCase cases[] = {
        {"nothing set", {}, none, false},
        {"all empty", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, none, false},
        {"an X display", {{"DISPLAY", ":7"}}, none, true},
        {"a Wayland display", {{"WAYLAND_DISPLAY", "wayland-1"}}, none, true},
        {"offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, none, true},
        {"offscreen by option", {}, offscreenOption, true},
        {"the option wins", {{"QT_QPA_PLATFORM", "xcb"}}, offscreenOption, true},
        {"X without its display", {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-1"}}, none, false},
        {"X with options", {{"QT_QPA_PLATFORM", "xcb:nomitshm"}, {"DISPLAY", ":7"}}, none, true},
        {"Wayland without its display", {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":7"}}, none, false},
        {"Wayland, else X", {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":7"}}, none, true},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A name missing from the map gives an empty string, so unset and set-to-empty variables
        // look alike to the function.
        const auto lookup = [&c](const char* name) {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::string() : found->second;
        };
#ifdef Q_OS_LINUX
        EXPECT_EQ(platform::hasDisplay(c.arguments, lookup), c.hasDisplay);
#else
        EXPECT_TRUE(platform::hasDisplay(c.arguments, lookup));
#endif
    }
}

} // namespace
