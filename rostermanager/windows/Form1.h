#pragma once

#include "rostermanager/core/RosterEditor.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

namespace rostermanager {

namespace Ui {
class Form1;
} // namespace Ui

class Form2;
class Module1;

// The roster editor, the program's start-up window: numbered lines of a roster file, each a
// file path picked from the drive, directory and file lists and a description. The window only
// wires its controls to RosterEditor; it loads at its first showing, and closing it through its
// frame ends the program as "&Exit" does: after asking whether to save lines stored but not written.
class Form1 : public QWidget {
    Q_OBJECT
public:
    // rosterPath: the roster file that is current once the window has loaded.
    explicit Form1(Module1& module, const std::string& rosterPath = kDefaultRosterPath, QWidget* parent = nullptr);
    ~Form1() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showBoxes(const EditorBoxes& boxes);
    // The notice under the buttons about the roster file; hidden while empty.
    void showNotice(const std::string& notice);
    int16_t lineNumber() const;

    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void VScroll1_Change();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command2_Click();

    Module1& module_;
    RosterEditor editor_;
    std::unique_ptr<Ui::Form1> m_ui;
    bool loaded_ = false;
    std::unique_ptr<Form2> chooser_; // created at its first showing
};

} // namespace rostermanager
