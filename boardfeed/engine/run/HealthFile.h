#pragma once

#include "boardfeed/engine/run/BoardHealth.h"

#include <string>

namespace boardfeed {

// The health file that monitoring reads (HealthMetrics.h), written beside and renamed into place
// whenever the board's health is told of an event, never at rest. A target that is no regular
// file is left alone; a failure is logged once until the file is written again.
class HealthFile {
public:
    // The native path of the file, empty for none; the board's name and packet file label it.
    void Aim(const std::string& path, const std::string& board, const std::string& packetFile);
    void Write(const BoardHealth& health);

private:
    void fail(const std::string& why);

    std::string path_;
    std::string board_;
    std::string packetFile_;
    std::string toldFailure_;
};

} // namespace boardfeed
