#pragma once

#include "boardfeed/engine/run/BoardState.h"

#include <QDateTime>

#include <string>
#include <vector>

namespace boardfeed {

// What the tray icon does with its menu's entries.
enum class TrayAction { ShowWindow, HideWindow, Quit };

struct TrayMenuEntry {
    TrayAction action;
    std::string text;
};

// What Boardfeed's tray icon shows, without the icon: the board's state as its mark, a tooltip
// that names the state, since when and why, and the menu's entries. It keeps no rule of its own:
// it shows the state it is told.
class TrayStatus {
public:
    void follow(BoardState state, const std::string& reason, const QDateTime& at);

    BoardState mark() const { return state_; }
    std::string toolTip() const;
    // Show or Hide the main window, whichever changes it, then Quit.
    static std::vector<TrayMenuEntry> menu(bool windowVisible);

private:
    BoardState state_ = BoardState::Stopped;
    std::string since_; // empty until the first change
};

} // namespace boardfeed
