#include "Roster.h"

#include "ui_Roster.h"

#include "platform/core/ProgramControl.h"
#include "platform/qt/QtText.h"
#include "platform/widgets/HandlerGuard.h"
#include "platform/widgets/ValueLabels.h"
#include "platform/widgets/WindowFit.h"
#include "platform/widgets/WindowKeys.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

#include <utility>

namespace boardfeed {

using platform::fromQt;
using platform::toQt;

namespace {

std::unique_ptr<Ui::Roster> setUp(QWidget* window)
{
    auto ui = std::make_unique<Ui::Roster>();
    platform::readValueLabelsWithTheirNames();
    ui->setupUi(window);
    // A top-level window paints the background of its style sheet only when told to.
    window->setAttribute(Qt::WA_StyledBackground);
    window->ensurePolished(); // the fonts and colours of the style sheet hold from the start
    return ui;
}

} // namespace

Roster::Roster(Module1& module, std::function<void()> showMainWindow, QWidget* parent)
    : QWidget(parent), m_ui(setUp(this)),
      streams_(*m_ui->Slider1, *m_ui->HScroll1, [this](int n) { Slider1_Change(n); }), configuration_(module),
      showMainWindow_(std::move(showMainWindow))
{
    // The banner asks for Exit: Enter presses it. Escape is Cancel, as in every dialog.
    new platform::WindowKeys(*this, m_ui->Command2, m_ui->Command5);
    connectControls();
}

Roster::~Roster() = default;

void Roster::connectControls()
{
    // Only the user's typing stores: what the window fills in itself is no edit.
    connect(m_ui->Text1, &QLineEdit::textEdited, this, &Roster::Text_Change);
    connect(m_ui->Text3, &QLineEdit::textEdited, this, &Roster::Text_Change);
    connect(m_ui->Command1, &QPushButton::clicked, this, &Roster::Command1_Click);
    connect(m_ui->Command3, &QPushButton::clicked, this, &Roster::Command3_Click);
    connect(m_ui->Command4, &QPushButton::clicked, this, &Roster::Command4_Click);
    connect(m_ui->Command2, &QPushButton::clicked, this, &Roster::Command2_Click);
    connect(m_ui->Command5, &QPushButton::clicked, this, &Roster::Command5_Click);
    connect(m_ui->Command6, &QPushButton::clicked, this, &Roster::Command6_Click);
}

void Roster::showEvent(QShowEvent* event)
{
    // A window given back by the window system (restored from an icon) is no showing by the program.
    if (!event->spontaneous()) {
        if (!loaded_) {
            loaded_ = true;
            Form_Load();
            m_ui->Slider1->setFocus(); // the keys start where the work starts: at the stream number
            platform::fitIntoScreen(*this);
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                move(screen->availableGeometry().center() - rect().center());
        } else {
            configuration_.MakeShownEntryCurrent();
        }
    }
    QWidget::showEvent(event);
}

void Roster::Form_Load()
{
    platform::runHandler([this] { fillBoxes(configuration_.Load()); });
}

void Roster::fillBoxes(const EntryShown& entry)
{
    m_ui->Text1->setText(toQt(entry.Path));
    m_ui->Text3->setText(toQt(entry.Description));
    m_ui->Label4->setText(m_ui->Text1->text());
}

void Roster::storeBoxes() { configuration_.StoreBoxes(fromQt(m_ui->Text1->text()), fromQt(m_ui->Text3->text())); }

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
        m_ui->Text2->setText(QString::number(value));
        fillBoxes(configuration_.ChangeStream(static_cast<int16_t>(value), m_ui->Check1->isChecked(),
                                              fromQt(m_ui->Text1->text())));
    });
}

void Roster::Command1_Click()
{
    platform::runHandler([this] { storeBoxes(); });
}

void Roster::Command3_Click()
{
    platform::runHandler(
        [this] { configuration_.WriteIniFile(fromQt(m_ui->Text1->text()), fromQt(m_ui->Text3->text())); });
}

void Roster::Command4_Click()
{
    platform::runHandler([this] { configuration_.LoadIniFile(); });
}

void Roster::Command2_Click()
{
    platform::runHandler([this] {
        // When the save fails the window stays, so that nothing typed here is lost.
        configuration_.WriteIniFile(fromQt(m_ui->Text1->text()), fromQt(m_ui->Text3->text()));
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
