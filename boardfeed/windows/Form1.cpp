#include "Form1.h"

#include "DataSourceDialog.h"
#include "Roster.h"
#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/CommandLine.h"

#include "platform/core/ProgramControl.h"
#include "platform/qt/QtText.h"
#include "platform/widgets/HandlerGuard.h"
#include "platform/widgets/WindowLook.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>

namespace boardfeed {

using platform::boldFont;
using platform::named;
using platform::setBackground;
using platform::toQt;

namespace {

constexpr int kWindowWidth = 615;
constexpr int kWindowHeight = 580;
constexpr int kFirstStream = 1;
constexpr int kLastStream = Module1::kMaxStreams;
constexpr int kShortestInterval = 500;
constexpr int kLongestInterval = 60000;
constexpr int kIntervalArrowStep = 500;
constexpr int kIntervalPageStep = 1000;
constexpr int kIntervalAtLoad = 30000;
constexpr int kTimerIntervalBeforeLoad = 500;
constexpr qreal kTypeSize = 12;
constexpr qreal kValueTypeSize = 13.5;
constexpr qreal kStreamNumberTypeSize = 24;

const QColor kValueGrey(0xE0, 0xE0, 0xE0);
const QColor kStartGreen(0x00, 0xC0, 0x00);
const QColor kStopRed(0xFF, 0x00, 0x00);
const QColor kQuitOrange(0xFF, 0x80, 0x00);
const QColor kIntervalYellow(0xFF, 0xFF, 0x80);
const QColor kRefreshDueGreen(0x00, 0x80, 0x00);
const QColor kRefreshDoneRed(0x80, 0x00, 0x00);

QLabel* valueLabel(const char* name, const QString& text)
{
    auto* label = named(new QLabel(text), name);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignCenter);
    setBackground(label, kValueGrey);
    return label;
}

// The controls that a run hides keep their place, so that nothing else in the window moves.
void keepPlaceWhenHidden(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

QPushButton* colouredButton(const char* name, const QString& caption, const QColor& colour)
{
    auto* button = named(new QPushButton(caption), name);
    setBackground(button, colour);
    return button;
}

} // namespace

Form1::Form1(Module1& module, ActivityQuery& query, StoredPasswords& passwords, QWidget* parent)
    : QWidget(parent), module_(module), passwords_(passwords), actions_(module), run_(module, query, *this)
{
    setObjectName(QStringLiteral("Form1"));
    buildControls();
    connectControls();
}

Form1::~Form1() = default;

void Form1::buildControls()
{
    setFont(boldFont(font(), kTypeSize));

    Frame1 = named(new QGroupBox(QStringLiteral("Make Scanner Run")), "Frame1");

    Frame3 = named(new QGroupBox(QStringLiteral("Select Stream")), "Frame3");
    Label5 = valueLabel("Label5", QStringLiteral("12"));
    Label5->setFont(boldFont(font(), kStreamNumberTypeSize));
    Label5->setFixedWidth(64);
    Label7 = valueLabel("Label7", QString());
    Label7->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label7->setMinimumWidth(1); // a long path is cut off instead of widening the fixed window
    VScroll1 = named(new QSlider(Qt::Horizontal), "VScroll1");
    VScroll1->setRange(kFirstStream, kLastStream);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);
    VScroll1->setValue(kFirstStream);
    VScroll1->setTickPosition(QSlider::TicksBelow);
    VScroll1->setTickInterval(1);
    HScroll1 = named(new QScrollBar(Qt::Horizontal), "HScroll1");
    HScroll1->setRange(kFirstStream, kLastStream);
    HScroll1->setValue(kFirstStream);
    HScroll1->setFixedWidth(40); // just its two arrows
    auto* streamLayout = new QGridLayout(Frame3);
    streamLayout->addWidget(Label5, 0, 0);
    streamLayout->addWidget(Label7, 0, 1, 1, 2);
    streamLayout->addWidget(VScroll1, 1, 0, 1, 2);
    streamLayout->addWidget(HScroll1, 1, 2, Qt::AlignTop);
    streamLayout->setColumnStretch(1, 1);

