/*
 * Builds the text of a state change from its time and reason.
 */
#include "boardfeed/engine/desktop/StateChangeText.h"

#include "platform/qt/QtText.h"

namespace boardfeed {

std::string stateChangeText(const std::string& reason, const QDateTime& at)
{
    // Converted before the comparison, since a time in UTC can fall on another local day.
    const QDateTime local = at.toLocalTime();
    const QString format =
        local.date() == QDate::currentDate() ? QStringLiteral("HH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const std::string since = "Since " + platform::fromQt(local.toString(format));
    return reason.empty() ? since : since + ": " + reason;
}

} // namespace boardfeed
