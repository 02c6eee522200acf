// The line scroll bar of the editor moved with the mouse and the keys as a user moves it: each
// move runs the change handling once, for the line shown when the move ends.
#include "EditorWindowTest.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>

#include <functional>
#include <ostream>

namespace {

using rostermanagertest::EditorWindowTest;

// Where the parts of a scroll bar (arrows, groove, thumb) lie, as its style draws them.
QRect partOf(const QScrollBar& bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

class LineScrollBarTest : public EditorWindowTest {
public:
    QScrollBar* bar() { return control<QScrollBar>("VScroll1"); }

    // The mouse goes through the window, as the window system delivers it, so the scroll bar
    // keeps the mouse while the button is down.
    QPoint inWindow(const QPoint& onBar) { return bar()->mapTo(&form, onBar); }
    void press(const QPoint& onBar) { QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, inWindow(onBar)); }
    void moveTo(const QPoint& onBar) { QTest::mouseMove(form.windowHandle(), inWindow(onBar)); }
    void release(const QPoint& onBar) { QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, inWindow(onBar)); }

    void clickOn(QStyle::SubControl part)
    {
        const QPoint where = partOf(*bar(), part).center();
        press(where);
        release(where);
    }

    // Where the mouse, having taken the thumb at its centre before the drag, puts it to show
    // line: the thumb keeps its place under the mouse.
    QPoint thumbAt(int line)
    {
        const QRect groove = partOf(*bar(), QStyle::SC_ScrollBarGroove);
        const QRect thumb = partOf(*bar(), QStyle::SC_ScrollBarSlider);
        const int span = groove.height() - thumb.height();
        for (int offset = 0; offset <= span; ++offset)
            if (QStyle::sliderValueFromPosition(bar()->minimum(), bar()->maximum(), offset, span) == line)
                return thumb.center() + QPoint(0, groove.top() + offset - thumb.top());
        ADD_FAILURE() << "no position of the thumb shows line " << line;
        return thumb.center();
    }
};

TEST_F(LineScrollBarTest, ADragRunsTheChangeHandlingOnceAtTheEndForTheLineShownThen)
{
    QSignalSpy moves(bar(), &QScrollBar::valueChanged);
    const QPoint line1 = partOf(*bar(), QStyle::SC_ScrollBarSlider).center();
    const QPoint line30 = thumbAt(30);
    const QPoint line5 = thumbAt(5);

    press(line1);
    moveTo(line30);
    ASSERT_EQ(bar()->sliderPosition(), 30);
    moveTo(line5);
    ASSERT_EQ(bar()->sliderPosition(), 5);
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(module.RosterLines, 1);
    EXPECT_EQ(text("Text2"), "");

    release(line5);
    EXPECT_EQ(moves.count(), 1);
    EXPECT_EQ(bar()->value(), 5);
    EXPECT_EQ(text("Text2"), "5");
    EXPECT_EQ(module.RosterLines, 5);
    EXPECT_EQ(module.RosterTexts.upperBound(), 5);
    EXPECT_EQ(module.RosterDescriptions.upperBound(), 5);
}

TEST_F(LineScrollBarTest, ADragBackToItsStartingLineChangesNothing)
{
    QSignalSpy moves(bar(), &QScrollBar::valueChanged);
    const QPoint line1 = partOf(*bar(), QStyle::SC_ScrollBarSlider).center();
    press(line1);
    moveTo(thumbAt(30));
    moveTo(line1);
    release(line1);
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(module.RosterLines, 1);
    EXPECT_EQ(module.RosterTexts.upperBound(), 30);
}

struct StepCase {
    const char* name;
    std::function<void(LineScrollBarTest&)> step;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class LineScrollBarSteps : public LineScrollBarTest, public ::testing::WithParamInterface<StepCase> {
protected:
    static constexpr qint64 kRepeatAfterMs = 500; // a scroll bar's first repeat of a held button
};

TEST_P(LineScrollBarSteps, RunTheChangeHandlingOnceForTheNextLine)
{
    QSignalSpy moves(bar(), &QScrollBar::valueChanged);
    QElapsedTimer stepTime;
    stepTime.start();
    GetParam().step(*this);
    // A button held for half a second repeats its step: a machine so busy that the click took
    // that long has legitimately moved on further.
    if (stepTime.elapsed() >= kRepeatAfterMs)
        GTEST_SKIP() << "the click took " << stepTime.elapsed() << " ms: the scroll bar repeated its step";
    EXPECT_EQ(moves.count(), 1);
    EXPECT_EQ(bar()->value(), 2);
    EXPECT_EQ(text("Text2"), "2");
    EXPECT_EQ(module.RosterLines, 2);
    EXPECT_EQ(module.RosterTexts.upperBound(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, LineScrollBarSteps,
    ::testing::Values(
        StepCase{"ArrowClick", [](LineScrollBarTest& t) { t.clickOn(QStyle::SC_ScrollBarAddLine); }},
        StepCase{"ClickBesideTheThumb", [](LineScrollBarTest& t) { t.clickOn(QStyle::SC_ScrollBarAddPage); }},
        StepCase{"DownKey", [](LineScrollBarTest& t) { QTest::keyClick(t.bar(), Qt::Key_Down); }},
        StepCase{"PageDownKey", [](LineScrollBarTest& t) { QTest::keyClick(t.bar(), Qt::Key_PageDown); }}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

} // namespace
