/*
 * Builds an error box with three buttons of its own and finds the answer by comparing the clicked
 * button with the stored pointers.
 */
#include "AbortRetryIgnoreBox.h"

#include <QPushButton>

namespace platform {

AbortRetryIgnoreBox::AbortRetryIgnoreBox(const QString& text, const QString& title, QWidget* parent)
    : QMessageBox(QMessageBox::Critical, title, text, QMessageBox::NoButton, parent),
      abort_(addButton(tr("Abort"), QMessageBox::ActionRole)), retry_(addButton(tr("Retry"), QMessageBox::ActionRole)),
      ignore_(addButton(tr("Ignore"), QMessageBox::ActionRole))
{
    setDefaultButton(abort_);
}

MessageBoxAnswer AbortRetryIgnoreBox::answer() const
{
    // Null until a button is clicked; null equals none of the three, so the answer is then Other.
    const QAbstractButton* chosen = clickedButton();
    if (chosen == abort_)
        return MessageBoxAnswer::Abort;
    if (chosen == retry_)
        return MessageBoxAnswer::Retry;
    if (chosen == ignore_)
        return MessageBoxAnswer::Ignore;
    return MessageBoxAnswer::Other;
}

} // namespace platform
