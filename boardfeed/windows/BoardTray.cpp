/*
 * Puts the board's state and a small menu into the system tray and applies the user's choices to
 * the window. A state passes from follow through status_ to the icon; clicks and menu entries both
 * end in act, so they behave alike.
 */
#include "BoardTray.h"

#include "TrayMarks.h"

#include "platform/core/ProgramControl.h"
#include "platform/qt/QtText.h"

#include <QWidget>

namespace boardfeed {

BoardTray::BoardTray(QWidget& window) : window_(window)
{
    // The entries are made as the menu opens: Show or Hide follows the window as it is then.
    connect(&menu_, &QMenu::aboutToShow, this, &BoardTray::fillMenu);
    icon_.setContextMenu(&menu_);
    connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other activations, such as the request for the context menu, must not toggle the window.
        if (reason == QSystemTrayIcon::Trigger)
            act(window_.isVisible() ? TrayAction::HideWindow : TrayAction::ShowWindow);
    });
    showState();
    icon_.show();
}

void BoardTray::follow(BoardState state, const std::string& reason, const QDateTime& at)
{
    status_.follow(state, reason, at);
    showState();
}

void BoardTray::showState()
{
    icon_.setIcon(trayMark(status_.mark()));
    icon_.setToolTip(platform::toQt(status_.toolTip()));
}

void BoardTray::fillMenu()
{
    // Also deletes the actions of the last opening, which would otherwise pile up.
    menu_.clear();
    for (const TrayMenuEntry& entry : TrayStatus::menu(window_.isVisible())) {
        const TrayAction action = entry.action;
        menu_.addAction(platform::toQt(entry.text), this, [this, action] { act(action); });
    }
}

void BoardTray::act(TrayAction action)
{
    switch (action) {
    case TrayAction::ShowWindow:
        // show alone does not bring forward a window that is already open but covered.
        window_.show();
        window_.raise();
        window_.activateWindow();
        return;
    case TrayAction::HideWindow:
        window_.hide();
        return;
    case TrayAction::Quit:
        break;
    }
    platform::endProgram(); // as the window's Quit
}

} // namespace boardfeed
