#include "StreamPicker.h"

#include "boardfeed/core/Module1.h"

#include <QAbstractSlider>
#include <QScopedValueRollback>

#include <utility>

namespace boardfeed {

StreamPicker::StreamPicker(QAbstractSlider& slider, QAbstractSlider& arrows, std::function<void(int)> streamChanged,
                           QObject* parent)
    : QObject(parent), slider_(slider), arrows_(arrows), streamChanged_(std::move(streamChanged))
{
    for (QAbstractSlider* control : {&slider_, &arrows_}) {
        control->setRange(1, Module1::kMaxStreams);
        control->setSingleStep(1);
        control->setPageStep(1);
        // A drag picks the stream where it ends, not every stream on the way.
        control->setTracking(false);
        connect(control, &QAbstractSlider::valueChanged, this, [this, control](int n) { changed(*control, n); });
    }
}

void StreamPicker::setStream(int n) { slider_.setValue(n); }

void StreamPicker::changed(QAbstractSlider& control, int n)
{
    if (changing_) {
        // Also the echo of the pair following the change below.
        if (n != stream_)
            control.setValue(stream_);
        return;
    }
    const QScopedValueRollback<bool> underWay(changing_, true);
    stream_ = n;
    slider_.setValue(n);
    arrows_.setValue(n);
    streamChanged_(n);
}

} // namespace boardfeed
