#include "BoardDesktop.h"

#include "BoardTray.h"

#include "boardfeed/engine/desktop/DesktopNotifications.h"
#include "boardfeed/engine/desktop/OutageNotices.h"
#include "boardfeed/engine/settings/DesktopSettings.h"

#include <QSystemTrayIcon>

namespace boardfeed {

BoardDesktop::BoardDesktop(QWidget& mainWindow)
{
    if (!DesktopSettings::read().Notifications)
        return;
    notifications_ = std::make_unique<DesktopNotifications>();
    outages_ = std::make_unique<OutageNotices>(
        [notifications = notifications_.get()](const std::string& summary, const std::string& body) {
            notifications->notify(summary, body);
        });
    if (QSystemTrayIcon::isSystemTrayAvailable())
        tray_ = std::make_unique<BoardTray>(mainWindow);
}

BoardDesktop::~BoardDesktop() = default;

void BoardDesktop::follow(BoardState state, const std::string& reason, const QDateTime& at)
{
    // The reason says why the board is stale; the health keeps the last failure's after the board
    // is fresh again, for monitoring, but a board fresh again has none to tell.
    const std::string why = state == BoardState::Stale ? reason : std::string();
    if (outages_)
        outages_->follow(state, why, at);
    if (tray_)
        tray_->follow(state, why, at);
}

} // namespace boardfeed
