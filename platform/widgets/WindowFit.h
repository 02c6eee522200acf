#pragma once

class QWidget;

namespace platform {

// Makes a window that is about to be shown no larger than the screen it opens on leaves room
// for, so that a large scale factor or a small screen leaves none of it off the screen.
void fitIntoScreen(QWidget& window);

} // namespace platform
