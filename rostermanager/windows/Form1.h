#pragma once

#include "rostermanager/core/RosterEditor.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace platform {
class DirListBox;
class DriveListBox;
class FileListBox;
} // namespace platform

namespace rostermanager {

class Form2;
class Module1;

// The roster editor, the program's start-up window: numbered lines of a roster file, each a
// file path picked from the drive, directory and file lists and a description. The window only
// wires its controls to RosterEditor; closing it through its frame ends the program as "&Exit"
// does.
class Form1 : public QWidget {
    Q_OBJECT
public:
    // rosterPath: the roster file that is current once the window has loaded.
    explicit Form1(Module1& module, const std::string& rosterPath = kDefaultRosterPath, QWidget* parent = nullptr);
    ~Form1() override;

    // Shows the window, loading it at its first showing.
    void Show();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void connectControls();
    void showBoxes(const EditorBoxes& boxes);
    int16_t lineNumber() const;

    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void VScroll1_Change();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    [[noreturn]] void Command2_Click();

    Module1& module_;
    RosterEditor editor_;
    bool loaded_ = false;
    std::unique_ptr<Form2> chooser_; // created at its first showing

    QLabel* Label1;
    platform::FileListBox* File1;
    platform::DriveListBox* Drive1;
    platform::DirListBox* Dir1;
    QLabel* Label2;
    QLineEdit* Text1;
    QLabel* Label3;
    QLineEdit* Text3;
    QPushButton* Command1;
    QPushButton* Command5;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command2;
    QLineEdit* Text2;
    QScrollBar* VScroll1;
};

} // namespace rostermanager
