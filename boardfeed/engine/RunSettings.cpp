/*
 * Reads the run's settings from the settings file and writes back the one choice that can be saved
 * from here.
 */
#include "RunSettings.h"

#include "SettingsFile.h"

#include <QSettings>

namespace boardfeed {

namespace {

const QString kPassIntervalMs = QStringLiteral("PassIntervalMs");
// Shared by read and save, so that both keep to the same key.
const QString kRequeryEachRefresh = QStringLiteral("RequeryEachRefresh");

} // namespace

RunSettings RunSettings::read()
{
    const auto settings = openSettings();
    RunSettings run;
    bool isNumber = false;
    const int passInterval = settings->value(kPassIntervalMs).toInt(&isNumber);
    // A missing, non-numeric or negative entry keeps the default of RunSettings; 0 is accepted.
    if (isNumber && passInterval >= 0)
        run.PassIntervalMs = passInterval;
    run.RequeryEachRefresh = settings->value(kRequeryEachRefresh, false).toBool();
    return run;
}

void RunSettings::saveRequeryEachRefresh(bool requery) { openSettings()->setValue(kRequeryEachRefresh, requery); }

} // namespace boardfeed
