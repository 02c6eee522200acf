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

} // namespace

void QtMessageBoxes::showOk(const std::string& text) { showOk(text, fromQt(QApplication::applicationName())); }

void QtMessageBoxes::showOk(const std::string& text, const std::string& title)
{
    QMessageBox box(QMessageBox::NoIcon, toQt(title), displayed(text), QMessageBox::Ok);
    box.exec();
}

bool QtMessageBoxes::askYesNo(const std::string& text, const std::string& title)
{
    QMessageBox box(QMessageBox::NoIcon, toQt(title), displayed(text), QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

MessageBoxAnswer QtMessageBoxes::askAbortRetryIgnore(const std::string& text, const std::string& title)
{
    AbortRetryIgnoreBox box(displayed(text), toQt(title));
    box.exec();
    return box.answer();
}

} // namespace platform
