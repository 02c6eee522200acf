#include "boardfeed/engine/settings/RunSettings.h"

#include "boardfeed/engine/settings/SettingsFile.h"

#include <QSettings>

namespace boardfeed {

namespace {

const QString kPassIntervalMs = QStringLiteral("PassIntervalMs");
const QString kRequeryEachRefresh = QStringLiteral("RequeryEachRefresh");
const QString kMaxFlatFileBytes = QStringLiteral("MaxFlatFileBytes");
const QString kMaxFlatFileLineBytes = QStringLiteral("MaxFlatFileLineBytes");

std::uint64_t bytesOf(const QSettings& file, const QString& key, std::uint64_t fallback)
{
    bool isNumber = false;
    const qulonglong bytes = file.value(key).toULongLong(&isNumber);
    return isNumber && bytes > 0 ? bytes : fallback;
}

} // namespace

RunSettings RunSettings::read() { return read(*openSettings()); }

RunSettings RunSettings::read(const QSettings& file)
{
    RunSettings run;
    bool isNumber = false;
    const int passInterval = file.value(kPassIntervalMs).toInt(&isNumber);
    if (isNumber && passInterval >= 0)
        run.PassIntervalMs = passInterval;
    run.RequeryEachRefresh = file.value(kRequeryEachRefresh, false).toBool();
    run.ReadLimits.MaxFileBytes = bytesOf(file, kMaxFlatFileBytes, run.ReadLimits.MaxFileBytes);
    run.ReadLimits.MaxLineBytes =
        static_cast<std::size_t>(bytesOf(file, kMaxFlatFileLineBytes, run.ReadLimits.MaxLineBytes));
    return run;
}

void RunSettings::saveRequeryEachRefresh(bool requery) { openSettings()->setValue(kRequeryEachRefresh, requery); }

} // namespace boardfeed
