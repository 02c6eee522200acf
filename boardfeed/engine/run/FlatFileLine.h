#pragma once

#include <optional>
#include <string>

#include <QLocale>

class QDateTime;

namespace boardfeed {

class ActivityRows;

// A value of the result set as the flat file writes it: a number as number text (" 1",
// " 123456" also for "123456.00", " 12.5", "-3"), a missing value as empty text, and any other
// value as it stands, so that a row with an odd value still reaches the board.
std::string flatFileNumber(const std::optional<std::string>& value);

// The flat-file line of the current row: Severity and activity_num as number text, then time_out
// as it comes, separated by ";" (" 1; 123456;3: 45:7").
std::string activityLine(const ActivityRows& rows);

// The line a single shot writes: "; " and the date and time in the system's general date
// format (its short date, a blank, its long time).
std::string timeStampLine(const QDateTime& moment, const QLocale& locale = QLocale::system());

} // namespace boardfeed
