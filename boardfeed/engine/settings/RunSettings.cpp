/*
 * Reads how a run paces its passes, whether it queries again and how much of the flat file it
 * accepts, and saves the re-query switch on its own.
 */
#include "boardfeed/engine/settings/RunSettings.h"

#include "boardfeed/engine/settings/SettingsFile.h"
#include "boardfeed/engine/settings/SettingsReader.h"

#include <QSettings>

namespace boardfeed {

namespace {

const QString kRequeryEachRefresh = QStringLiteral("RequeryEachRefresh");
constexpr int kLongestPassIntervalMs = 60000;

} // namespace

RunSettings RunSettings::read()
{
    const auto file = openSettings();
    SettingsReader reader(*file);
    return read(reader);
}

RunSettings RunSettings::read(SettingsReader& settings)
{
    RunSettings run;
    // The member's initial value is the default. 0 is allowed here, while both size limits below
    // start at 1.
    settings.number("PassIntervalMs", run.PassIntervalMs, 0, kLongestPassIntervalMs);
    run.RequeryEachRefresh = settings.file().value(kRequeryEachRefresh, false).toBool();
    settings.number("MaxFlatFileBytes", run.ReadLimits.MaxFileBytes, 1, kLargestMaxFlatFileBytes);
    settings.number("MaxFlatFileLineBytes", run.ReadLimits.MaxLineBytes, 1, kLargestMaxFlatFileLineBytes);
    return run;
}

void RunSettings::saveRequeryEachRefresh(bool requery)
{
    // Checked before the settings are opened for writing, as DatabaseSettings::save does.
    checkSettingsFile();
    openSettings()->setValue(kRequeryEachRefresh, requery);
}

} // namespace boardfeed
