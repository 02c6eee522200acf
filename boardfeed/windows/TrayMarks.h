#pragma once

#include "boardfeed/engine/run/BoardState.h"

#include <QColor>
#include <QIcon>

namespace boardfeed {

// The colour of the board's state in the tray: green fresh, red stale, grey stopped.
QColor trayMarkColour(BoardState state);

// The program's icon with a dot of the state's colour in its lower right corner, in the sizes
// trays ask for.
QIcon trayMark(BoardState state);

} // namespace boardfeed
