#pragma once

#include <QSizePolicy>
#include <QWidget>

namespace platform {

// The part of the windows' look that their .ui files cannot say.

// A control that some state of its window hides keeps its place, so that nothing else moves.
inline void keepPlaceWhenHidden(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace platform
