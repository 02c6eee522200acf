#pragma once

#include "ActivityTableWriter.h"

#include <QDateTime>

#include <string>
#include <vector>

namespace boardfeed {

// The sample roster and the flat files of its three streams, all on drive C.
inline const std::string kSampleRosterPath = "C:/Wall.ini";

// A few dozen open problems of several clients, severities and ages before now, and rows that
// the activity query must leave out (closed, not a problem, a severity digit it does not show,
// a severity of other than three digits).
std::vector<ActivityRecord> sampleActivities(const QDateTime& now);

// Creates the sample activity database C:/activity.sqlite and the sample roster C:/Wall.ini,
// each only where it does not exist yet. Returns one line per file it created.
std::vector<std::string> createSampleData();

} // namespace boardfeed
