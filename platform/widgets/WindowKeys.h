#pragma once

#include <QObject>

class QAbstractButton;
class QPushButton;
class QWidget;

namespace platform {

// The keys of a window that is no dialog, as a dialog has them: Enter presses the button that
// has the focus, or else the window's default button; Escape presses the button that leaves
// the window. Only keys that the control with the focus leaves alone arrive here. Either button
// may be nullptr; a hidden or disabled one is not pressed.
class WindowKeys : public QObject {
    Q_OBJECT
public:
    WindowKeys(QWidget& window, QPushButton* defaultButton, QAbstractButton* escapeButton);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* default_;
    QAbstractButton* escape_;
};

} // namespace platform
