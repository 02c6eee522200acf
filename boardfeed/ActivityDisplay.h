#pragma once

#include <string>

namespace boardfeed {

// Where the current activity row is shown: the three activity labels of the main window.
// A value that is missing in the database arrives as empty text.
class ActivityDisplay {
public:
    virtual ~ActivityDisplay() = default;
    virtual void showActivity(const std::string& activityNumber, const std::string& severity,
                              const std::string& duration) = 0;
};

} // namespace boardfeed
