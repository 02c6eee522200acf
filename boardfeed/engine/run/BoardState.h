#pragma once

namespace boardfeed {

// How the board is fed, in one word for everyone who shows or reports it: stopped while no run
// is under way; stale while its rows are not what the database holds now (a refresh or a
// conversion failed, the database keeps a refresh waiting, or the rows are older than the
// notice's limit); fresh otherwise.
enum class BoardState { Stopped, Stale, Fresh };

// The state's name as the health file and --status write it.
constexpr const char* stateName(BoardState state)
{
    switch (state) {
    case BoardState::Stopped:
        return "stopped";
    case BoardState::Stale:
        return "stale";
    case BoardState::Fresh:
        break;
    }
    return "fresh";
}

} // namespace boardfeed
