/*
 * Lets the underlying style paint a control, then strokes an outline over it that stands out from
 * what lies behind. For each control drawn, the background is looked up among the widget and its
 * parents, and borderColourOn() derives the outline colour from it by trying mixtures against
 * contrastRatio(). Nothing is kept between paints, so a changed palette takes effect at the next
 * one.
 */
#include "ContrastStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include <cmath>

namespace platform {

namespace {

constexpr double kLeastContrast = 3.0;
// A little above the least, so that rounding to 8-bit colours and antialiased edges keep it.
constexpr double kAimedContrast = 3.4;

// Undoes the sRGB transfer curve for one component from 0 to 255, giving 0 to 1, because
// luminances add up only in linear light.
double linear(double component)
{
    const double c = component / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

QColor mixed(const QColor& from, const QColor& to, double share)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    // A share of 0 gives the first colour and 1 the second: from 255 towards 0 at 0.45 is 140.25,
    // rounded to 140.
    const auto part = [share](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * share)); };
    return {part(a.red(), b.red()), part(a.green(), b.green()), part(a.blue(), b.blue())};
}

// What lies behind a control: the colour of the first of it and its parents that paints its own
// background (a window, a frame coloured by a style sheet, a filled widget).
QColor backgroundBehind(const QStyleOption* option, const QWidget* widget)
{
    // The walk ends at the window at the latest; without a widget the option's palette decides.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->isWindow() || w->autoFillBackground() || w->testAttribute(Qt::WA_StyledBackground))
            return w->palette().color(w->backgroundRole());
    return option->palette.color(QPalette::Window);
}

void strokeRect(QPainter* painter, const QRect& rect, const QColor& colour)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(colour, 1));
    // A pen one pixel wide draws its right and bottom edges just outside the rectangle it is
    // given, so one pixel less keeps the outline inside the control.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void strokeCircle(QPainter* painter, const QRect& rect, const QColor& colour)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(colour, 1.2));
    const int side = std::min(rect.width(), rect.height());
    // The largest circle that fits, centred, since the rectangle need not be square.
    const QRectF circle(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0, side, side);
    // Half the pen's width of 1.2 on each side keeps the stroke inside the rectangle.
    painter->drawEllipse(circle.adjusted(0.6, 0.6, -0.6, -0.6));
    painter->restore();
}

} // namespace

double contrastRatio(const QColor& one, const QColor& other)
{
    const double a = luminance(one);
    const double b = luminance(other);
    // The lighter colour goes on top, so the order of the arguments does not matter. Black and
    // white give 1.05 / 0.05 = 21, equal colours 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor borderColourOn(const QColor& background)
{
    const QColor extreme = contrastRatio(background, Qt::black) >= contrastRatio(background, Qt::white)
                               ? QColor(Qt::black)
                               : QColor(Qt::white);
    // Takes the first step that reaches the aim, so the border is no harsher than needed. On
    // white, 45 percent black gives grey 140 at about 3.36, just too little; 50 percent gives grey
    // 128 at about 3.95.
    for (int percent = 30; percent < 100; percent += 5) {
        const QColor candidate = mixed(background, extreme, percent / 100.0);
        if (contrastRatio(candidate, background) >= kAimedContrast)
            return candidate;
    }
    // The better of black and white reaches at least about 4.5 on any background, so this fallback
    // meets the aim too.
    return extreme;
}

void ContrastStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    // The underlying style paints first; otherwise it would cover the outline.
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    switch (element) {
    case PE_IndicatorCheckBox:
        strokeRect(painter, option->rect, borderColourOn(backgroundBehind(option, widget)));
        break;
    case PE_IndicatorRadioButton:
        strokeCircle(painter, option->rect, borderColourOn(backgroundBehind(option, widget)));
        break;
    case PE_Frame: // the frame of a list, a tree and other scrolled views
    case PE_FrameLineEdit:
    case PE_PanelButtonCommand:
        strokeRect(painter, option->rect, borderColourOn(backgroundBehind(option, widget)));
        break;
    default:
        break;
    }
}

void ContrastStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    const QColor border = borderColourOn(backgroundBehind(option, widget));
    switch (control) {
    case CC_Slider:
        // The groove and the handle are outlined, not the whole control, whose rectangle also
        // holds the space around them.
        strokeRect(painter, subControlRect(control, option, SC_SliderGroove, widget), border);
        strokeRect(painter, subControlRect(control, option, SC_SliderHandle, widget), border);
        break;
    case CC_ScrollBar:
        strokeRect(painter, option->rect, border);
        strokeRect(painter, subControlRect(control, option, SC_ScrollBarSlider, widget), border);
        break;
    case CC_ComboBox:
        // A box set to have no frame gets none here either; the cast gives null for an option of
        // another type.
        if (const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option); box && box->frame)
            strokeRect(painter, option->rect, border);
        break;
    case CC_SpinBox:
        if (const auto* box = qstyleoption_cast<const QStyleOptionSpinBox*>(option); box && box->frame)
            strokeRect(painter, option->rect, border);
        break;
    default:
        break;
    }
}

// The application takes ownership of the style, so nothing here deletes it.
void useContrastStyle() { QApplication::setStyle(new ContrastStyle); }

} // namespace platform
