#include "MessageBoxes.h"

#include "QtText.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {

class QtMessageBoxes : public MessageBoxes {
public:
    void showOk(const std::string& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), toQt(text), QMessageBox::Ok);
        box.exec();
    }

    MessageBoxAnswer askAbortRetryIgnore(const std::string& text, const std::string& title) override
    {
        QMessageBox box(QMessageBox::NoIcon, toQt(title), toQt(text),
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

void setMessageBoxes(MessageBoxes* boxes) { installed = boxes; }

} // namespace platform
