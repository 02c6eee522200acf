#pragma once

#include "boardfeed/engine/run/BoardState.h"

#include <QDateTime>

#include <memory>
#include <string>

class QWidget;

namespace boardfeed {

class BoardTray;
class DesktopNotifications;
class OutageNotices;

// What Boardfeed tells the desktop of the board: a notification as an outage begins and ends,
// and the tray icon where the desktop has a tray. Both follow the board's state as they are told
// it, from whatever holds it; Notifications=false in the settings file leaves both out.
class BoardDesktop {
public:
    explicit BoardDesktop(QWidget& mainWindow);
    ~BoardDesktop();
    BoardDesktop(const BoardDesktop&) = delete;
    BoardDesktop& operator=(const BoardDesktop&) = delete;

    void follow(BoardState state, const std::string& reason, const QDateTime& at);

    bool hasTray() const { return tray_ != nullptr; }

private:
    std::unique_ptr<DesktopNotifications> notifications_;
    std::unique_ptr<OutageNotices> outages_;
    std::unique_ptr<BoardTray> tray_;
};

} // namespace boardfeed
