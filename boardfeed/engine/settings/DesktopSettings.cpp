/*
 * Reads the desktop switch from the settings file, with the struct's own initial value as the
 * fallback for a missing key.
 */
#include "boardfeed/engine/settings/DesktopSettings.h"

#include "boardfeed/engine/settings/SettingsFile.h"

#include <QSettings>

namespace boardfeed {

DesktopSettings DesktopSettings::read() { return read(*openSettings()); }

DesktopSettings DesktopSettings::read(const QSettings& file)
{
    DesktopSettings desktop;
    desktop.Notifications = file.value(QStringLiteral("Notifications"), desktop.Notifications).toBool();
    return desktop;
}

} // namespace boardfeed