    Frame4 = named(new QGroupBox(QStringLiteral("Start Mode")), "Frame4");
    Option1 = named(new QRadioButton(QStringLiteral("Single Shot")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Continious")), "Option2");
    Option2->setChecked(true);
    auto* modeLayout = new QHBoxLayout(Frame4);
    modeLayout->addWidget(Option1);
    modeLayout->addWidget(Option2);

    Check1 = named(new QCheckBox(QStringLiteral("Display Sev2")), "Check1");
    Command3 = named(new QPushButton(QStringLiteral("&Next")), "Command3");
    Command3->hide();
    Command1 = colouredButton("Command1", QStringLiteral("&Start"), kStartGreen);
    Command4 = colouredButton("Command4", QStringLiteral("S&top"), kStopRed);
    Command4->hide();
    auto* startStop = new QHBoxLayout;
    startStop->addWidget(Command1);
    startStop->addWidget(Command4);
    startStop->addWidget(Command3);

    Label2 = named(new QLabel(QStringLiteral("Activity Number")), "Label2");
    Label4 = named(new QLabel(QStringLiteral("Severity ID")), "Label4");
    Label3 = named(new QLabel(QStringLiteral("Activity Duration")), "Label3");
    Label1 = {valueLabel("Label1_0", QStringLiteral("123456")), valueLabel("Label1_1", QStringLiteral("1")),
              valueLabel("Label1_2", QStringLiteral("3:45"))};
    for (QLabel* label : Label1) {
        label->setFont(boldFont(font(), kValueTypeSize));
        label->setMinimumHeight(label->sizeHint().height() + 8);
    }
    Label1[1]->setFixedWidth(48);
    auto* rowLayout = new QGridLayout;
    rowLayout->addWidget(Label2, 0, 0);
    rowLayout->addWidget(Label1[0], 0, 1);
    rowLayout->addWidget(Label4, 1, 0);
    rowLayout->addWidget(Label1[1], 1, 1, Qt::AlignLeft);
    rowLayout->addWidget(Label3, 2, 0);
    rowLayout->addWidget(Label1[2], 2, 1);
    rowLayout->setColumnStretch(1, 1);

    auto* runLayout = new QVBoxLayout(Frame1);
    runLayout->addWidget(Frame3);
    runLayout->addWidget(Frame4);
    runLayout->addWidget(Check1);
    runLayout->addLayout(startStop);
    runLayout->addStretch(1);
    runLayout->addLayout(rowLayout);

    Frame2 = named(new QGroupBox(QStringLiteral("Setup the scanner")), "Frame2");
    Command2 = named(new QPushButton(QStringLiteral("&Configure")), "Command2");
    Command7 = named(new QPushButton(QStringLiteral("&Data Source")), "Command7");
    auto* setupLayout = new QVBoxLayout(Frame2);
    setupLayout->addWidget(Command2);
    setupLayout->addWidget(Command7);

    Frame5 = named(new QGroupBox, "Frame5");
    Command5 = colouredButton("Command5", QStringLiteral("Quit"), kQuitOrange);
    (new QVBoxLayout(Frame5))->addWidget(Command5);

    // A data control that no code uses; it stays as an inert strip with its caption.
    Data1 = named(new QLabel(QStringLiteral("Data1")), "Data1");
    Data1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Data1->setEnabled(false);
    Data1->setWordWrap(true); // a run's status breaks into two lines rather than widening the column

    Command6 = named(new QPushButton(QStringLiteral("Display Log")), "Command6");
    Label6 = named(new QLabel(QStringLiteral(" ")), "Label6");
    Label6->setAlignment(Qt::AlignCenter);
    Label6->setFrameStyle(QFrame::Box | QFrame::Plain);
    setBackground(Label6, kIntervalYellow);
    Slider1 = named(new QSlider(Qt::Horizontal), "Slider1");
    Slider1->setRange(kShortestInterval, kLongestInterval);
    Slider1->setSingleStep(kIntervalArrowStep);
    Slider1->setPageStep(kIntervalPageStep);
    Slider1->setValue(kIntervalAtLoad);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setTickInterval(5000);
    Slider1->setTracking(false); // a drag sets the interval once, where it ends

    auto* right = new QVBoxLayout;
    right->addWidget(Frame2);
    right->addWidget(Frame5);
    right->addWidget(Data1);
    right->addStretch(1);
    right->addWidget(Command6);
    right->addWidget(Label6);
    right->addWidget(Slider1);

    auto* window = new QHBoxLayout(this);
    window->addWidget(Frame1, 1);
    window->addLayout(right);

    for (QWidget* widget : std::initializer_list<QWidget*>{VScroll1, Command4, Command2, Command7, Slider1})
        keepPlaceWhenHidden(widget);

    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(kTimerIntervalBeforeLoad);
    Timer1->start();

    setFixedSize(kWindowWidth, kWindowHeight);
}

void Form1::connectControls()
{
    connect(VScroll1, &QSlider::valueChanged, this, &Form1::VScroll1_Change);
    connect(HScroll1, &QScrollBar::valueChanged, this, &Form1::HScroll1_Change);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    // The user's change of the interval, by mouse or keys; the load's own setting does the same.
    connect(Slider1, &QSlider::valueChanged, this, &Form1::Slider1_Click);
    connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    // "&Next" and "Display Sev2" do nothing when clicked; the box is read by Start.
}

void Form1::Show()
{
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    show();
}

void Form1::Form_Load()
{
    platform::runHandler([this] {
        const StreamShown stream = actions_.Load();
        Label5->setText(toQt(stream.Number));
        ShowActivity({});
        VScroll1->setValue(kFirstStream);
        Slider1->setValue(kIntervalAtLoad);
        run_.Interval();
        setWindowTitle(toQt(stream.Path));
        Label7->setText(toQt(stream.Path));
        HScroll1->setValue(VScroll1->value());
    });
}

void Form1::showStream(const StreamShown& stream)
{
    setWindowTitle(toQt(stream.Path));
    Label7->setText(toQt(stream.Path));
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
        Label5->setText(QString::number(value));
        HScroll1->setValue(value); // its change sets this slider to the value it has: nothing more
        showStream(actions_.SelectStream(static_cast<int16_t>(value)));
    });
}

