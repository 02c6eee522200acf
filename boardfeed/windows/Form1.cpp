#include "Form1.h"

#include "BoardPreview.h"
#include "DataSourceDialog.h"
#include "Roster.h"
#include "ui_Form1.h"

#include "boardfeed/core/board/BoardName.h"

#include "boardfeed/core/Module1.h"
#include "boardfeed/windows/CommandLine.h"

#include "platform/core/MessageBoxes.h"
#include "platform/core/ProgramControl.h"
#include "platform/qt/QtText.h"
#include "platform/widgets/HandlerGuard.h"
#include "platform/widgets/ValueLabels.h"
#include "platform/widgets/WindowFit.h"
#include "platform/widgets/WindowKeys.h"
#include "platform/widgets/WindowLook.h"

#include <QCloseEvent>
#include <QTimer>

#include <initializer_list>

namespace boardfeed {

using platform::toQt;

namespace {

constexpr int kFirstStream = 1;
constexpr int kIntervalAtLoad = 30000;
constexpr int kTimerIntervalBeforeLoad = 500;

// A run's hand-overs come once per row, far more often than anyone can read the labels: the
// window is painted at most this often meanwhile.
constexpr int kPaintDuringRunMs = 20;

const char* const kRefreshDueLook = "background-color: rgb(0, 128, 0); color: white; border: 1px solid black;";
const char* const kRefreshDoneLook = "background-color: rgb(128, 0, 0); color: white; border: 1px solid black;";

std::unique_ptr<Ui::Form1> setUp(QWidget* window)
{
    auto ui = std::make_unique<Ui::Form1>();
    platform::readValueLabelsWithTheirNames();
    ui->setupUi(window);
    window->ensurePolished(); // the fonts and colours of the style sheet hold from the start
    return ui;
}

// Gives the controls their places in the scrolled contents at the window's design size, outside
// in, as showing the window would (the scroll area lays its contents out only then): they can
// be painted and measured before the window is first shown.
void layOutBeforeShowing(QWidget& window, QWidget& contents)
{
    contents.resize(window.size());
    QList<QWidget*> outsideIn = contents.findChildren<QWidget*>();
    outsideIn.prepend(&contents);
    for (QWidget* widget : outsideIn)
        if (widget->layout())
            widget->layout()->activate();
}

// A named board's title and tooltip begin with its name, so that its window and its task bar
// entry tell one board from another.
std::string boardNamed(const std::string& text, const char* separator = " - ")
{
    return board::current().empty() ? text : "Board " + board::current() + separator + text;
}

} // namespace

Form1::Form1(Module1& module, ActivityQuery& query, StoredPasswords& passwords, QWidget* parent)
    : QWidget(parent), m_ui(setUp(this)), Label1{m_ui->Label1_0, m_ui->Label1_1, m_ui->Label1_2},
      Timer1(new QTimer(this)), streams_(*m_ui->VScroll1, *m_ui->HScroll1, [this](int n) { VScroll1_Change(n); }),
      module_(module), passwords_(passwords), actions_(module), run_(module, query, *this),
      laterPaint_(new QTimer(this))
{
    // The controls that a run hides keep their place, so that nothing else in the window moves.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_ui->VScroll1, m_ui->Command4, m_ui->Command2, m_ui->Command7, m_ui->Slider1})
        platform::keepPlaceWhenHidden(widget);
    layOutBeforeShowing(*this, *m_ui->scrollContents);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerIntervalBeforeLoad);
    Timer1->start();
    new platform::WindowKeys(*this, m_ui->Command1, nullptr);
    laterPaint_->setSingleShot(true);
    connect(laterPaint_, &QTimer::timeout, this, &Form1::paintNow);
    connectControls();
}

Form1::~Form1() = default;

