/*
 * Fills a fresh setup with something to show: an activity database of made-up rows and a roster
 * that names three flat files. createSampleData checks for the two files separately, writes only a
 * missing one and returns a line of text for each it wrote. The rows come from sampleActivities,
 * which combines fixed lists by index, so two runs differ only in the times, counted back from
 * now. The flat files are only named, not made.
 */
#include "SampleData.h"

#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"
#include "platform/core/DriveMapping.h"
#include "platform/core/PlatformError.h"
#include "platform/qt/QtText.h"

#include <QFile>

#include <array>

namespace boardfeed {

namespace {

struct SampleStream {
    const char* flatFile;
    const char* description;
};

constexpr std::array<SampleStream, 3> kSampleStreams{{
    {"C:/OpenProblems.txt", ";Open problems, all clients"},
    {"C:/ServiceDesk.txt", ";Service desk"},
    {"C:/NightShift.txt", ";Night shift"},
}};

// Every row starts as a PROBLEM in state OPENED; the caller then changes a field where it wants an
// exception. Number 120037 gets the reference REF-120037.
ActivityRecord openProblem(long long number, long long severity, const char* client, const std::string& actDt,
                           const char* workGroup)
{
    return {number,
            severity,
            std::string(client),
            actDt,
            std::string("REF-") + std::to_string(number),
            std::string(workGroup),
            std::string("PROBLEM"),
            std::string("OPENED")};
}

// The drive path is turned into the host's own path first, since QFile knows nothing of mapped
// drives.
bool exists(const std::string& drivePath) { return QFile::exists(platform::toQt(platform::toNativePath(drivePath))); }

} // namespace

std::vector<ActivityRecord> sampleActivities(const QDateTime& now)
{
    constexpr std::array<const char*, 5> clients{"ACME", "BLUEWAVE", "CORVUS", "DELTAFIN", "EMBER"};
    constexpr std::array<const char*, 3> workGroups{"NETWORK", "SERVERS", "DESKTOP"};
    // Three-digit severities ending in 1 and 7 are always shown, those ending in 2 only with
    // "Display Sev2".
    constexpr std::array<long long, 6> shownSeverities{101, 107, 102, 201, 207, 302};

    std::vector<ActivityRecord> records;
    for (long long i = 0; i < 36; ++i) {
        // 7919 shares no factor with 187200, the seconds in 52 hours, so the 36 ages all differ
        // and are scattered. Row 23 is the oldest with 90 + 182137 seconds; row 24 wraps round to
        // 90 + 2856.
        const long long ageSeconds = 90 + (i * 7919) % (52 * 3600); // from a minute and a half to two days
        // Severities repeat after 6 rows and clients after 5, so the first 30 rows hold every pair
        // of the two. The numbers run from 120000 to 121295 in steps that miss 120900 to 120905,
        // which the rows below use.
        records.push_back(openProblem(120000 + i * 37, shownSeverities[static_cast<std::size_t>(i % 6)],
                                      clients[static_cast<std::size_t>(i % 5)], actDtBefore(now, ageSeconds),
                                      workGroups[static_cast<std::size_t>(i % 3)]));
    }

    // Rows the query leaves out.
    ActivityRecord closed = openProblem(120900, 101, "ACME", actDtBefore(now, 4000), "NETWORK");
    closed.statusId = "CLOSED";
    ActivityRecord request = openProblem(120901, 107, "CORVUS", actDtBefore(now, 5000), "SERVERS");
    request.activityTypeId = "REQUEST";
    records.push_back(closed);
    records.push_back(request);
    records.push_back(openProblem(120902, 103, "BLUEWAVE", actDtBefore(now, 6000), "DESKTOP")); // digit 3
    records.push_back(openProblem(120903, 105, "EMBER", actDtBefore(now, 7000), "NETWORK"));    // digit 5
    records.push_back(openProblem(120904, 11, "DELTAFIN", actDtBefore(now, 8000), "SERVERS"));  // two digits
    records.push_back(openProblem(120905, 1001, "ACME", actDtBefore(now, 9000), "DESKTOP"));    // four digits
    return records;
}

std::vector<std::string> createSampleData()
{
    std::vector<std::string> created;

    if (!exists(kDefaultActivityDatabase)) {
        const auto records = sampleActivities(QDateTime::currentDateTime());
        createActivityDatabase(kDefaultActivityDatabase, records);
        created.push_back("Created the activity database " + kDefaultActivityDatabase + " (" +
                          platform::toNativePath(kDefaultActivityDatabase) + ") with " +
                          std::to_string(records.size()) + " activities");
    }

    if (!exists(kSampleRosterPath)) {
        // Written as the program itself writes its stream table.
        Module1 module;
        module.StreamCount = static_cast<int16_t>(kSampleStreams.size());
        for (std::size_t n = 1; n <= kSampleStreams.size(); ++n) {
            // StreamFile and StreamDescription count from 1, the sample array from 0.
            module.StreamFile.at(static_cast<long long>(n)) = kSampleStreams[n - 1].flatFile;
            module.StreamDescription.at(static_cast<long long>(n)) = kSampleStreams[n - 1].description;
        }
        module.SaveStreamTable();
        // The roster is looked for afterwards, so a save that left no file ends in an error. A
        // database made just before stays, and the next run skips it.
        if (!exists(kSampleRosterPath))
            throw platform::PlatformError(platform::ErrorNumber::DeviceError,
                                          "The sample roster " + kSampleRosterPath + " cannot be written");
        std::string line = "Created the roster " + kSampleRosterPath + " (" +
                           platform::toNativePath(kSampleRosterPath) + ") with the streams";
        for (const SampleStream& stream : kSampleStreams)
            line += std::string(" ") + stream.flatFile;
        created.push_back(line);
    }
    return created;
}

} // namespace boardfeed
