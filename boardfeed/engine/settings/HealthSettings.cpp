/*
 * Reads the health settings at a Start and builds the stale notice from them. A text replaces its
 * default only after it passes the check for the sign; otherwise the reader is given the reason
 * and the default stays. noticeFor then fills the time into the text that was kept.
 */
#include "boardfeed/engine/settings/HealthSettings.h"

#include "boardfeed/engine/log/LogHandler.h"
#include "boardfeed/engine/settings/SettingsReader.h"

#include "platform/qt/QtText.h"

#include <QDir>
#include <QSettings>

#include <algorithm>
#include <cstdio>

namespace boardfeed {

using platform::fromQt;

namespace {

const QString kStaleNoticeText = QStringLiteral("StaleNoticeText");
const QString kAllClearText = QStringLiteral("AllClearText");
const QString kHealthFile = QStringLiteral("HealthFile");

// Why the sign cannot show a text: a control byte, or more bytes than a line of it holds.
std::string unfitForTheSign(const std::string& text)
{
    if (text.size() > HealthSettings::kMostTextBytes)
        return "longer than " + std::to_string(HealthSettings::kMostTextBytes) + " bytes";
    const auto control = std::find_if(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up, as in UTF-8 text, would be negative and count
        // as control bytes without this cast.
        const auto code = static_cast<unsigned char>(c);
        return code < 0x20 || code == 0x7F;
    });
    if (control == text.end())
        return {};
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(*control));
    return std::string("holds the control byte ") + code;
}

void readText(SettingsReader& settings, const QString& key, std::string& text)
{
    // A missing key keeps the default, while a key with an empty value passes the check and
    // empties the text.
    if (!settings.file().contains(key))
        return;
    const std::string value = fromQt(settings.file().value(key).toString());
    const std::string unfit = unfitForTheSign(value);
    if (unfit.empty()) {
        text = value;
        return;
    }
    settings.refuse(fromQt(key) + " " + unfit + "; " + (text.empty() ? "none is shown" : "\"" + text + "\" is used"));
}

void readHealthFile(const QSettings& file, HealthSettings& health)
{
    // Only a missing key gives the default path; a key that is set but empty means no health file.
    const QString path = file.value(kHealthFile, healthFilePath()).toString();
    health.HealthFile = path.isEmpty() ? std::string() : fromQt(QDir::toNativeSeparators(path));
}

} // namespace

HealthSettings HealthSettings::read(SettingsReader& settings)
{
    HealthSettings health;
    settings.number("StaleNoticeAfterSeconds", health.StaleNoticeAfterSeconds, 0, kMostNoticeAfterSeconds);
    readText(settings, kStaleNoticeText, health.StaleNoticeText);
    readText(settings, kAllClearText, health.AllClearText);
    readHealthFile(settings.file(), health);
    return health;
}

std::string HealthSettings::noticeFor(int hours, int minutes) const
{
    char time[8];
    // The remainders keep each part to two digits, so the text fits the buffer.
    std::snprintf(time, sizeof time, "%02d:%02d", hours % 100, minutes % 100);
    std::string notice;
    for (std::size_t at = 0; at < StaleNoticeText.size(); ++at) {
        // Each %t is replaced: 9 and 5 turn "SINCE %t" into "SINCE 09:05". A % at the end or
        // before another character stays as written.
        if (StaleNoticeText[at] == '%' && at + 1 < StaleNoticeText.size() && StaleNoticeText[at + 1] == 't') {
            notice += time;
            ++at;
        } else {
            notice += StaleNoticeText[at];
        }
    }
    return notice;
}

} // namespace boardfeed
