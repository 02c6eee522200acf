#pragma once

#include <QObject>

#include <functional>

class QAbstractSlider;

namespace boardfeed {

// The stream number picker of both windows: a slider and a small scroll bar beside it, both 1 to
// 20. A click, a key press or the end of a drag on either moves the stream once and runs the
// window's stream change once for the new number, with both controls showing it. While that
// change runs (it may wait in the file-open dialog), a further change of either control is
// turned back, so that the controls keep showing the stream the change works on.
class StreamPicker : public QObject {
    Q_OBJECT
public:
    StreamPicker(QAbstractSlider& slider, QAbstractSlider& arrows, std::function<void(int)> streamChanged,
                 QObject* parent = nullptr);

    // The program's own choice of stream: as a user's, it runs the change when the number differs.
    void setStream(int n);

private:
    void changed(QAbstractSlider& control, int n);

    QAbstractSlider& slider_;
    QAbstractSlider& arrows_;
    std::function<void(int)> streamChanged_;
    bool changing_ = false;
    int stream_ = 1; // the number of the last change
};

} // namespace boardfeed
