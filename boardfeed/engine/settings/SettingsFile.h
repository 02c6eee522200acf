#pragma once

#include <QSettings>
#include <QString>

#include <memory>

namespace boardfeed {

// Boardfeed.conf of the organisation "wallboard", Boardfeed-NAME.conf beside it for the board NAME:
// the one place that names the settings file.
// Every reader and writer of a setting opens it through here. A settings file that is no regular
// file (a FIFO would keep the read waiting for ever) is not touched: the settings read are the
// defaults, nothing is kept, and the log says why once.
std::unique_ptr<QSettings> openSettings();

// The native path of the settings file, as openSettings names it; empty where the settings live
// in no file (the registry of Windows).
QString settingsFilePath();

// Raises PlatformError (NotARegularFile) before a setting is written into a settings file that
// is a folder, a device, a FIFO or a socket.
void checkSettingsFile();

} // namespace boardfeed
