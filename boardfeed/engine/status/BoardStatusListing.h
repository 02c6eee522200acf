#pragma once

#include "boardfeed/core/board/BoardStatus.h"

#include <ostream>
#include <string>
#include <vector>

namespace boardfeed {

// The boards of this user, from the health files in the log folder (boardfeed.prom as "default",
// boardfeed-NAME.prom as NAME), in the order of their names; with a board named, that one alone,
// stopped when it has no health file. Each one's lock is asked, never taken.
std::vector<BoardStatus> listBoards(const std::string& onlyBoard = {});

// Boardfeed --status: prints the table of the boards to `out`, and to `problems` the boards that
// are not fresh. The exit code: 0 when every board listed is fresh, 1 when one is stale or stopped
// or there is no board at all.
int printBoardStatus(const std::string& onlyBoard, std::ostream& out, std::ostream& problems);

} // namespace boardfeed
