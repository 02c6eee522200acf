#pragma once

#include <QSettings>

#include <memory>

namespace boardfeed {

// Boardfeed.conf of the organisation "wallboard", Boardfeed-NAME.conf beside it for the board NAME:
// the one place that names the settings file.
// Every reader and writer of a setting opens it through here.
std::unique_ptr<QSettings> openSettings();

} // namespace boardfeed
