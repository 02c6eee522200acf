#pragma once

#include "boardfeed/windowlogic/TrayStatus.h"

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

class QWidget;

namespace boardfeed {

// Boardfeed's icon in the desktop's tray: the board's state as its mark and tooltip, a click
// that shows or hides the main window, and a menu with Show or Hide and Quit. What it shows is
// TrayStatus's.
class BoardTray : public QObject {
    Q_OBJECT
public:
    explicit BoardTray(QWidget& window);

    void follow(BoardState state, const std::string& reason, const QDateTime& at);

private:
    void showState();
    void fillMenu();
    void act(TrayAction action);

    QWidget& window_;
    TrayStatus status_;
    QMenu menu_;
    QSystemTrayIcon icon_;
};

} // namespace boardfeed
