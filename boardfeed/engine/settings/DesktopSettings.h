#pragma once

class QSettings;

namespace boardfeed {

// Whether Boardfeed tells the desktop how the board is fed (its notifications and its tray
// icon), from Notifications in Boardfeed.conf; on when missing. Read once, at the program's start.
struct DesktopSettings {
    bool Notifications = true;

    static DesktopSettings read();
    static DesktopSettings read(const QSettings& file);
};

} // namespace boardfeed