void Form1::connectControls()
{
    connect(m_ui->Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(m_ui->Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    // The user's change of the interval, by mouse or keys; the load's own setting does the same.
    connect(m_ui->Slider1, &QSlider::valueChanged, this, &Form1::Slider1_Click);
    connect(m_ui->Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(m_ui->Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(m_ui->Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    connect(m_ui->Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(m_ui->Command8, &QPushButton::clicked, this, &Form1::Command8_Click);
    // "&Next" and "Display Sev2" do nothing when clicked; the box is read by Start.
}

void Form1::showEvent(QShowEvent* event)
{
    if (!loaded_) {
        loaded_ = true;
        platform::fitIntoScreen(*this);
        Form_Load();
    }
    QWidget::showEvent(event);
}

void Form1::Form_Load()
{
    platform::runHandler([this] {
        const LoadShown loaded = actions_.Load();
        const StreamShown& stream = loaded.Stream;
        m_ui->Label5->setText(toQt(stream.Number));
        ShowActivity({});
        streams_.setStream(kFirstStream);
        m_ui->Slider1->setValue(kIntervalAtLoad);
        run_.Interval();
        showTitle(stream.Path);
        m_ui->Label7->setText(toQt(stream.Path));
        if (!loaded.Failure.empty())
            platform::messageBoxes().showOk(loaded.Failure);
    });
}

void Form1::ShowActivity(const ActivityShown& shown)
{
    Label1[0]->setText(toQt(shown.activityNumber));
    Label1[1]->setText(toQt(shown.severity));
    Label1[2]->setText(toQt(shown.duration));
}

void Form1::closeEvent(QCloseEvent* event)
{
    event->ignore();
    Command5_Click();
}

void Form1::VScroll1_Change(int value)
{
    platform::runHandler([this, value] {
        m_ui->Label5->setText(QString::number(value));
        const StreamShown stream = actions_.SelectStream(static_cast<int16_t>(value));
        showTitle(stream.Path);
        m_ui->Label7->setText(toQt(stream.Path));
    });
}

void Form1::Command1_Click() { run_.Start(); }

void Form1::Command4_Click() { run_.Stop(); }

void Form1::Timer1_Timer() { run_.Beat(); }

void Form1::Slider1_Click() { run_.Interval(); }

void Form1::Command6_Click()
{
    platform::runHandler([this] { actions_.DisplayLog(); });
}

void Form1::Command2_Click()
{
    if (!roster_)
        roster_ = std::make_unique<Roster>(module_, [this] { show(); });
    hide();
    roster_->show();
}

void Form1::Command7_Click()
{
    // Without a parent: the look of this window is not the dialog's. exec() makes it modal all the same.
    DataSourceDialog dialog(passwords_);
    dialog.exec();
}

void Form1::Command8_Click()
{
    // A window of its own beside this one, which stays shown: the board is watched during a run.
    if (!preview_)
        preview_ = std::make_unique<BoardPreview>(module_.PacketPath);
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
}

void Form1::Command5_Click() { platform::endProgram(); }

bool Form1::SingleShotSelected() const { return m_ui->Option1->isChecked(); }

bool Form1::SeverityTwoTicked() const { return m_ui->Check1->isChecked(); }

int Form1::IntervalSliderValue() const { return m_ui->Slider1->value(); }

void Form1::SetConfigureAndIntervalVisible(bool visible)
{
    m_ui->Command2->setVisible(visible);
    m_ui->Command7->setVisible(visible);
    m_ui->Slider1->setVisible(visible);
}

void Form1::HideStreamSlider() { m_ui->VScroll1->hide(); }

void Form1::SetStopVisible(bool visible) { m_ui->Command4->setVisible(visible); }

void Form1::SetTimerInterval(int milliseconds) { Timer1->setInterval(milliseconds); }

void Form1::SetIntervalCaption(const std::string& caption) { m_ui->Label6->setText(toQt(caption)); }

void Form1::SetBeatColour(BeatColour colour)
{
    m_ui->Label6->setStyleSheet(QLatin1String(colour == BeatColour::RefreshDue ? kRefreshDueLook : kRefreshDoneLook));
}

void Form1::ShowRunStatus(const std::string& status, const std::string& details, BoardState health)
{
    m_ui->Data1->setStatus(toQt(status), toQt(boardNamed(details, "\n")));
    const bool stale = health == BoardState::Stale;
    m_ui->Data1->setStyleSheet(stale ? QStringLiteral("color: %1;").arg(platform::failureColour(palette()).name())
                                     : QString());
    if (stale != boardStale_) {
        boardStale_ = stale;
        showTitle(titlePath_);
    }
}

void Form1::showTitle(const std::string& streamPath)
{
    titlePath_ = streamPath;
    // The title is what the task bar shows of a minimised window.
    setWindowTitle(toQt(boardNamed(boardStale_ ? "Board stale - " + streamPath : streamPath)));
}

void Form1::HandOver()
{
    handingOver_ = true;
    handOver_.HandOver();
    handingOver_ = false;
}

void Form1::HandOverWaitingUpTo(int milliseconds)
{
    handingOver_ = true;
    handOver_.HandOverWaitingUpTo(milliseconds);
    handingOver_ = false;
}

void Form1::ApplyCommandLine(const CommandLineOptions& options)
{
    if (options.stream)
        streams_.setStream(*options.stream);
    if (options.intervalMs)
        m_ui->Slider1->setValue(*options.intervalMs); // moves the timer and the caption as the user's move does
    if (options.singleShot)
        m_ui->Option1->setChecked(true);
    if (options.severityTwo)
        m_ui->Check1->setChecked(true);
    if (options.start)
        run_.StartUnattended();
}

bool Form1::event(QEvent* event)
{
    if (event->type() == QEvent::UpdateRequest) {
        if (handingOver_ && sincePainted_.isValid() && !sincePainted_.hasExpired(kPaintDuringRunMs)) {
            // What changed meanwhile is painted together, at a later hand-over or once the run has ended.
            if (!laterPaint_->isActive())
                laterPaint_->start(kPaintDuringRunMs - static_cast<int>(sincePainted_.elapsed()));
            return true;
        }
        laterPaint_->stop();
        sincePainted_.start();
    }
    return QWidget::event(event);
}

void Form1::paintNow()
{
    sincePainted_.start();
    QEvent request(QEvent::UpdateRequest);
    QWidget::event(&request);
}

} // namespace boardfeed
