// The colours of both windows as painted, under a light and a dark desktop palette: every control
// with a colour of its own paints exactly that colour, with a text colour of its own on it.
#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/windows/Form1.h"
#include "boardfeed/windows/Roster.h"

#include "WindowTestSupport.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

using windowtest::control;

// Paints the controls of both windows into images and checks the pixels: the face must have its
// exact colour and the text must stand out against it. Each test runs once under the light and
// once under the dark palette, which is set for the whole application before the windows are
// built. expectLook joins the two checks, taking the face from windowtest::faceColour and the text
// from the extremes that lightnessRange finds.
enum class Text { Dark, Light };

// For most looks control is also the name used for the lookup, but expectLook itself uses it only
// to label failures.
struct Look {
    const char* control;
    QColor face;
    Text text;
};

// The lightest and the darkest pixel of a control's picture inside its border, in the columns
// given (the text of a check box lies right of its indicator).
std::pair<int, int> lightnessRange(QWidget& widget, int fromX = 3, int toX = -1)
{
    // Grabbing renders the widget into a picture, so the window does not have to be shown.
    const QImage image = widget.grab().toImage();
    // A negative toX means up to the right border. Both sides then lose 3 pixels: a picture 100
    // wide is read from column 3 to column 96.
    if (toX < 0)
        toX = image.width() - 4;
    // Both start at the wrong end, so the first pixel replaces them. If no pixel is read, the
    // result is 0 and 255, which fails the dark and the light check alike.
    int lightest = 0;
    int darkest = 255;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = fromX; x <= toX; ++x) {
            const int lightness = image.pixelColor(x, y).lightness();
            lightest = std::max(lightest, lightness);
            darkest = std::min(darkest, lightness);
        }
    return {lightest, darkest};
}

void expectLook(QWidget& widget, const Look& look, int fromX = 3, int toX = -1)
{
    SCOPED_TRACE(look.control);
    EXPECT_EQ(windowtest::faceColour(widget), look.face);
    const auto [lightest, darkest] = lightnessRange(widget, fromX, toX);
    if (look.text == Text::Dark) {
        // The dark-text faces used here have a lightness of about 96 or more, so only text can
        // bring a pixel below 80.
        EXPECT_LT(darkest, 80) << "no dark text";
        // Catches light text from the desktop palette: the face FFFF80 has a lightness of about
        // 191, which allows up to 199, while white text gives 255.
        EXPECT_LE(lightest, look.face.lightness() + 8) << "text lighter than the face";
    } else {
        // The faces with light text have a lightness of about 64, so only the text can exceed 200.
        EXPECT_GT(lightest, 200) << "no light text";
    }
}

QPalette darkPalette()
{
    QPalette dark;
    for (const auto& [role, colour] : std::initializer_list<std::pair<QPalette::ColorRole, QColor>>{
             {QPalette::Window, QColor(0x35, 0x35, 0x35)},
             {QPalette::WindowText, Qt::white},
             {QPalette::Base, QColor(0x19, 0x19, 0x19)},
             {QPalette::AlternateBase, QColor(0x35, 0x35, 0x35)},
             {QPalette::Text, Qt::white},
             {QPalette::Button, QColor(0x35, 0x35, 0x35)},
             {QPalette::ButtonText, Qt::white},
             {QPalette::Light, QColor(0x50, 0x50, 0x50)},
             {QPalette::Midlight, QColor(0x45, 0x45, 0x45)},
             {QPalette::Mid, QColor(0x25, 0x25, 0x25)},
             {QPalette::Dark, QColor(0x15, 0x15, 0x15)}})
        dark.setColor(role, colour);
    return dark;
}

struct Theme {
    const char* name;
    bool dark;
};

void PrintTo(const Theme& theme, std::ostream* out) { *out << theme.name; }

class WindowLookTest : public ::testing::TestWithParam<Theme> {
protected:
    void SetUp() override
    {
        windowtest::writeRoster({{"C:/flat1.txt", ";First"}});
        // The palette belongs to the application, so it has to be set before the test body builds
        // its window.
        if (GetParam().dark)
            QApplication::setPalette(darkPalette());
    }
    // Puts the style's own palette back, so the dark one does not reach the tests that follow.
    void TearDown() override { QApplication::setPalette(QApplication::style()->standardPalette()); }

