// The border and the marker of every kind of control stand out from what lies behind them by at
// least 3:1, in a light and a dark palette, measured in the pixels of the controls as drawn.
#include "platform/widgets/ContrastStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Checks contrast first by calculation and then in drawn pixels. The calculated test asks for a
// border colour on a range of backgrounds and bounds its ratio from both sides. The drawn test
// builds each kind of control in a window of its own, grabs the window as an image and measures
// around the control's left edge. Its fixture switches style and palette for the whole
// application, light or dark by the parameter, and puts them back afterwards.
QPalette darkPalette()
{
    QPalette dark;
    for (const auto& [role, colour] :
         std::initializer_list<std::pair<QPalette::ColorRole, QColor>>{{QPalette::Window, QColor(0x35, 0x35, 0x35)},
                                                                       {QPalette::WindowText, Qt::white},
                                                                       {QPalette::Base, QColor(0x19, 0x19, 0x19)},
                                                                       {QPalette::Text, Qt::white},
                                                                       {QPalette::Button, QColor(0x35, 0x35, 0x35)},
                                                                       {QPalette::ButtonText, Qt::white}})
        dark.setColor(role, colour);
    return dark;
}

TEST(ContrastStyle, TheBorderColourStandsOutFromAnyBackground)
{
    // Middle grey is the tightest case: on 0x808080 white reaches only about 3.9:1 and black about
    // 5.3:1, so there is little room above 3.
    for (const QColor& background :
         {QColor(0x35, 0x35, 0x35), QColor(0xEF, 0xEF, 0xEF), QColor(0x80, 0x80, 0x80), QColor(0xFF, 0xC0, 0x80),
          QColor(0xFF, 0x80, 0x00), QColor(0x00, 0x00, 0xFF), QColor(Qt::black), QColor(Qt::white)}) {
        SCOPED_TRACE(background.name().toStdString());
        const double contrast = platform::contrastRatio(platform::borderColourOn(background), background);
        EXPECT_GE(contrast, 3.0);
        EXPECT_LE(contrast, 7.0) << "no harder than it needs to be";
    }
    // Pins the scale that the other checks rely on: (1 + 0.05) / (0 + 0.05) is 21, the largest
    // ratio there is.
    EXPECT_NEAR(platform::contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
}

// Holds a way to make the control instead of the control itself, so that each is created only when
// its window exists and can take it over.
struct Drawn {
    const char* kind;
    std::function<QWidget*()> make;
    // Where the control's left edge is, in the control: its indicator for an option button or a
    // check box, else the control's own rectangle.
    std::function<QRect(QWidget&)> edge;
};

QRect wholeControl(QWidget& control) { return control.rect(); }

template <typename Button>
QRect indicatorOf(QWidget& control)
{
    // The rectangle of an option button or check box also covers its label, so the style is asked
    // where the indicator lies. It needs an option filled from the control, because the place
    // depends on the control's size and state.
    QStyleOptionButton option;
    option.initFrom(&control);
    const auto element =
        std::is_same_v<Button, QRadioButton> ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator;
    return control.style()->subElementRect(element, &option, &control);
}

// The highest contrast, against the background just left of the edge, of the pixels from there
// to just inside the edge, along the edge's middle row.
double edgeContrast(const QImage& picture, const QPoint& leftMiddle)
{
    // For an edge at x = 10 the background is read at 7 and the pixels 8 to 12 are compared with
    // it. Taking the best of five allows for a border that is blended or lies a pixel off.
    const QColor background = picture.pixelColor(leftMiddle.x() - 3, leftMiddle.y());
    // A colour has the ratio 1 to itself, so a border that is not drawn leaves this value and
    // fails the check.
    double best = 1.0;
    for (int x = leftMiddle.x() - 2; x <= leftMiddle.x() + 2; ++x)
        best = std::max(best, platform::contrastRatio(picture.pixelColor(x, leftMiddle.y()), background));
    return best;
}

class ContrastStyleLook : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // The name has to be read before the next call replaces the style, or TearDown could not
        // restore it.
        previousStyle_ = QApplication::style()->name();
        platform::useContrastStyle();
        if (GetParam())
            QApplication::setPalette(darkPalette());
    }
    void TearDown() override
    {
        // The style goes back first, because the palette that follows is taken from whichever
        // style is then current.
        QApplication::setStyle(previousStyle_);
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

private:
    QString previousStyle_;
};

TEST_P(ContrastStyleLook, EveryControlsBorderAndMarkerStandsOut)
{
    const Drawn controls[] = {
        {"option button", [] { return new QRadioButton(QStringLiteral("Single Shot")); }, indicatorOf<QRadioButton>},
        {"check box", [] { return new QCheckBox(QStringLiteral("Display Sev2")); }, indicatorOf<QCheckBox>},
        {"button", [] { return new QPushButton(QStringLiteral("Configure")); }, wholeControl},
        {"text box", [] { return new QLineEdit(QStringLiteral("C:/flat1.txt")); }, wholeControl},
        {"combo box",
         [] {
             auto* box = new QComboBox;
             box->setEditable(true);
             return box;
         },
         wholeControl},
        {"slider", [] { return new QSlider(Qt::Horizontal); }, wholeControl},
        {"scroll bar", [] { return new QScrollBar(Qt::Horizontal); }, wholeControl},
        {"list", [] { return new QListWidget; }, wholeControl},
    };
    for (const Drawn& drawn : controls) {
        SCOPED_TRACE(drawn.kind);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        // The margin leaves window background to the left of the control, so the sample three
        // pixels outside its edge stays within the picture.
        layout->setContentsMargins(10, 10, 10, 10);
        QWidget* control = drawn.make();
        // The layout makes the control a child of the window, which deletes it at the end of each
        // round.
        layout->addWidget(control);
        window.resize(240, 80);
        window.show();
        // Lets the pending show and layout events run, so the control has its final place before
        // its position is read.
        QApplication::processEvents();
        const QImage picture = window.grab().toImage();
        const qreal scale = picture.devicePixelRatio();
        // The edge is given in the control's own coordinates, while the picture shows the whole
        // window.
        const QRect edge = drawn.edge(*control).translated(control->mapTo(&window, QPoint()));
        // The picture is in device pixels and the rectangle in logical ones: at a scale of 2 a
        // left edge at 10 is found at 20.
        const QPoint leftMiddle(static_cast<int>(edge.left() * scale), static_cast<int>(edge.center().y() * scale));
        EXPECT_GE(edgeContrast(picture, leftMiddle), 3.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, ContrastStyleLook, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Dark" : "Light"); });

} // namespace
