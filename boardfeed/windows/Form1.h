#pragma once

#include "boardfeed/engine/EventLoopHandOver.h"
#include "boardfeed/engine/MainWindowActions.h"
#include "boardfeed/engine/RunControl.h"
#include "boardfeed/engine/RunView.h"

#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QTimer;

namespace boardfeed {

class ActivityQuery;
class Module1;
class Roster;
class StoredPasswords;
struct CommandLineOptions;

// The main window of Boardfeed: the current stream, the start mode, the refresh interval and its
// beat, the current activity row, and the buttons that start and stop runs, configure the
// streams, show the flat file and end the program. It only wires its controls to RunControl and
// MainWindowActions. Closing it through its frame ends the program as "Quit" does.
class Form1 : public QWidget, private RunView {
    Q_OBJECT
public:
    Form1(Module1& module, ActivityQuery& query, StoredPasswords& passwords, QWidget* parent = nullptr);
    ~Form1() override;

    // Shows the window, loading it at its first showing.
    void Show();
    // After the load: sets the controls as the command line asks and starts a run that no one
    // attends, as Start does but retrying where the database cannot be opened.
    void ApplyCommandLine(const CommandLineOptions& options);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void connectControls();
    void Form_Load();
    void showStream(const StreamShown& stream);

    void VScroll1_Change(int value);
    void HScroll1_Change(int value);
    void Command1_Click();
    void Command4_Click();
    void Timer1_Timer();
    void Slider1_Click();
    void Command6_Click();
    void Command2_Click();
    void Command7_Click();
    [[noreturn]] void Command5_Click();

    // RunView
    bool SingleShotSelected() const override;
    bool SeverityTwoTicked() const override;
    int IntervalSliderValue() const override;
    void SetConfigureAndIntervalVisible(bool visible) override;
    void HideStreamSlider() override;
    void SetStopVisible(bool visible) override;
    void SetTimerInterval(int milliseconds) override;
    void SetIntervalCaption(const std::string& caption) override;
    void SetBeatColour(BeatColour colour) override;
    void ShowActivity(const ActivityShown& shown) override;
    void ShowRunStatus(const std::string& status, const std::string& details) override;
    void HandOver() override;
    void HandOverWaitingUpTo(int milliseconds) override;

    Module1& module_;
    StoredPasswords& passwords_;
    MainWindowActions actions_;
    EventLoopHandOver handOver_;
    RunControl run_;
    bool loaded_ = false;
    std::unique_ptr<Roster> roster_; // created at its first showing

    QGroupBox* Frame1;
    QGroupBox* Frame3;
    QLabel* Label5;
    QLabel* Label7;
    QSlider* VScroll1;
    QScrollBar* HScroll1;
    QGroupBox* Frame4;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QCheckBox* Check1;
    QPushButton* Command3;
    QPushButton* Command1;
    QPushButton* Command4;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label3;
    std::array<QLabel*, 3> Label1;
    QGroupBox* Frame2;
    QPushButton* Command2;
    QPushButton* Command7;
    QGroupBox* Frame5;
    QPushButton* Command5;
    QLabel* Data1;
    QPushButton* Command6;
    QLabel* Label6;
    QSlider* Slider1;
    QTimer* Timer1;
};

} // namespace boardfeed
