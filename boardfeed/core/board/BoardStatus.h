#pragma once

#include "boardfeed/core/board/HealthFile.h"

#include <ostream>
#include <string>
#include <vector>

namespace boardfeed {

// One board as --status shows it, judged from its health file and its lock.
struct BoardStatus {
    enum class State { Fresh, Stale, Stopped };

    std::string name; // "default" for the board without a name
    State state = State::Stopped;
    HealthRecord health;

    // A board whose file says it runs while no program holds the lock of its packet file has
    // stopped without saying so (killed, crashed, its machine restarted): it is stopped.
    static BoardStatus judge(const std::string& name, const HealthRecord& health, bool lockHeld);
};

const char* stateWord(BoardStatus::State state);

// The table of boards, one line each: name, state, last good refresh (local time) and its age at
// `now` (seconds since 1970), rows, the reason of the last failure. A reason's line breaks are
// shown as blanks, so that one board stays one line.
void printBoardTable(const std::vector<BoardStatus>& boards, double now, std::ostream& out);

} // namespace boardfeed
