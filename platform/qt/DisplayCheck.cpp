#include "DisplayCheck.h"

#include <cstdlib>

namespace platform {

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

namespace {

// The platform plugin the application object will load: "-platform" on the command line wins over
// the environment, as the toolkit has it. Empty when neither names one.
std::string chosenPlatform(const QStringList& arguments, const EnvironmentLookup& environment)
{
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i)
        if (arguments.at(i) == QLatin1String("-platform") || arguments.at(i) == QLatin1String("--platform"))
            return arguments.at(i + 1).toStdString();
    return environment("QT_QPA_PLATFORM");
}

// "xcb:option=value" and "wayland;xcb" name their plugins before the first ':' and ';'.
bool names(const std::string& platform, const std::string& plugin)
{
    return platform.compare(0, plugin.size(), plugin) == 0 &&
           (platform.size() == plugin.size() || platform[plugin.size()] == ':' || platform[plugin.size()] == ';');
}

} // namespace

bool hasDisplay(const QStringList& arguments, const EnvironmentLookup& environment)
{
#ifdef Q_OS_LINUX
    const bool x = !environment("DISPLAY").empty();
    const bool wayland = !environment("WAYLAND_DISPLAY").empty();
    const std::string platform = chosenPlatform(arguments, environment);
    if (platform.empty())
        return x || wayland;
    if (names(platform, "xcb"))
        return x;
    if (names(platform, "wayland") || names(platform, "wayland-egl"))
        return wayland || (platform.find(";xcb") != std::string::npos && x);
    return true; // offscreen, minimal, vnc, a framebuffer: no display server is needed
#else
    (void)arguments;
    (void)environment;
    return true;
#endif
}

} // namespace platform
