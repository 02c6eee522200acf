// The controls whose background colour is fixed keep readable dark type on it in a light and a
// dark theme, seen by the pixels of the controls as drawn.
#include "EditorWindowTest.h"

#include <QLabel>
#include <QScrollBar>
#include <QStyle>

#include <ostream>

namespace {

using rostermanagertest::EditorWindowTest;

struct ThemeCase {
    const char* name;
    QPalette (*palette)();
};

void PrintTo(const ThemeCase& c, std::ostream* out) { *out << c.name; }

QPalette lightTheme() { return QApplication::style()->standardPalette(); }

// Light type on dark grounds, as a dark desktop theme has it.
QPalette darkTheme()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

// Puts the theme in place before the editor's windows are made, as it is when the program
// starts, and the former one back after them.
class ThemeFirst {
protected:
    explicit ThemeFirst(const QPalette& theme) : before_(QApplication::palette()) { QApplication::setPalette(theme); }
    ~ThemeFirst() { QApplication::setPalette(before_); }

private:
    QPalette before_;
};

class ThemedWindows : public ::testing::WithParamInterface<ThemeCase>, public ThemeFirst, public EditorWindowTest {
protected:
    ThemedWindows() : ThemeFirst(GetParam().palette()) {}
};

// What a control shows inside its frame: its ground, and how many pixels are dark type on it.
struct Drawn {
    QColor ground;
    int darkPixels = 0;
};

Drawn drawnInside(QWidget& control, int frame)
{
    const QImage image = control.grab().toImage();
    const QRect inside = image.rect().adjusted(frame, frame, -frame, -frame);
    Drawn drawn;
    drawn.ground = image.pixelColor(inside.topLeft());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() < 0x60 && pixel.green() < 0x60 && pixel.blue() < 0x60)
                ++drawn.darkPixels;
        }
    return drawn;
}

TEST_P(ThemedWindows, TheLineNumberIsDarkOnLightCyan)
{
    control<QScrollBar>("VScroll1")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const Drawn drawn = drawnInside(*control<QLineEdit>("Text2"), 3);
    EXPECT_EQ(drawn.ground, QColor(0x80, 0xFF, 0xFF));
    EXPECT_GT(drawn.darkPixels, 20);
}

TEST_P(ThemedWindows, TheBannerIsDarkOnGrey)
{
    const Drawn drawn = drawnInside(*control<QLabel>("Label1"), 2);
    EXPECT_EQ(drawn.ground, QColor(0x80, 0x80, 0x80));
    EXPECT_GT(drawn.darkPixels, 50);
}

TEST_P(ThemedWindows, TheChosenFileIsDarkOnGreenAfterSelect)
{
    click("Command5");
    QWidget* chooser = chooserWindow();
    ASSERT_NE(chooser, nullptr);
    click("Command1", chooser);
    const Drawn drawn = drawnInside(*control<QLineEdit>("Text1", chooser), 3);
    EXPECT_EQ(drawn.ground, QColor(0x00, 0xFF, 0x00));
    EXPECT_GT(drawn.darkPixels, 20);
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemedWindows,
                         ::testing::Values(ThemeCase{"Light", lightTheme}, ThemeCase{"Dark", darkTheme}),
                         [](const ::testing::TestParamInfo<ThemeCase>& info) { return info.param.name; });

} // namespace
