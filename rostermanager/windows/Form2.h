#pragma once

#include "rostermanager/core/RosterChooser.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace rostermanager {

class Module1;

// The roster file chooser: picks the roster file that the editor writes and loads, and creates
// roster files with three spare entries. The window only wires its controls to RosterChooser;
// closing it through its frame acts as its "&Exit".
class Form2 : public QWidget {
    Q_OBJECT
public:
    // returnToEditor shows the editor again when the user leaves this window.
    Form2(Module1& module, std::function<void()> returnToEditor, QWidget* parent = nullptr);

    // Shows the window, loading it (with the file-open dialog) at its first showing only.
    void Show();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Command1_Click();
    void Command3_Click();
    void Command2_Click();

    RosterChooser chooser_;
    std::function<void()> returnToEditor_;
    bool loaded_ = false;

    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command3;
    QPushButton* Command2;
};

} // namespace rostermanager
