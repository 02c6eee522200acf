/*
 * Turns Enter and Escape key presses of one window into button clicks through an event filter. The
 * filter is a child of the window and so ends with it. A press that clicks a button is consumed;
 * others go on to the window.
 */
#include "WindowKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace platform {

namespace {

bool pressable(const QAbstractButton* button) { return button && button->isVisible() && button->isEnabled(); }

} // namespace

WindowKeys::WindowKeys(QWidget& window, QPushButton* defaultButton, QAbstractButton* escapeButton)
    : QObject(&window), default_(defaultButton), escape_(escapeButton)
{
    window.installEventFilter(this);
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the number pad carries KeypadModifier, so that one is ignored; Ctrl+Enter is left
    // alone.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    QAbstractButton* pressed = nullptr;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        pressed = focused ? focused : default_;
    } else if (key->key() == Qt::Key_Escape) {
        pressed = escape_;
    }
    if (!pressable(pressed))
        return false;
    pressed->click();
    return true;
}

} // namespace platform
