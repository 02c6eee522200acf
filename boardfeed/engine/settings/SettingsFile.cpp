#include "boardfeed/engine/settings/SettingsFile.h"

#include "boardfeed/core/board/BoardName.h"
#include "platform/qt/QtText.h"

#include <QSettings>

namespace boardfeed {

std::unique_ptr<QSettings> openSettings()
{
    return std::make_unique<QSettings>(QStringLiteral("wallboard"),
                                       QStringLiteral("Boardfeed") + platform::toQt(board::fileSuffix()));
}

} // namespace boardfeed
