#pragma once

#include <cstddef>
#include <string>

namespace boardfeed {

class SettingsReader;

// What the board says of its own health, from the settings file; read at every Start. A value
// out of its range or a text the sign cannot show is named by the reader and its default used.
struct HealthSettings {
    static constexpr int kMostNoticeAfterSeconds = 86400;
    static constexpr std::size_t kMostTextBytes = 200;

    // The sign shows StaleNoticeText once its rows are older than this; 0 is never.
    int StaleNoticeAfterSeconds = 0;
    // %t is the time the rows were read from the database, HH:MM.
    std::string StaleNoticeText = "NO NEW DATA SINCE %t";
    // The sign's one line when the query gives no row; empty is none.
    std::string AllClearText;
    // The health file for monitoring (native path); empty is none.
    std::string HealthFile;

    static HealthSettings read(SettingsReader& settings);

    // The notice as the sign shows it, for rows read at hours:minutes.
    std::string noticeFor(int hours, int minutes) const;
};

} // namespace boardfeed
