/*
 * Opens the settings by organisation and application name, from which QSettings derives the file's
 * location.
 */
#include "boardfeed/engine/settings/SettingsFile.h"

#include <QSettings>

namespace boardfeed {

std::unique_ptr<QSettings> openSettings()
{
    return std::make_unique<QSettings>(QStringLiteral("wallboard"), QStringLiteral("Boardfeed"));
}

} // namespace boardfeed
