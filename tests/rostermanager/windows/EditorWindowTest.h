#pragma once

#include "rostermanager/core/Module1.h"
#include "rostermanager/windows/Form1.h"

#include "Scripted.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace rostermanagertest {

// The editor shown on a headless screen, with scripted message boxes and file dialog, and the
// controls of both windows found by their names.
class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    template <typename Widget>
    Widget* control(const char* name, QWidget* window = nullptr)
    {
        Widget* found = (window ? window : &form)->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The chooser (Form2), once the editor has created it.
    static QWidget* chooserWindow()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("Form2"))
                return window;
        return nullptr;
    }

    void click(const char* name, QWidget* window = nullptr)
    {
        QTest::mouseClick(control<QPushButton>(name, window), Qt::LeftButton);
    }

    void type(const char* name, const QString& text, QWidget* window = nullptr)
    {
        QLineEdit* box = control<QLineEdit>(name, window);
        box->clear();
        QTest::keyClicks(box, text);
    }

    // What a text box shows, as a plain string for readable failures.
    std::string text(const char* name, QWidget* window = nullptr)
    {
        return control<QLineEdit>(name, window)->text().toStdString();
    }

    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ScriptedFileDialog dialog;
    rostermanager::Module1 module;
    rostermanager::Form1 form{module};
};

} // namespace rostermanagertest
