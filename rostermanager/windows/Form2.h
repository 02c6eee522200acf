#pragma once

#include "rostermanager/core/RosterChooser.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace rostermanager {

namespace Ui {
class Form2;
} // namespace Ui

class Module1;

// The roster file chooser: picks the roster file that the editor writes and loads, and creates
// roster files with three spare entries. The window only wires its controls to RosterChooser;
// it loads (with the file-open dialog) at its first showing only, and closing it through its
// frame acts as its "&Exit".
class Form2 : public QWidget {
    Q_OBJECT
public:
    // returnToEditor shows the editor again when the user leaves this window.
    Form2(Module1& module, std::function<void()> returnToEditor, QWidget* parent = nullptr);
    ~Form2() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Command1_Click();
    void Command3_Click();
    void Command2_Click();

    RosterChooser chooser_;
    std::function<void()> returnToEditor_;
    std::unique_ptr<Ui::Form2> m_ui;
    bool loaded_ = false;
};

} // namespace rostermanager
