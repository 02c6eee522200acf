#include "WindowFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

// What a window's frame and title bar take at most, in the window's own pixels.
constexpr int kFrameAllowance = 48;

} // namespace

void fitIntoScreen(QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize room = screen->availableGeometry().size() - QSize(kFrameAllowance / 2, kFrameAllowance);
    window.resize(window.size().boundedTo(room).expandedTo(window.minimumSizeHint()));
}

} // namespace platform
