#pragma once

#include <QAbstractSlider>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>

namespace boardfeed {

// A slider or scroll bar on which a press steps once, however long the button is held. A step
// of the stream picker can open the modal file-open dialog, and the control's own auto-repeat
// would go on stepping, and opening dialogs, under it.
template <typename Control>
class SingleStepControl : public Control {
public:
    using Control::Control;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        Control::mousePressEvent(event);
        this->setRepeatAction(QAbstractSlider::SliderNoAction);
    }
};

using StreamSlider = SingleStepControl<QSlider>;
using StreamArrows = SingleStepControl<QScrollBar>;

} // namespace boardfeed
