/*
 * Gathers the paths of Boardfeed's own files from the module, the settings and the log, each
 * paired with the words that describe it.
 */
#include "boardfeed/engine/run/BoardfeedFiles.h"

#include "boardfeed/core/Module1.h"
#include "boardfeed/core/query/ConnectString.h"
#include "boardfeed/engine/log/LogHandler.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"

#include "platform/qt/QtText.h"

#include <QDir>

namespace boardfeed {

std::vector<platform::SuiteFile> boardfeedFiles(const Module1& module, const DatabaseSettings& database,
                                                const std::string& healthFile)
{
    std::vector<platform::SuiteFile> files{
        {"the packet file", module.PacketPath},
        {"the lock file of the packet file", module.PacketPath.empty() ? std::string() : module.PacketPath + ".lock"},
        {"the roster file", module.RosterPath},
        {"the settings file", DatabaseSettings::fileName()},
        {"the log file", platform::fromQt(QDir::toNativeSeparators(logFilePath()))},
    };
    if (!healthFile.empty())
        files.push_back({"the health file", healthFile});
    const ConnectString connect = ConnectString::parse(database.ConnectString);
    // DATABASE is taken as a file path for SQLite only.
    if (connect.namedEngine() == DatabaseEngine::Sqlite) {
        const std::string activities = connect.value("DATABASE").value_or("");
        if (!activities.empty()) {
            files.push_back({"the activity database", activities});
            // SQLite appends these suffixes to the full file name, so board.db gives board.db-wal.
            // They are listed whether or not they exist now.
            for (const char* journal : {"-journal", "-wal", "-shm"})
                files.push_back({"a journal of the activity database", activities + journal});
        }
    }
    return files;
}

} // namespace boardfeed
