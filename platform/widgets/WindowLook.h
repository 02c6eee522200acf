#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace platform {

// The look the windows of both programs share: bold type of a given size, plain background
// colours, and controls named (and given a tooltip) as they are created.

inline QFont boldFont(const QFont& base, qreal pointSize)
{
    QFont font = base;
    font.setPointSizeF(pointSize);
    font.setBold(true);
    return font;
}

inline void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(widget->backgroundRole(), colour);
    palette.setColor(QPalette::Button, colour); // buttons paint their face in this role
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A control that some state of its window hides keeps its place, so that nothing else moves.
inline void keepPlaceWhenHidden(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

template <typename Object>
Object* named(Object* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

template <typename Widget>
Widget* named(Widget* widget, const char* name, const char* toolTip)
{
    widget->setToolTip(QString::fromLatin1(toolTip));
    return named(widget, name);
}

} // namespace platform
