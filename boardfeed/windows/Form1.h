#pragma once

#include "StreamPicker.h"

#include "boardfeed/engine/run/EventLoopHandOver.h"
#include "boardfeed/engine/run/RunControl.h"
#include "boardfeed/engine/run/RunView.h"
#include "boardfeed/windowlogic/MainWindowActions.h"

#include <QElapsedTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <string>

class QLabel;
class QTimer;

namespace Ui {
class Form1;
} // namespace Ui

namespace boardfeed {

class ActivityQuery;
class BoardPreview;
class Module1;
class Roster;
class StoredPasswords;
struct CommandLineOptions;

// The main window of Boardfeed: the current stream, the start mode, the refresh interval and its
// beat, the current activity row, and the buttons that start and stop runs, configure the
// streams, show the flat file and end the program. It only wires its controls to RunControl and
// MainWindowActions. Its load runs at its first showing. Closing it through its frame ends the
// program as "Quit" does.
class Form1 : public QWidget, private RunView {
    Q_OBJECT
public:
    Form1(Module1& module, ActivityQuery& query, StoredPasswords& passwords, QWidget* parent = nullptr);
    ~Form1() override;

    // After the load: sets the controls as the command line asks and starts a run that no one
    // attends, as Start does but retrying where the database cannot be opened.
    void ApplyCommandLine(const CommandLineOptions& options);

    // The board's health, for what follows it besides the window: the service manager, the
    // desktop.
    BoardHealth& Health() { return run_.Health(); }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectControls();
    void Form_Load();
    void paintNow();
    // The current stream's flat-file path, behind a fault mark while the board is stale.
    void showTitle(const std::string& streamPath);

    void VScroll1_Change(int value);
    void Command1_Click();
    void Command4_Click();
    void Timer1_Timer();
    void Slider1_Click();
    void Command6_Click();
    void Command2_Click();
    void Command7_Click();
    void Command8_Click();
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
    void ShowRunStatus(const std::string& status, const std::string& details, BoardState health) override;
    void HandOver() override;
    void HandOverWaitingUpTo(int milliseconds) override;

    std::unique_ptr<Ui::Form1> m_ui;
    std::array<QLabel*, 3> Label1;
    QTimer* Timer1;
    StreamPicker streams_;
    Module1& module_;
    StoredPasswords& passwords_;
    MainWindowActions actions_;
    EventLoopHandOver handOver_;
    RunControl run_;
    bool loaded_ = false;
    bool handingOver_ = false;
    bool boardStale_ = false;
    std::string titlePath_;
    QElapsedTimer sincePainted_;
    QTimer* laterPaint_;                    // the paint held back during a run's hand-overs
    std::unique_ptr<Roster> roster_;        // created at its first showing
    std::unique_ptr<BoardPreview> preview_; // created at its first showing
};

} // namespace boardfeed
