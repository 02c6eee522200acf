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

void QtMessageBoxes::showOk(const std::string& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), displayed(text), QMessageBox::Ok);
    box.exec();
}

MessageBoxAnswer QtMessageBoxes::askAbortRetryIgnore(const std::string& text, const std::string& title)
{
    AbortRetryIgnoreBox box(displayed(text), toQt(title));
    box.exec();
    return box.answer();
}

} // namespace platform
