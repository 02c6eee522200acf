/*
 * Reaches files on drive C of the test environment by bare name, records the rows handed to a
 * display, and puts the database settings into a known state. The file helpers all build the
 * native path through onDrive, so writing, reading and removing one name meet at the same file. A
 * test passes in a RecordingDisplay and afterwards reads its rows in the order they arrived.
 */
#pragma once

#include "boardfeed/ActivityDisplay.h"
#include "boardfeed/sampledata/ActivityTableWriter.h"

#include "FileHelpers.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QSettings>

#include <string>
#include <vector>

namespace enginetest {

inline std::string onDrive(const std::string& name) { return testsupport::TestEnvironment::instance().nativeOnDrive('c', name); }
inline std::string bytesOf(const std::string& name) { return testsupport::readBytes(onDrive(name)); }
inline void putBytes(const std::string& name, const std::string& bytes) { testsupport::writeBytes(onDrive(name), bytes); }
inline void removeFile(const std::string& name) { QFile::remove(QString::fromStdString(onDrive(name))); }

// Records every row the module shows, as the main window's labels would get it.
struct RecordingDisplay : boardfeed::ActivityDisplay {
    struct Shown {
        std::string activityNumber, severity, duration;
        bool operator==(const Shown& other) const
        {
            return activityNumber == other.activityNumber && severity == other.severity && duration == other.duration;
        }
    };
    std::vector<Shown> shown;

    void showActivity(const std::string& activityNumber, const std::string& severity, const std::string& duration) override
    {
        shown.push_back({activityNumber, severity, duration});
    }
    // At least one row must have been shown before this call: back() on an empty vector is
    // undefined behaviour.
    const Shown& last() const { return shown.back(); }
};

// The database settings of Boardfeed as a user would leave them in Boardfeed.conf.
inline void setDatabaseSettings(const std::string& dataSourceName, const std::string& connectString)
{
    QSettings settings(QStringLiteral("wallboard"), QStringLiteral("Boardfeed"));
    // Values from an earlier call would otherwise survive, since an empty argument below leaves
    // its key out instead of writing an empty value.
    settings.clear();
    if (!dataSourceName.empty())
        settings.setValue(QStringLiteral("DataSourceName"), QString::fromStdString(dataSourceName));
    if (!connectString.empty())
        settings.setValue(QStringLiteral("ConnectString"), QString::fromStdString(connectString));
}

inline void clearDatabaseSettings() { setDatabaseSettings({}, {}); }

} // namespace enginetest