void Form1::HScroll1_Change(int value) { VScroll1->setValue(value); }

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
        roster_ = std::make_unique<Roster>(module_, [this] { Show(); });
    hide();
    roster_->Show();
}

void Form1::Command7_Click()
{
    DataSourceDialog dialog(passwords_, this);
    dialog.exec();
}

void Form1::Command5_Click() { platform::endProgram(); }

bool Form1::SingleShotSelected() const { return Option1->isChecked(); }

bool Form1::SeverityTwoTicked() const { return Check1->isChecked(); }

int Form1::IntervalSliderValue() const { return Slider1->value(); }

void Form1::SetConfigureAndIntervalVisible(bool visible)
{
    Command2->setVisible(visible);
    Command7->setVisible(visible);
    Slider1->setVisible(visible);
}

void Form1::HideStreamSlider() { VScroll1->hide(); }

void Form1::SetStopVisible(bool visible) { Command4->setVisible(visible); }

void Form1::SetTimerInterval(int milliseconds) { Timer1->setInterval(milliseconds); }

void Form1::SetIntervalCaption(const std::string& caption) { Label6->setText(toQt(caption)); }

void Form1::SetBeatColour(BeatColour colour)
{
    setBackground(Label6, colour == BeatColour::RefreshDue ? kRefreshDueGreen : kRefreshDoneRed);
    // Light text keeps the interval readable on both dark colours.
    QPalette palette = Label6->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    Label6->setPalette(palette);
}

void Form1::ShowRunStatus(const std::string& status, const std::string& details)
{
    // Enabled once a run reports, so that the text reads plainly and the tooltip shows.
    Data1->setEnabled(true);
    Data1->setText(toQt(status));
    Data1->setToolTip(toQt(details));
}

void Form1::HandOver() { handOver_.HandOver(); }

void Form1::HandOverWaitingUpTo(int milliseconds) { handOver_.HandOverWaitingUpTo(milliseconds); }

void Form1::ApplyCommandLine(const CommandLineOptions& options)
{
    if (options.stream)
        VScroll1->setValue(*options.stream);
    if (options.singleShot)
        Option1->setChecked(true);
    if (options.severityTwo)
        Check1->setChecked(true);
    if (options.start)
        run_.StartUnattended();
}

} // namespace boardfeed
