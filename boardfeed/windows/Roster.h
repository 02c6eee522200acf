#pragma once

#include "boardfeed/engine/StreamConfiguration.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;

namespace boardfeed {

class Module1;

// The stream configuration window: steps through streams 1 to 20, picks each stream's flat file
// with the file-open dialog, and writes or reloads the roster file. It only wires its controls to
// StreamConfiguration. "&Exit" and "&Cancel" hide it and show the main window again; closing it
// through its frame is "&Cancel".
class Roster : public QWidget {
    Q_OBJECT
public:
    Roster(Module1& module, std::function<void()> showMainWindow, QWidget* parent = nullptr);

    // Shows the window, loading it at its first showing.
    void Show();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void connectControls();
    void Form_Load();
    void fillBoxes(const EntryShown& entry);
    void storeBoxes();

    void Text_Change();
    void Slider1_Change(int value);
    void HScroll1_Change(int value);
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command2_Click();
    void Command5_Click();
    [[noreturn]] void Command6_Click();

    StreamConfiguration configuration_;
    std::function<void()> showMainWindow_;
    bool loaded_ = false;

    QLabel* Label1;
    QLabel* Label2_0;
    QLabel* Label4;
    QGroupBox* Frame4;
    QLabel* Label2_2;
    QLineEdit* Text1;
    QLabel* Label3;
    QLineEdit* Text3;
    QPushButton* Command1;
    QGroupBox* Frame1;
    QLineEdit* Text2;
    QSlider* Slider1;
    QScrollBar* HScroll1;
    QCheckBox* Check1;
    QGroupBox* Frame2;
    QPushButton* Command4;
    QPushButton* Command3;
    QPushButton* Command6;
    QGroupBox* Frame3;
    QPushButton* Command2;
    QPushButton* Command5;
};

} // namespace boardfeed
