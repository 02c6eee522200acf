#include "Roster.h"

#include "boardfeed/core/Module1.h"

#include "platform/core/ProgramControl.h"
#include "platform/qt/QtText.h"
#include "platform/widgets/HandlerGuard.h"
#include "platform/widgets/WindowLook.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <utility>

namespace boardfeed {

using platform::boldFont;
using platform::fromQt;
using platform::named;
using platform::setBackground;
using platform::toQt;

namespace {

constexpr int kFirstStream = 1;
constexpr int kLastStream = Module1::kMaxStreams;
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 460;

const QColor kWindowGrey(0x80, 0x80, 0x80);
const QColor kBannerYellow(0xFF, 0xFF, 0x80);
const QColor kLightOrange(0xFF, 0xC0, 0x80);
const QColor kLightRed(0xFF, 0xC0, 0xC0);
const QColor kOrange(0xFF, 0x80, 0x00);

QLineEdit* textBox(const char* name, const QString& text, const char* toolTip)
{
    auto* box = named(new QLineEdit(text), name);
    if (toolTip)
        box->setToolTip(QString::fromLatin1(toolTip));
    return box;
}

QLabel* rightAligned(const char* name, const QString& text)
{
    auto* label = named(new QLabel(text), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

Roster::Roster(Module1& module, std::function<void()> showMainWindow, QWidget* parent)
    : QWidget(parent), configuration_(module), showMainWindow_(std::move(showMainWindow))
{
    setObjectName(QStringLiteral("Roster"));
    setWindowTitle(QStringLiteral("Form1"));
    buildControls();
    connectControls();
}

void Roster::buildControls()
{
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setStyleHint(QFont::SansSerif);
    setFont(boldFont(windowFont, 8.25));
    setBackground(this, kWindowGrey);

    Label1 = named(new QLabel(QStringLiteral("Select All the  Files and press the Exit  button")), "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setFont(boldFont(font(), 18));
    setBackground(Label1, kBannerYellow);

    Label2_0 = rightAligned("Label2_0", QStringLiteral("Flat File Name"));
    Label4 = named(new QLabel(QStringLiteral("Path of the Flat File")), "Label4");
    Label4->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label4->setFont(boldFont(font(), 12));
    Label4->setMinimumWidth(1); // sized to its path, but a long path is cut off instead of widening the window
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(Label2_0);
    pathRow->addWidget(Label4);
    pathRow->addStretch(1);

    Frame4 = named(new QGroupBox(QStringLiteral("Frame4")), "Frame4");
    Label2_2 = rightAligned("Label2_2", QStringLiteral("Flat File Name"));
    Text1 = textBox("Text1", QStringLiteral(" "), "Ini File Line");
    Label3 = rightAligned("Label3", QStringLiteral("Description"));
    Text3 = textBox("Text3", QString(), "Ini Line Description");
    Command1 = named(new QPushButton(QStringLiteral("&Add file name to Ini Array")), "Command1");
    Command1->setFont(boldFont(font(), 12));
    auto* boxes = new QGridLayout(Frame4);
    boxes->addWidget(Label2_2, 0, 0);
    boxes->addWidget(Text1, 0, 1);
    boxes->addWidget(Command1, 0, 2);
    boxes->addWidget(Label3, 1, 0);
    boxes->addWidget(Text3, 1, 1, 1, 2);
    boxes->setColumnStretch(1, 1);

    Frame1 = named(new QGroupBox(QStringLiteral("Select File Name (path)")), "Frame1");
    setBackground(Frame1, kLightOrange);
    Text2 = textBox("Text2", QStringLiteral("1"), nullptr);
    Text2->setAlignment(Qt::AlignCenter);
    Text2->setFont(boldFont(font(), 24));
    Text2->setFixedWidth(80);
    Slider1 = named(new QSlider(Qt::Horizontal), "Slider1");
    Slider1->setRange(kFirstStream, kLastStream);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(1);
    Slider1->setValue(kFirstStream);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setTickInterval(1);
    // A drag picks the stream where it ends: the file-open dialog comes once, not for every step.
    Slider1->setTracking(false);
    HScroll1 = named(new QScrollBar(Qt::Horizontal), "HScroll1");
    HScroll1->setRange(kFirstStream, kLastStream);
    HScroll1->setValue(kFirstStream);
    HScroll1->setFixedWidth(40);
    Check1 = named(new QCheckBox(QStringLiteral("View Above Only       Dont update Array")), "Check1");
    setBackground(Check1, kLightOrange);
    auto* chooser = new QGridLayout(Frame1);
    chooser->addWidget(Text2, 0, 0, 3, 1);
    chooser->addWidget(HScroll1, 0, 1, Qt::AlignRight);
    chooser->addWidget(Slider1, 1, 1);
    chooser->addWidget(Check1, 2, 1);
    chooser->setColumnStretch(1, 1);

    Frame2 = named(new QGroupBox(QStringLiteral("Read / Write Configuration")), "Frame2");
    setBackground(Frame2, kLightRed);
    Command4 = named(new QPushButton(QStringLiteral("&Load INI File")), "Command4");
    Command3 = named(new QPushButton(QStringLiteral("&Write INI File")), "Command3");
    auto* readWrite = new QVBoxLayout(Frame2);
    readWrite->addWidget(Command4);
    readWrite->addWidget(Command3);

    Command6 = named(new QPushButton(QStringLiteral("&Quit")), "Command6");

    Frame3 = named(new QGroupBox(QStringLiteral("Leave this Form")), "Frame3");
    setBackground(Frame3, kOrange);
    Command2 = named(new QPushButton(QStringLiteral("&Exit")), "Command2");
    Command5 = named(new QPushButton(QStringLiteral("&Cancel")), "Command5");
    auto* leave = new QVBoxLayout(Frame3);
    leave->addWidget(Command2);
    leave->addWidget(Command5);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Frame2);
    bottom->addStretch(1);
    bottom->addWidget(Command6, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(Frame3);

    auto* window = new QVBoxLayout(this);
    window->addWidget(Label1);
    window->addLayout(pathRow);
    window->addWidget(Frame4);
    window->addWidget(Frame1);
    window->addStretch(1);
    window->addLayout(bottom);

    resize(kWindowWidth, kWindowHeight);
}

void Roster::connectControls()
{
    // Only the user's typing stores: what the window fills in itself is no edit.
    connect(Text1, &QLineEdit::textEdited, this, &Roster::Text_Change);
    connect(Text3, &QLineEdit::textEdited, this, &Roster::Text_Change);
    connect(Slider1, &QSlider::valueChanged, this, &Roster::Slider1_Change);
    connect(HScroll1, &QScrollBar::valueChanged, this, &Roster::HScroll1_Change);
    connect(Command1, &QPushButton::clicked, this, &Roster::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Roster::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Roster::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &Roster::Command2_Click);
    connect(Command5, &QPushButton::clicked, this, &Roster::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Roster::Command6_Click);
}

void Roster::Show()
{
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
        resize(size().expandedTo(minimumSizeHint())); // the size it will be shown at, to centre that
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    } else {
        configuration_.MakeShownEntryCurrent();
    }
    show();
}

void Roster::Form_Load()
{
    platform::runHandler([this] { fillBoxes(configuration_.Load()); });
}

void Roster::fillBoxes(const EntryShown& entry)
{
    Text1->setText(toQt(entry.Path));
    Text3->setText(toQt(entry.Description));
    Label4->setText(Text1->text());
}

void Roster::storeBoxes() { configuration_.StoreBoxes(fromQt(Text1->text()), fromQt(Text3->text())); }

void Roster::closeEvent(QCloseEvent* event)
{
    event->ignore();
    Command5_Click();
}

void Roster::Text_Change()
{
    platform::runHandler([this] { storeBoxes(); });
}

void Roster::Slider1_Change(int value)
{
    platform::runHandler([this, value] {
        HScroll1->setValue(value); // its change sets the slider to the value it has: nothing more
        Text2->setText(QString::number(value));
        fillBoxes(configuration_.ChangeStream(static_cast<int16_t>(value), Check1->isChecked(), fromQt(Text1->text())));
    });
}

void Roster::HScroll1_Change(int value) { Slider1->setValue(value); }

void Roster::Command1_Click()
{
    platform::runHandler([this] { storeBoxes(); });
}

void Roster::Command3_Click()
{
    platform::runHandler([this] { configuration_.WriteIniFile(fromQt(Text1->text()), fromQt(Text3->text())); });
}

void Roster::Command4_Click()
{
    platform::runHandler([this] { configuration_.LoadIniFile(); });
}

void Roster::Command2_Click()
{
    platform::runHandler([this] {
        // When the save fails the window stays, so that nothing typed here is lost.
        configuration_.WriteIniFile(fromQt(Text1->text()), fromQt(Text3->text()));
        showMainWindow_();
        hide();
    });
}

void Roster::Command5_Click()
{
    showMainWindow_();
    hide();
}

void Roster::Command6_Click() { platform::endProgram(); }

} // namespace boardfeed
