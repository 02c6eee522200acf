// The error question's box: its buttons in the order Abort, Retry, Ignore under every desktop's
// button layout, Abort the default, and the answer of the button clicked.
#include "platform/widgets/AbortRetryIgnoreBox.h"

#include <QDialogButtonBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::AbortRetryIgnoreBox;
using platform::MessageBoxAnswer;

// The style of a desktop, as far as the order of dialog buttons goes.
class DesktopButtonLayout : public QProxyStyle {
public:
    explicit DesktopButtonLayout(QDialogButtonBox::ButtonLayout layout) : layout_(layout) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Only the hint for the button order is replaced; other hints come from the base style, so
        // the box otherwise looks as usual.
        if (hint == SH_DialogButtonLayout)
            return layout_;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QDialogButtonBox::ButtonLayout layout_;
};

struct DesktopCase {
    const char* name;
    QDialogButtonBox::ButtonLayout layout;
};

// Runs the order test once for each desktop layout listed below.
class AbortRetryIgnoreOrder : public ::testing::TestWithParam<DesktopCase> {};

// GoogleTest finds this by the type's namespace and prints the name instead of the raw bytes of
// the case.
void PrintTo(const DesktopCase& c, std::ostream* out) { *out << c.name; }

// The captions of the box's buttons from left to right, as shown, separated by blanks.
std::string captionsLeftToRight(const QMessageBox& box)
{
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* button : box.buttons())
        buttons.push_back(button);
    // Sorts by the place on screen, as the order of buttons() need not be the visible one.
    // Positions are mapped to the box because a button's own x counts from its parent.
    std::sort(buttons.begin(), buttons.end(), [&](const QAbstractButton* a, const QAbstractButton* b) {
        return a->mapTo(&box, QPoint()).x() < b->mapTo(&box, QPoint()).x();
    });
    QStringList captions;
    for (const QAbstractButton* button : buttons)
        captions << button->text();
    return captions.join(QLatin1Char(' ')).toStdString();
}

TEST_P(AbortRetryIgnoreOrder, ShowsAbortRetryIgnoreWithAbortTheDefault)
{
    // Declared before the box so that it is destroyed after it: setStyle does not take ownership
    // of a style.
    DesktopButtonLayout desktop(GetParam().layout);
    AbortRetryIgnoreBox box(QStringLiteral("File I/O   Error 53 File not found"), QStringLiteral("File I/O   Error "));
    // The row of buttons is a child that QMessageBox makes itself; it is the widget that asks the
    // style for the layout.
    auto* buttonRow = box.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttonRow, nullptr);
    buttonRow->setStyle(&desktop);
    box.show();
    // The buttons have their final places only once the window is laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

    EXPECT_EQ(captionsLeftToRight(box), "Abort Retry Ignore");
    ASSERT_NE(box.defaultButton(), nullptr);
    EXPECT_EQ(box.defaultButton()->text(), "Abort");
    EXPECT_EQ(box.windowTitle(), "File I/O   Error ");
    EXPECT_EQ(box.icon(), QMessageBox::Critical) << "an error, not a question";
    // Gives the row back the usual style while the local one still exists.
    buttonRow->setStyle(nullptr);
}

// These layouts would place buttons by their roles in different orders; the expected captions are
// the same for each.
INSTANTIATE_TEST_SUITE_P(Desktops, AbortRetryIgnoreOrder,
                         ::testing::Values(DesktopCase{"Windows", QDialogButtonBox::WinLayout},
                                           DesktopCase{"Mac", QDialogButtonBox::MacLayout},
                                           DesktopCase{"Kde", QDialogButtonBox::KdeLayout},
                                           DesktopCase{"Gnome", QDialogButtonBox::GnomeLayout},
                                           DesktopCase{"Android", QDialogButtonBox::AndroidLayout}),
                         [](const ::testing::TestParamInfo<DesktopCase>& info) { return info.param.name; });

// The caption finds the button to click and also names the test, so it must be made of letters and
// digits only.
struct AnswerCase {
    const char* caption;
    MessageBoxAnswer answer;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.caption; }

class AbortRetryIgnoreAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AbortRetryIgnoreAnswer, IsTheButtonClicked)
{
    AbortRetryIgnoreBox box(QStringLiteral("text"), QStringLiteral("title"));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Before a click the answer is Other, so the check after it cannot pass on a value left from
    // the start.
    EXPECT_EQ(box.answer(), MessageBoxAnswer::Other);
    // If no button has the caption, nothing is clicked, the answer stays Other and the check below
    // fails.
    for (QAbstractButton* button : box.buttons())
        if (button->text() == QLatin1String(GetParam().caption))
            QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(box.answer(), GetParam().answer);
    // The box is shown without its own event loop, so this checks that the click itself closes it.
    EXPECT_FALSE(box.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Buttons, AbortRetryIgnoreAnswer,
                         ::testing::Values(AnswerCase{"Abort", MessageBoxAnswer::Abort},
                                           AnswerCase{"Retry", MessageBoxAnswer::Retry},
                                           AnswerCase{"Ignore", MessageBoxAnswer::Ignore}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.caption; });

// A message box can close on Escape when it has a button that counts as its escape button. Here
// the key must neither close the box nor choose an answer, so the user has to pick one of the
// three.
TEST(AbortRetryIgnoreBox, EscapeLeavesTheQuestionOpen)
{
    AbortRetryIgnoreBox box(QStringLiteral("text"), QStringLiteral("title"));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.answer(), MessageBoxAnswer::Other);
}

} // namespace
