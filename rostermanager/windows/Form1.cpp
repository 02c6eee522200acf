#include "Form1.h"

#include "Form2.h"
#include "platform/widgets/HandlerGuard.h"
#include "rostermanager/core/Module1.h"

#include "platform/core/PlatformError.h"
#include "platform/core/ProgramControl.h"
#include "platform/qt/QtText.h"
#include "platform/widgets/FileListBoxes.h"
#include "platform/widgets/WindowLook.h"

#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace rostermanager {

using platform::boldFont;
using platform::fromQt;
using platform::named;
using platform::setBackground;
using platform::toQt;

namespace {

constexpr int kFirstLine = 1;
constexpr int kLastLine = 30;
constexpr int kLineNumberBoxSide = 80;

} // namespace

Form1::Form1(Module1& module, const std::string& rosterPath, QWidget* parent)
    : QWidget(parent), module_(module), editor_(module, rosterPath)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Roster Manager"));
    buildControls();
    connectControls();
}

Form1::~Form1() = default;

void Form1::buildControls()
{
    Label1 = named(new QLabel(QStringLiteral("Roster Manager")), "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setFont(boldFont(font(), 18));
    setBackground(Label1, QColor(0x80, 0x80, 0x80));

    File1 = named(new platform::FileListBox, "File1", "Select the File name to write to ini file");
    Drive1 = named(new platform::DriveListBox, "Drive1", "Select the drive of File to write to ini file");
    Dir1 = named(new platform::DirListBox, "Dir1", "Select the directory of File to write to ini file");

    Label2 = named(new QLabel(QStringLiteral("File Name")), "Label2");
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text1 = named(new QLineEdit(QStringLiteral(" ")), "Text1", "Ini File Line");
    Label3 = named(new QLabel(QStringLiteral("Description")), "Label3");
    Text3 = named(new QLineEdit, "Text3", "Ini Line Description");

    Command1 =
        named(new QPushButton(QStringLiteral("&Add file name to Ini Array")), "Command1", "Store above into array");
    Command1->setFont(boldFont(font(), 12));
    Command5 = named(new QPushButton(QStringLiteral("&Change INI File")), "Command5",
                     "Change the File or File Name of INI file");
    Command3 = named(new QPushButton(QStringLiteral("&Write INI File")), "Command3", "Write Array to Ini File");
    Command4 = named(new QPushButton(QStringLiteral("&Load from INI File")), "Command4",
                     "Load array from the  content of the Ini file");
    Command2 = named(new QPushButton(QStringLiteral("&Exit")), "Command2", "Close this form");
    Command2->setFont(boldFont(font(), 12));

    // Typing into the line-number box changes nothing: only the scroll bar moves the line.
    Text2 = named(new QLineEdit, "Text2", "Ini  (Array) Line Number");
    Text2->setAlignment(Qt::AlignCenter);
    Text2->setFont(boldFont(QFont(QStringLiteral("Times New Roman")), 36));
    Text2->setFixedSize(kLineNumberBoxSide, kLineNumberBoxSide);
    setBackground(Text2, QColor(0x80, 0xFF, 0xFF));

    VScroll1 = named(new QScrollBar(Qt::Vertical), "VScroll1");
    VScroll1->setRange(kFirstLine, kLastLine);
    VScroll1->setPageStep(1); // a click beside the thumb moves one line, as the arrows do
    VScroll1->setValue(kFirstLine);
    VScroll1->setFixedHeight(kLineNumberBoxSide);

    auto* lists = new QGridLayout;
    lists->addWidget(File1, 0, 0, 2, 1);
    lists->addWidget(Drive1, 0, 1);
    lists->addWidget(Dir1, 1, 1);
    lists->setRowStretch(1, 1);

    auto* boxes = new QGridLayout;
    boxes->addWidget(Label2, 0, 0);
    boxes->addWidget(Text1, 0, 1);
    boxes->addWidget(Label3, 1, 0);
    boxes->addWidget(Text3, 1, 1);
    boxes->addWidget(Command1, 2, 1);

    // The bottom row's buttons share the height of the bold "&Exit".
    auto* bottom = new QHBoxLayout;
    for (QPushButton* button : {Command5, Command3, Command4, Command2}) {
        button->setMinimumHeight(Command2->sizeHint().height());
        bottom->addWidget(button, 0, Qt::AlignBottom);
    }
    bottom->addStretch(1);
    bottom->addWidget(Text2);
    bottom->addWidget(VScroll1);

    auto* window = new QVBoxLayout(this);
    window->addWidget(Label1);
    window->addLayout(lists, 1);
    window->addLayout(boxes);
    window->addLayout(bottom);
    resize(640, 520);
}

void Form1::connectControls()
{
    connect(Drive1, &platform::DriveListBox::Change, this, &Form1::Drive1_Change);
    connect(Dir1, &platform::DirListBox::Change, this, &Form1::Dir1_Change);
    connect(File1, &platform::FileListBox::Click, this, &Form1::File1_Click);
    connect(VScroll1, &QScrollBar::valueChanged, this, &Form1::VScroll1_Change);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
}

void Form1::Show()
{
    if (!loaded_) {
        loaded_ = true;
        showBoxes(editor_.Load());
    }
    show();
}

void Form1::closeEvent(QCloseEvent* event)
{
    event->ignore();
    Command2_Click();
}

void Form1::showBoxes(const EditorBoxes& boxes)
{
    Text2->setText(toQt(boxes.LineNumber));
    Text1->setText(toQt(boxes.Text));
    Text3->setText(toQt(boxes.Description));
}

int16_t Form1::lineNumber() const { return static_cast<int16_t>(VScroll1->value()); }

void Form1::Drive1_Change()
{
    platform::runHandler([this] {
        try {
            Dir1->SetPath(Drive1->Drive());
        } catch (const platform::PlatformError&) {
            // The lists stay where they were, the drive list included.
            Drive1->SetDriveQuietly(Dir1->Path());
            throw;
        }
    });
}

void Form1::Dir1_Change()
{
    platform::runHandler([this] { File1->SetPath(Dir1->Path()); });
}

void Form1::File1_Click()
{
    platform::runHandler([this] {
        const PickedFile picked = RosterEditor::PickFile(File1->Path(), File1->FileName());
        Text1->setText(toQt(picked.Text));
        Text3->setText(toQt(picked.Description));
    });
}

void Form1::VScroll1_Change()
{
    platform::runHandler([this] { showBoxes(editor_.ShowLine(lineNumber())); });
}

void Form1::Command1_Click()
{
    platform::runHandler([this] { editor_.AddLine(lineNumber(), fromQt(Text1->text()), fromQt(Text3->text())); });
}

void Form1::Command3_Click()
{
    platform::runHandler([this] { editor_.WriteLines(lineNumber(), fromQt(Text1->text()), fromQt(Text3->text())); });
}

void Form1::Command4_Click()
{
    platform::runHandler([this] { showBoxes(editor_.LoadLines(lineNumber())); });
}

void Form1::Command5_Click()
{
    platform::runHandler([this] {
        if (!chooser_)
            chooser_ = std::make_unique<Form2>(module_, [this] { Show(); });
        hide();
        chooser_->Show();
    });
}

void Form1::Command2_Click() { platform::endProgram(); }

} // namespace rostermanager
