// The real message boxes carry the icon of their kind: an error is never taken for a question.
#include "platform/widgets/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

struct BoxCase {
    const char* kind;
    std::function<void(platform::QtMessageBoxes&)> show;
    QMessageBox::Icon icon;
};

// Shows a box and reads its icon while it is open, then closes it as its user would.
std::optional<QMessageBox::Icon> iconOfBox(const std::function<void(platform::QtMessageBoxes&)>& show)
{
    std::optional<QMessageBox::Icon> seen;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = box->icon();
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
    const BoxCase cases[] = {
        {"a failure", [](platform::QtMessageBoxes& boxes) { boxes.showOk("Error 53: File not found"); },
         QMessageBox::Critical},
        {"a refusal with a title",
         [](platform::QtMessageBoxes& boxes) { boxes.showOk("The password was not stored.", "Data source"); },
         QMessageBox::Warning},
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
