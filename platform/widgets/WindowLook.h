#pragma once

#include <QColor>
#include <QPalette>
#include <QSizePolicy>
#include <QWidget>

namespace platform {

// The part of the windows' look that their .ui files cannot say.

// A control that some state of its window hides keeps its place, so that nothing else moves.
inline void keepPlaceWhenHidden(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// The colour of a fault's text on the window's own background: a dark red on a light look, a light
// red on a dark one, so that it reads in both.
inline QColor failureColour(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128 ? QColor(255, 128, 128) : QColor(176, 0, 32);
}

} // namespace platform
