/*
 * Draws the program icon at six sizes, each with a dot over it coloured by the board's state.
 */
#include "TrayMarks.h"

#include "platform/widgets/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>

namespace boardfeed {

QColor trayMarkColour(BoardState state)
{
    switch (state) {
    case BoardState::Stopped:
        return {128, 128, 128};
    case BoardState::Stale:
        return {208, 0, 32};
    case BoardState::Fresh:
        // Leaves for the green below, as does a value that matches no case.
        break;
    }
    return {0, 160, 0};
}

QIcon trayMark(BoardState state)
{
    const QIcon program = platform::programIcon(QStringLiteral("org.wallboard.Boardfeed"));
    QIcon marked;
    for (const int side : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        program.paint(&painter, pixmap.rect());
        // Half the icon wide, so that it reads at 16 pixels; a light ring parts it from the icon.
        const qreal dot = side * 0.5;
        // At side 16 the dot is 8, so its square runs from 8,8 to 16,16.
        const QRectF place(side - dot, side - dot, dot, dot);
        painter.setPen(QPen(Qt::white, qMax(1.0, side / 16.0)));
        painter.setBrush(trayMarkColour(state));
        // The pen straddles the outline: at side 16 it is 1 wide, and the half-pixel inset keeps
        // the ring inside the pixmap.
        painter.drawEllipse(place.adjusted(0.5, 0.5, -0.5, -0.5));
        marked.addPixmap(pixmap);
    }
    return marked;
}

} // namespace boardfeed
