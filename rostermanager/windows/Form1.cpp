/*
 * Passes each control's signal to RosterEditor and copies the answer back into the text boxes. A
 * new drive changes the directory list, whose change in turn sets the file list, and a click there
 * fills the boxes. The scroll bar holds the current line number, which the store, write, load and
 * exit handlers send along. Handlers that call the editor or the lists run inside
 * platform::runHandler.
 */
#include "Form1.h"

#include "Form2.h"
#include "ui_Form1.h"

#include "platform/core/PlatformError.h"
#include "platform/core/ProgramControl.h"
#include "platform/qt/QtText.h"
#include "platform/widgets/HandlerGuard.h"
#include "platform/widgets/ValueLabels.h"
#include "platform/widgets/WindowFit.h"
#include "platform/widgets/WindowKeys.h"

#include <QCloseEvent>

namespace rostermanager {

using platform::fromQt;
using platform::toQt;

Form1::Form1(Module1& module, const std::string& rosterPath, QWidget* parent)
    : QWidget(parent), module_(module), editor_(module, rosterPath), m_ui(std::make_unique<Ui::Form1>())
{
    platform::readValueLabelsWithTheirNames();
    m_ui->setupUi(this);
    // Enter stores the line. Escape does nothing: this is the main window, not a dialog.
    new platform::WindowKeys(*this, m_ui->Command1, nullptr);
    // Connected only after setupUi, which creates these controls; values it gives the scroll bar
    // reach no handler.
    connect(m_ui->Drive1, &platform::DriveListBox::Change, this, &Form1::Drive1_Change);
    connect(m_ui->Dir1, &platform::DirListBox::Change, this, &Form1::Dir1_Change);
    connect(m_ui->File1, &platform::FileListBox::Click, this, &Form1::File1_Click);
    connect(m_ui->VScroll1, &QScrollBar::valueChanged, this, &Form1::VScroll1_Change);
    connect(m_ui->Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(m_ui->Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(m_ui->Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(m_ui->Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(m_ui->Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
}

// Defined here because Ui::Form1 and Form2 are incomplete types in the header, and unique_ptr
// needs the whole type to delete them.
Form1::~Form1() = default;

void Form1::showEvent(QShowEvent* event)
{
    // The window is shown again on each return from the chooser; without the flag that would load
    // anew and overwrite the boxes.
    if (!loaded_) {
        loaded_ = true;
        platform::fitIntoScreen(*this);
        showBoxes(editor_.Load());
    }
    QWidget::showEvent(event);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // The window stays open unless Command2_Click ends the program, so a refusal there leaves the
    // editor as it was.
    event->ignore();
    Command2_Click();
}

void Form1::showBoxes(const EditorBoxes& boxes)
{
    m_ui->Text2->setText(toQt(boxes.LineNumber));
    m_ui->Text1->setText(toQt(boxes.Text));
    m_ui->Text3->setText(toQt(boxes.Description));
}

void Form1::showNotice(const std::string& notice)
{
    m_ui->Label4->setText(toQt(notice));
    m_ui->Label4->setVisible(!notice.empty());
}

// The scroll bar's range must stay within int16_t, or the cast would give another line's number.
int16_t Form1::lineNumber() const { return static_cast<int16_t>(m_ui->VScroll1->value()); }

void Form1::Drive1_Change()
{
    platform::runHandler([this] {
        try {
            m_ui->Dir1->SetPath(m_ui->Drive1->Drive());
        } catch (const platform::PlatformError&) {
            // The lists stay where they were, the drive list included.
            m_ui->Drive1->SetDriveQuietly(m_ui->Dir1->Path());
            // Thrown on so that runHandler still receives the error once the drive list is back in
            // step with the directory list.
            throw;
        }
    });
}

void Form1::Dir1_Change()
{
    platform::runHandler([this] { m_ui->File1->SetPath(m_ui->Dir1->Path()); });
}

void Form1::File1_Click()
{
    platform::runHandler([this] {
        // Fills only the text and the description; the line itself is not stored until Command1.
        const PickedFile picked = RosterEditor::PickFile(m_ui->File1->Path(), m_ui->File1->FileName());
        m_ui->Text1->setText(toQt(picked.Text));
        m_ui->Text3->setText(toQt(picked.Description));
    });
}

void Form1::VScroll1_Change()
{
    // ShowLine gets just the number, so typing that was not stored is replaced in the boxes.
    platform::runHandler([this] { showBoxes(editor_.ShowLine(lineNumber())); });
}

void Form1::Command1_Click()
{
    platform::runHandler(
        [this] { editor_.AddLine(lineNumber(), fromQt(m_ui->Text1->text()), fromQt(m_ui->Text3->text())); });
}

void Form1::Command3_Click()
{
    platform::runHandler([this] {
        // Once written over, the file is a roster of this program's kind: the notice of the load is done.
        if (editor_.WriteLines(lineNumber(), fromQt(m_ui->Text1->text()), fromQt(m_ui->Text3->text())))
            showNotice(std::string());
    });
}

void Form1::Command4_Click()
{
    platform::runHandler([this] {
        showBoxes(editor_.LoadLines(lineNumber()));
        // Asked for after LoadLines, so that it speaks of the file just loaded; if the load
        // throws, the old notice stays.
        showNotice(editor_.LoadNotice());
    });
}

void Form1::Command5_Click()
{
    platform::runHandler([this] {
        // Made once and then reused, so the chooser keeps its state between visits. Its callback
        // may hold this window because the window owns the chooser.
        if (!chooser_)
            chooser_ = std::make_unique<Form2>(module_, [this] { show(); });
        hide();
        chooser_->show();
    });
}

void Form1::Command2_Click()
{
    // Stays false if MayEnd throws, so a failure while asking or saving does not end the program.
    bool mayEnd = false;
    platform::runHandler([this, &mayEnd] {
        mayEnd = editor_.MayEnd(lineNumber(), fromQt(m_ui->Text1->text()), fromQt(m_ui->Text3->text()));
    });
    if (mayEnd)
        platform::endProgram();
}

} // namespace rostermanager
