#include "Form2.h"

#include "platform/widgets/HandlerGuard.h"

#include "platform/qt/QtText.h"
#include "platform/widgets/WindowLook.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace rostermanager {

using platform::fromQt;
using platform::toQt;

Form2::Form2(Module1& module, std::function<void()> returnToEditor, QWidget* parent)
    : QWidget(parent), chooser_(module), returnToEditor_(std::move(returnToEditor))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));

    Text1 = new QLineEdit;
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = new QPushButton(QStringLiteral("&Select"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command3 = new QPushButton(QStringLiteral("&Create"));
    Command3->setObjectName(QStringLiteral("Command3"));
    Command2 = new QPushButton(QStringLiteral("&Exit"));
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(Text1, 0, 0, 1, 2);
    layout->addWidget(Command1, 1, 0);
    layout->addWidget(Command3, 1, 1);
    layout->addWidget(Command2, 2, 1);
    resize(420, 130);

    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Form2::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
}

void Form2::Show()
{
    if (!loaded_) {
        loaded_ = true;
        platform::runHandler([this] { Text1->setText(toQt(chooser_.Load())); });
    }
    show();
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
        platform::setBackground(Text1, QColor(0x00, 0xFF, 0x00));
    });
}

void Form2::Command3_Click()
{
    platform::runHandler([this] { chooser_.Create(fromQt(Text1->text())); });
}

void Form2::Command2_Click()
{
    hide();
    returnToEditor_();
}

} // namespace rostermanager
