#include "boardfeed/engine/settings/RunSettings.h"

#include "boardfeed/engine/settings/SettingsFile.h"

#include <QSettings>

namespace boardfeed {

namespace {

const QString kPassIntervalMs = QStringLiteral("PassIntervalMs");
const QString kRequeryEachRefresh = QStringLiteral("RequeryEachRefresh");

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
    return run;
}

void RunSettings::saveRequeryEachRefresh(bool requery) { openSettings()->setValue(kRequeryEachRefresh, requery); }

} // namespace boardfeed
