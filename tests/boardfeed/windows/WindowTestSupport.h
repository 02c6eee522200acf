#pragma once

#include "EngineTestSupport.h"
#include "Scripted.h"
#include "WindowWalk.h"

#include "boardfeed/engine/settings/SettingsFile.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QSettings>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace windowtest {

using namespace enginetest;

inline void setEditor(const QString& command)
{
    const auto settings = boardfeed::openSettings();
    if (command.isNull())
        settings->remove(QStringLiteral("Editor"));
    else
        settings->setValue(QStringLiteral("Editor"), command);
}

template <typename Control>
Control* control(const QWidget& window, const char* name)
{
    auto* found = window.findChild<Control*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << "no control " << name;
    return found;
}

// The colour a control paints its face with, read off a picture of it near its top right corner,
// inside its border and away from its text.
inline QColor faceColour(QWidget& widget) { return widget.grab().toImage().pixelColor(widget.width() - 4, 3); }

using testsupport::tabOrder;

// Every text box of a window takes texts of any length.
inline void expectBoxesWithoutLimit(const QWidget& window)
{
    const auto boxes = window.findChildren<QLineEdit*>();
    EXPECT_FALSE(boxes.isEmpty());
    for (const QLineEdit* box : boxes)
        EXPECT_EQ(box->maxLength(), std::numeric_limits<int>::max()) << box->objectName().toStdString();
}

// A file-open dialog that stays open for a while with the event loop running, as the real one
// does until the user closes it; it counts how many are open at once.
class DialogThatStaysOpen : public testsupport::ScriptedFileDialog {
public:
    std::optional<std::string> showOpen(const platform::FileOpenRequest& request) override
    {
        mostOpenAtOnce = std::max(mostOpenAtOnce, ++open);
        if (openForMs > 0) {
            QEventLoop loop;
            QTimer::singleShot(openForMs, &loop, &QEventLoop::quit);
            if (auto action = std::exchange(whileOpen, nullptr))
                QTimer::singleShot(openForMs / 4, &loop, action);
            loop.exec();
        }
        --open;
        return ScriptedFileDialog::showOpen(request);
    }

    int openForMs = 0;
    std::function<void()> whileOpen; // runs once, while the next dialog is open
    int open = 0;
    int mostOpenAtOnce = 0;
};

// Where a press on a horizontal slider or scroll bar steps it up: the groove at its right end,
// or the right arrow.
inline QPoint upperEnd(const QAbstractSlider& control)
{
    const auto* slider = qobject_cast<const QSlider*>(&control);
    if (!slider)
        return {control.width() - 4, control.height() / 2};
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.subControls = QStyle::SC_All;
    const QRect groove = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
    return {groove.right() - 4, groove.center().y()};
}

// Longer than a control's auto-repeat waits before it repeats a held press.
constexpr int kLongerThanAutoRepeatMs = 900;

} // namespace windowtest
