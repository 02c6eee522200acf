#pragma once

#include <QLabel>

namespace platform {

// A status strip of at most two lines: a longer text is wrapped into two lines, the second cut
// off at its end with "...", and its line breaks are shown as blanks. The strip's size never
// follows its text, so that no message moves or hides another control of the window. text()
// and the screen reader have the whole text; the tooltip has it too, with the details after it.
class StatusStrip : public QLabel {
    Q_OBJECT
public:
    static constexpr int kLines = 2;

    explicit StatusStrip(QWidget* parent = nullptr);

    void setStatus(const QString& text, const QString& details);

    // The lines as the strip draws them in its width.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
