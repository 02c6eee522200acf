#pragma once

#include "boardfeed/engine/settings/SettingsFile.h"
#include "boardfeed/sampledata/ActivityTableWriter.h"

#include <QDateTime>
#include <QSettings>

#include <set>
#include <string>
#include <vector>

namespace bench {

// The drive path of the benchmarks' activity database of that many rows.
inline std::string databaseOf(long long rows) { return "C:/bench-activity-" + std::to_string(rows) + ".sqlite"; }

// A database of that many open problems (half of severity 1, half of 7, 40 clients), made once
// per size, and the settings that name it.
inline void useDatabase(long long rows)
{
    static std::set<long long> prepared;
    if (prepared.insert(rows).second) {
        const QDateTime now = QDateTime::currentDateTime();
        std::vector<boardfeed::ActivityRecord> records;
        for (long long n = 0; n < rows; ++n)
            records.push_back({100000 + n, 101 + (n % 2) * 6, "CLIENT" + std::to_string(n % 40),
                               boardfeed::actDtBefore(now, 60 + n * 13), std::string("REF"), std::string("NETWORK"),
                               std::string("PROBLEM"), std::string("OPENED")});
        boardfeed::createActivityDatabase(databaseOf(rows), records);
    }
    boardfeed::openSettings()->setValue(QStringLiteral("ConnectString"),
                                        QString::fromStdString("SQLite;DATABASE=" + databaseOf(rows)));
}

} // namespace bench
