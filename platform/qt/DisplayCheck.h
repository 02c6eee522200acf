#pragma once

#include <QStringList>

#include <functional>
#include <string>

namespace platform {

// The exit code of a program started for a window where there is no display to show it on, as
// for a command line that cannot be followed. The program says so in one line that begins
// "no display: " and says what to set.
inline constexpr int kNoDisplayExitCode = 2;

// The value of an environment variable, empty when it is not set.
using EnvironmentLookup = std::function<std::string(const char* name)>;
std::string environmentValue(const char* name);

// Whether the window system will find a display, decided before the application object is made
// (which would end the program with an abort where there is none). An empty variable counts as
// unset. A platform named by QT_QPA_PLATFORM or "-platform" is taken as it is, except the X and
// Wayland platforms, which still need DISPLAY or WAYLAND_DISPLAY. Elsewhere than on Linux the
// system always has a display.
bool hasDisplay(const QStringList& arguments, const EnvironmentLookup& environment = &environmentValue);

} // namespace platform
