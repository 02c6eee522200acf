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
    if (outages_)
        outages_->follow(state, reason, at);
    if (tray_)
        tray_->follow(state, reason, at);
}

} // namespace boardfeed
