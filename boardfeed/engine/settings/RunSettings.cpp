#include "boardfeed/engine/settings/RunSettings.h"

#include "boardfeed/engine/settings/SettingsFile.h"

#include <QSettings>

namespace boardfeed {

namespace {

const QString kPassIntervalMs = QStringLiteral("PassIntervalMs");
const QString kRequeryEachRefresh = QStringLiteral("RequeryEachRefresh");
const QString kMaxFlatFileBytes = QStringLiteral("MaxFlatFileBytes");
const QString kMaxFlatFileLineBytes = QStringLiteral("MaxFlatFileLineBytes");

} // namespace

RunSettings RunSettings::read() { return read(*openSettings()); }

RunSettings RunSettings::read(const QSettings& file)
{
    RunSettings run;
    run.PassIntervalMs = static_cast<int>(numberSetting(file, kPassIntervalMs, run.PassIntervalMs, 0));
    run.RequeryEachRefresh = file.value(kRequeryEachRefresh, false).toBool();
    FlatFileLimits& limits = run.ReadLimits;
    limits.MaxFileBytes = static_cast<std::uint64_t>(
        numberSetting(file, kMaxFlatFileBytes, static_cast<qlonglong>(limits.MaxFileBytes), 1));
    limits.MaxLineBytes = static_cast<std::size_t>(
        numberSetting(file, kMaxFlatFileLineBytes, static_cast<qlonglong>(limits.MaxLineBytes), 1));
    return run;
}

void RunSettings::saveRequeryEachRefresh(bool requery)
{
    checkSettingsFile();
    openSettings()->setValue(kRequeryEachRefresh, requery);
}

} // namespace boardfeed
