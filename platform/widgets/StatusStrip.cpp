/*
 * Draws a label's text in a fixed number of rows, whatever its length. The full text stays in the
 * label, and each paint breaks it anew for the current width, so a resize or font change needs no
 * stored lines. The size hints come from font, margins and frame alone.
 */
#include "StatusStrip.h"

#include <QPainter>
#include <QTextLayout>

namespace platform {

namespace {

// Wide enough for a word or two: the window's layout gives the strip its width.
constexpr int kLeastWidthInCharacters = 12;

} // namespace

StatusStrip::StatusStrip(QWidget* parent) : QLabel(parent)
{
    // Ignored lets the layout set the width freely; Fixed holds the height at that of sizeHint().
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Markup in a message stays literal, as the layout in shownLines() also treats it.
    setTextFormat(Qt::PlainText);
}

void StatusStrip::setStatus(const QString& text, const QString& details)
{
    setText(text);
    setToolTip(details.isEmpty() ? text : text + QLatin1Char('\n') + details);
}

QStringList StatusStrip::shownLines() const
{
    QString flowing = text();
    // The pair goes first, or each CR LF would leave two blanks.
    flowing.replace(QLatin1String("\r\n"), QLatin1String(" "));
    flowing.replace(QLatin1Char('\n'), QLatin1Char(' '));
    flowing.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flowing.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // A strip narrower than its margins still gets a positive width to wrap in.
    const int width = qMax(1, contentsRect().width() - 2 * margin());
    QTextLayout layout(flowing, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With kLines at 2, this holds once one line is stored: the second starts where the first
        // broke off and takes everything after it.
        if (lines.size() == kLines - 1) {
            // The last line takes the rest, cut off at its end where it does not fit.
            lines << fontMetrics().elidedText(flowing.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
            break;
        }
        lines << flowing.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QSize StatusStrip::sizeHint() const
{
    const QMargins frame = contentsMargins();
    const int height = kLines * fontMetrics().lineSpacing() + 2 * margin() + frame.top() + frame.bottom();
    const int width =
        kLeastWidthInCharacters * fontMetrics().averageCharWidth() + 2 * margin() + frame.left() + frame.right();
    return {width, height};
}

QSize StatusStrip::minimumSizeHint() const { return sizeHint(); }

void StatusStrip::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // QLabel's own painting is replaced, so the frame must be drawn here.
    drawFrame(&painter);
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    int top = area.top();
    for (const QString& line : shownLines()) {
        // The label's vertical alignment acts only within this one row; rows stack from the top.
        painter.drawText(QRect(area.left(), top, area.width(), fontMetrics().lineSpacing()),
                         int(alignment()) | Qt::TextSingleLine, line);
        top += fontMetrics().lineSpacing();
    }
}

} // namespace platform
