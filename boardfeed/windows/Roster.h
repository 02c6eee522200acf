#pragma once

#include "StreamPicker.h"

#include "boardfeed/windowlogic/StreamConfiguration.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class Roster;
} // namespace Ui

namespace boardfeed {

class Module1;

// The stream configuration window: steps through streams 1 to 20, picks each stream's flat file
// with the file-open dialog, and writes or reloads the roster file. It only wires its controls to
// StreamConfiguration. Its load runs at its first showing. "&Exit" and "&Cancel" hide it and show
// the main window again; closing it through its frame is "&Cancel".
class Roster : public QWidget {
    Q_OBJECT
public:
    Roster(Module1& module, std::function<void()> showMainWindow, QWidget* parent = nullptr);
    ~Roster() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectControls();
    void Form_Load();
    void fillBoxes(const EntryShown& entry);
    void storeBoxes();

    void Text_Change();
    void Slider1_Change(int value);
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command2_Click();
    void Command5_Click();
    [[noreturn]] void Command6_Click();

    std::unique_ptr<Ui::Roster> m_ui;
    StreamPicker streams_;
    StreamConfiguration configuration_;
    std::function<void()> showMainWindow_;
    bool loaded_ = false;
};

} // namespace boardfeed
