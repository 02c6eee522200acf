#pragma once

#include <QDateTime>

#include <string>

namespace boardfeed {

// When the board's state changed and why, as the desktop shows it: "Since 09:42:34: the
// reason", with the date when it is not today's; without a reason, without the colon.
std::string stateChangeText(const std::string& reason, const QDateTime& at);

} // namespace boardfeed
