/*
 * Shows modal message boxes through Qt, behind an interface whose implementation can be swapped.
 * Callers go through messageBoxes(), which returns the object last given to setMessageBoxes, or
 * the Qt boxes while none is set.
 */
#include "MessageBoxes.h"

#include "QtText.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {

// The texts separate their lines with a CR alone; the box breaks lines at LF.
QString displayed(const std::string& text)
{
    QString shown = toQt(text);
    // The pairs go first: replacing single CRs before them would turn each CR LF into two line
    // breaks.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

class QtMessageBoxes : public MessageBoxes {
public:
    void showOk(const std::string& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), displayed(text), QMessageBox::Ok);
        box.exec();
    }

    MessageBoxAnswer askAbortRetryIgnore(const std::string& text, const std::string& title) override
    {
        QMessageBox box(QMessageBox::NoIcon, toQt(title), displayed(text),
                        QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
        box.setDefaultButton(QMessageBox::Abort);
        switch (box.exec()) {
        case QMessageBox::Abort:
            return MessageBoxAnswer::Abort;
        case QMessageBox::Retry:
            return MessageBoxAnswer::Retry;
        case QMessageBox::Ignore:
            return MessageBoxAnswer::Ignore;
        default:
            return MessageBoxAnswer::Other;
        }
    }
};

MessageBoxes* installed = nullptr;

} // namespace

MessageBoxes& messageBoxes()
{
    static QtMessageBoxes real;
    return installed ? *installed : real;
}

// Keeps the bare pointer without owning it, so the object must outlive its use here; null brings
// the Qt boxes back.
void setMessageBoxes(MessageBoxes* boxes) { installed = boxes; }

} // namespace platform
