#pragma once

#include <QSettings>

#include <memory>

namespace boardfeed {

// Boardfeed.conf of the organisation "wallboard", Boardfeed-NAME.conf beside it for the board NAME:
// the one place that names the settings file.
// Every reader and writer of a setting opens it through here.
std::unique_ptr<QSettings> openSettings();

// A whole number of the settings file at least `least`; the fallback for a missing value, one that
// is no whole number, or one below it.
inline qlonglong numberSetting(const QSettings& file, const QString& key, qlonglong fallback, qlonglong least)
{
    bool isNumber = false;
    const qlonglong value = file.value(key).toLongLong(&isNumber);
    return isNumber && value >= least ? value : fallback;
}

} // namespace boardfeed
