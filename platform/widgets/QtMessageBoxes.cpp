#include "QtMessageBoxes.h"

#include "AbortRetryIgnoreBox.h"

#include "platform/qt/QtText.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {

// The texts separate their lines with a CR alone; the box breaks lines at LF.
QString displayed(const std::string& text)
{
    QString shown = toQt(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// A box whose text the user can select with the mouse or the keyboard and copy.
int shownAndAnswered(QMessageBox& box)
{
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return box.exec();
}

} // namespace

// Each box carries the icon of its kind, so that an error never looks like a question. A box
// with the program's title reports a failure; one with a title of its own (the data source's
// refusal) is a warning about what was entered.
void QtMessageBoxes::showOk(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), displayed(text), QMessageBox::Ok);
    shownAndAnswered(box);
}

void QtMessageBoxes::showInformation(const std::string& text)
{
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(), displayed(text), QMessageBox::Ok);
    shownAndAnswered(box);
}

void QtMessageBoxes::showOk(const std::string& text, const std::string& title)
{
    QMessageBox box(QMessageBox::Warning, toQt(title), displayed(text), QMessageBox::Ok);
    shownAndAnswered(box);
}

bool QtMessageBoxes::askYesNo(const std::string& text, const std::string& title)
{
    QMessageBox box(QMessageBox::Question, toQt(title), displayed(text), QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return shownAndAnswered(box) == QMessageBox::Yes;
}

SaveAnswer QtMessageBoxes::askSaveDiscardCancel(const std::string& text, const std::string& title)
{
    QMessageBox box(QMessageBox::Question, toQt(title), displayed(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (shownAndAnswered(box)) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel;
    }
}

MessageBoxAnswer QtMessageBoxes::askAbortRetryIgnore(const std::string& text, const std::string& title)
{
    AbortRetryIgnoreBox box(displayed(text), toQt(title));
    shownAndAnswered(box);
    return box.answer();
}

} // namespace platform