    boardfeed::Module1 module;
};

TEST_P(WindowLookTest, TheMainWindow)
{
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query(passwords);
    boardfeed::Form1 form(module, query, passwords);
    // These two labels get a text of their own, because an empty label has no dark pixel and would
    // fail the text check.
    control<QLabel>(form, "Label7")->setText(QStringLiteral("C:/flat1.txt"));
    control<QLabel>(form, "Label6")->setText(QStringLiteral("30000"));

    const QColor valueGrey(0xE0, 0xE0, 0xE0);
    for (const Look& look :
         {Look{"Command1", QColor(0x00, 0xC0, 0x00), Text::Dark},
          Look{"Command4", QColor(0xFF, 0x00, 0x00), Text::Dark},
          Look{"Command5", QColor(0xFF, 0x80, 0x00), Text::Dark}, Look{"Label6", QColor(0xFF, 0xFF, 0x80), Text::Dark},
          Look{"Label5", valueGrey, Text::Dark}, Look{"Label7", valueGrey, Text::Dark},
          Look{"Label1_0", valueGrey, Text::Dark}, Look{"Label1_1", valueGrey, Text::Dark},
          Look{"Label1_2", valueGrey, Text::Dark}})
        expectLook(*control<QWidget>(form, look.control), look);

    // The beat's two dark colours carry light text.
    auto* timer = control<QTimer>(form, "Timer1");
    // Raises the beat by hand. This has to come after the loop above, which expects Label6 in its
    // yellow from before any beat.
    QMetaObject::invokeMethod(timer, "timeout");
    // The look's name here only tells the two states apart in a failure; the label itself is found
    // as Label6.
    expectLook(*control<QWidget>(form, "Label6"), {"Label6 refresh done", QColor(0x80, 0x00, 0x00), Text::Light});
    QMetaObject::invokeMethod(timer, "timeout");
    expectLook(*control<QWidget>(form, "Label6"), {"Label6 refresh due", QColor(0x00, 0x80, 0x00), Text::Light});
}

TEST_P(WindowLookTest, TheConfigurationWindow)
{
    // The test does not leave the window, so the callback has nothing to do.
    boardfeed::Roster window(module, [] {});
    expectLook(*control<QWidget>(window, "Label1"), {"Label1", QColor(0xFF, 0xFF, 0x80), Text::Dark});
    // Columns 30 to 130 hold the caption; the indicator to their left has colours of its own and
    // would spoil the extremes.
    expectLook(*control<QWidget>(window, "Check1"), {"Check1", QColor(0xFF, 0xC0, 0x80), Text::Dark}, 30, 130);
    EXPECT_EQ(windowtest::faceColour(window), QColor(0x80, 0x80, 0x80));
    for (const auto& [name, face] :
         std::initializer_list<std::pair<const char*, QColor>>{{"Frame4", QColor(0x80, 0x80, 0x80)},
                                                               {"Frame1", QColor(0xFF, 0xC0, 0x80)},
                                                               {"Frame2", QColor(0xFF, 0xC0, 0xC0)},
                                                               {"Frame3", QColor(0xFF, 0x80, 0x00)}}) {
        auto* frame = control<QGroupBox>(window, name);
        EXPECT_EQ(windowtest::faceColour(*frame), face) << name;
        // Under the dark palette an inherited title colour would be white, so black shows that the
        // frame sets its own.
        EXPECT_EQ(frame->palette().color(QPalette::WindowText), QColor(Qt::black)) << name << " title";
    }
    for (const char* name : {"Label2_0", "Label2_2", "Label3", "Label4"})
        EXPECT_EQ(control<QLabel>(window, name)->palette().color(QPalette::WindowText), QColor(Qt::black)) << name;
}

// Runs both window tests once per theme, with the theme's name at the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Palettes, WindowLookTest, ::testing::Values(Theme{"Light", false}, Theme{"Dark", true}),
                         [](const ::testing::TestParamInfo<Theme>& info) { return std::string(info.param.name); });

} // namespace
