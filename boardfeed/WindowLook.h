#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace boardfeed {

// The look that both windows share: bold type of a given size and plain background colours.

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

template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace boardfeed
