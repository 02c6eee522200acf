#pragma once

#include "platform/core/MessageBoxes.h"

#include <QMessageBox>

#include <string>

namespace platform {

// The question box with Abort, Retry and Ignore, in this order on every desktop, Abort the
// default, with the icon of an error. The buttons share one role, so no platform layout reorders them;
// the box has no escape button, so only one of the three closes it.
class AbortRetryIgnoreBox : public QMessageBox {
    Q_OBJECT
public:
    AbortRetryIgnoreBox(const QString& text, const QString& title, QWidget* parent = nullptr);

    // The button the user chose; Other while none is.
    MessageBoxAnswer answer() const;

private:
    QPushButton* abort_;
    QPushButton* retry_;
    QPushButton* ignore_;
};

} // namespace platform
