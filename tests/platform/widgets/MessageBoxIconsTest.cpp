// The real message boxes carry the icon of their kind: an error is never taken for a question.
#include "platform/widgets/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Opens the real message boxes and acts on them from a timer, because the call that shows a box
// returns only after the box has closed. The timer is started first, finds the box as the active
// modal widget and then either reads its icon and closes it, or presses a button or key. One test
// compares the icon for each kind of box, the other the answer that each way of closing the save
// question gives.
struct BoxCase {
    const char* kind;
    std::function<void(platform::QtMessageBoxes&)> show;
    QMessageBox::Icon icon;
};

// Shows a box and reads its icon while it is open, then closes it as its user would. Every box's
// text can be selected, to copy a path or a command from it.
std::optional<QMessageBox::Icon> iconOfBox(const std::function<void(platform::QtMessageBoxes&)>& show)
{
    // Stays empty if no box was found or its text cannot be selected by both mouse and keyboard.
    // An empty value equals no icon, so the caller's single comparison covers both.
    std::optional<QMessageBox::Icon> seen;
    QTimer closer;
    // The timer repeats: a tick that comes before the box is up finds nothing and the next one, 10
    // ms later, tries again.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (box->textInteractionFlags().testFlag(Qt::TextSelectableByMouse) &&
                box->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard))
                seen = box->icon();
            // Ends the box's own event loop so that show returns; without it the test would hang.
            // The answer this gives is not looked at.
            box->done(0);
        }
    });
    closer.start(10);
    platform::QtMessageBoxes boxes;
    show(boxes);
    return seen;
}

TEST(MessageBoxIcons, EachKindOfBoxCarriesItsIcon)
{
    // The icon follows the meaning and not the buttons: showOk is critical without a title but a
    // warning with one, and the file error's question is critical although it asks something.
    const BoxCase cases[] = {
        {"a failure", [](platform::QtMessageBoxes& boxes) { boxes.showOk("Error 53: File not found"); },
         QMessageBox::Critical},
        {"a refusal with a title",
         [](platform::QtMessageBoxes& boxes) { boxes.showOk("The password was not stored.", "Data source"); },
         QMessageBox::Warning},
        {"a report of no failure", [](platform::QtMessageBoxes& boxes) { boxes.showInformation("I/O Error Code =0"); },
         QMessageBox::Information},
        {"unsaved changes",
         [](platform::QtMessageBoxes& boxes) { boxes.askSaveDiscardCancel("Save the changes?", "Roster Manager"); },
         QMessageBox::Question},
        {"a question", [](platform::QtMessageBoxes& boxes) { boxes.askYesNo("Use it for this run?", "Data source"); },
         QMessageBox::Question},
        {"the file error's question",
         [](platform::QtMessageBoxes& boxes) { boxes.askAbortRetryIgnore("File I/O  Error 53", "c:\\my.ini"); },
         QMessageBox::Critical},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(iconOfBox(c.show), c.icon);
    }
}

} // namespace

namespace {

// The question of unsaved changes: each button gives its answer; Escape is Cancel.
TEST(MessageBoxIcons, TheSaveQuestionAnswersByItsButtonsAndEscapeCancels)
{
    struct Case {
        const char* pressed;
        std::function<void(QMessageBox&)> press;
        platform::SaveAnswer answer;
    };
    // No row presses a Cancel button, as Escape stands for it. Enter is sent to the box itself and
    // not to a button, so its row also fixes Save as the default.
    const Case cases[] = {
        {"Save", [](QMessageBox& box) { box.button(QMessageBox::Save)->click(); }, platform::SaveAnswer::Save},
        {"Discard", [](QMessageBox& box) { box.button(QMessageBox::Discard)->click(); }, platform::SaveAnswer::Discard},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, platform::SaveAnswer::Cancel},
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, platform::SaveAnswer::Save},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed);
        QTimer presser;
        QObject::connect(&presser, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // Stopped before the press, so that no later tick can press again while the box is
                // closing.
                presser.stop();
                c.press(*box);
            }
        });
        presser.start(10);
        platform::QtMessageBoxes boxes;
        // Returns once the timer's press has closed the box, with the answer that belongs to that
        // press.
        EXPECT_EQ(boxes.askSaveDiscardCancel("Save the changes to c:\\my.ini?", "Roster Manager"), c.answer);
    }
}

} // namespace
