#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSize>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// The controls that the Tab key visits in an active window, from the one that has the focus
// when the window is shown, until it comes back to that one.
inline std::vector<std::string> tabOrder(QWidget& window)
{
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    std::vector<std::string> order;
    QWidget* first = QApplication::focusWidget();
    for (QWidget* at = first; at && order.size() < 30;) {
        order.push_back(at->objectName().toStdString());
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        if (at == first)
            break;
    }
    return order;
}

// What a screen reader says of a control: its name, and for a value, what the value is.
struct ReaderText {
    std::string name;
    std::string description;
};

// A control of a window as its .ui file names it: buttons, sliders, text boxes, lists and labels.
// Frames and the toolkit's own parts of a control (nameless, or named "qt_...") are none.
inline bool isControl(const QWidget& widget)
{
    const QString name = widget.objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
        return false;
    return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QAbstractSlider*>(&widget) ||
           qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractItemView*>(&widget) || qobject_cast<const QLabel*>(&widget);
}

// What a screen reader is told of every control of a window, by the control's name.
inline std::map<std::string, ReaderText> readerTexts(QWidget& window)
{
    std::map<std::string, ReaderText> texts;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!isControl(*widget))
            continue;
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
        EXPECT_NE(reader, nullptr) << widget->objectName().toStdString();
        if (reader)
            texts[widget->objectName().toStdString()] = {reader->text(QAccessible::Name).toStdString(),
                                                         reader->text(QAccessible::Description).toStdString()};
    }
    return texts;
}

// Every control of the window has a name for the reader, and the controls of the table (the
// value fields among them) have exactly the name and the description given there; an empty name
// in the table leaves the name to the control (a list box is named by the item it shows).
inline void expectReaderTexts(QWidget& window, const std::map<std::string, ReaderText>& expected)
{
    const std::map<std::string, ReaderText> texts = readerTexts(window);
    EXPECT_FALSE(texts.empty());
    for (const auto& [control, text] : texts)
        EXPECT_NE(text.name, "") << control << " has no accessible name";
    for (const auto& [control, text] : expected) {
        SCOPED_TRACE(control);
        const auto found = texts.find(control);
        ASSERT_NE(found, texts.end());
        if (!text.name.empty()) {
            EXPECT_EQ(found->second.name, text.name);
        }
        EXPECT_EQ(found->second.description, text.description);
    }
}

// The screens every window must fit: 1280 x 720 at 100 % and 1920 x 1080 at 200 %, in the
// window's own pixels, less what a panel and the window's title bar and frame take.
inline void expectFitsTheSmallScreens(const QWidget& window)
{
    struct Screen {
        const char* name;
        QSize pixels;
        int scale;
    };
    const QSize panelAndFrame(16, 80);
    for (const Screen& screen :
         {Screen{"1280x720 at 100 %", {1280, 720}, 1}, Screen{"1920x1080 at 200 %", {1920, 1080}, 2}}) {
        SCOPED_TRACE(screen.name);
        const QSize room = screen.pixels / screen.scale - panelAndFrame;
        const QSize smallest = window.minimumSizeHint().expandedTo(window.minimumSize());
        EXPECT_LE(smallest.width(), room.width()) << window.objectName().toStdString();
        EXPECT_LE(smallest.height(), room.height()) << window.objectName().toStdString();
    }
}

} // namespace testsupport
