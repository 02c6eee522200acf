#pragma once

#include <QColor>
#include <QProxyStyle>

namespace platform {

// The contrast of two colours as the accessibility guidelines measure it, 1 to 21.
double contrastRatio(const QColor& one, const QColor& other);

// The colour of a control's border or marker on a background: the background mixed towards black
// or white, whichever stands out from it, just far enough for a contrast of at least 3:1.
QColor borderColourOn(const QColor& background);

// The desktop's own style, with the border of every control and the marker of every check box
// and option button drawn again in a colour that stands out from what lies behind it, in a light
// look and in a dark one: the styles draw them a shade off their background (1.2:1 in a dark
// look). Both programs install it before their first window.
class ContrastStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

// Installs ContrastStyle over the application's style.
void useContrastStyle();

} // namespace platform
