#include "Form2.h"

#include "ui_Form2.h"

#include "platform/qt/QtText.h"
#include "platform/widgets/HandlerGuard.h"
#include "platform/widgets/WindowKeys.h"

#include <QCloseEvent>

namespace rostermanager {

using platform::fromQt;
using platform::toQt;

Form2::Form2(Module1& module, std::function<void()> returnToEditor, QWidget* parent)
    : QWidget(parent), chooser_(module), returnToEditor_(std::move(returnToEditor)), m_ui(std::make_unique<Ui::Form2>())
{
    m_ui->setupUi(this);
    // Enter selects the file; Escape goes back to the editor as Exit does.
    new platform::WindowKeys(*this, m_ui->Command1, m_ui->Command2);
    connect(m_ui->Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(m_ui->Command3, &QPushButton::clicked, this, &Form2::Command3_Click);
    connect(m_ui->Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
}

Form2::~Form2() = default;

void Form2::showEvent(QShowEvent* event)
{
    if (!loaded_) {
        loaded_ = true;
        platform::runHandler([this] { m_ui->Text1->setText(toQt(chooser_.Load())); });
    }
    QWidget::showEvent(event);
}

void Form2::closeEvent(QCloseEvent* event)
{
    // Accepting would close the last visible window and so end the program.
    event->ignore();
    Command2_Click();
}

void Form2::Command1_Click()
{
    platform::runHandler([this] {
        chooser_.Select();
        // Black type on the green, whatever the theme's text colour.
        QPalette selected = m_ui->Text1->palette();
        selected.setColor(QPalette::Base, QColor(0x00, 0xFF, 0x00));
        selected.setColor(QPalette::Text, Qt::black);
        m_ui->Text1->setPalette(selected);
    });
}

void Form2::Command3_Click()
{
    platform::runHandler([this] { chooser_.Create(fromQt(m_ui->Text1->text())); });
}

void Form2::Command2_Click()
{
    hide();
    returnToEditor_();
}

} // namespace rostermanager
