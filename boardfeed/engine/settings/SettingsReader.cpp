#include "boardfeed/engine/settings/SettingsReader.h"

#include "platform/qt/QtText.h"

#include <QSettings>
#include <QStringList>

#include <optional>

namespace boardfeed {

namespace {

// A value written by hand is shown as written, but never more than a line of it.
constexpr qsizetype kLongestShown = 40;

// The text of a value as the file holds it: a value with commas comes back as a list.
QString writtenText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString().trimmed();
}

// A whole number of decimal digits with an optional sign. One that does not fit 64 bits is
// held as the nearest end, with `beyond` set, so that no range takes it.
struct Parsed {
    long long value = 0;
    bool beyond = false;
};

std::optional<Parsed> parseWholeNumber(const QString& text)
{
    qsizetype at = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+')))
        at = 1;
    if (at == text.size())
        return std::nullopt;
    Parsed parsed;
    constexpr long long kLargest = std::numeric_limits<long long>::max();
    for (; at < text.size(); ++at) {
        const char16_t code = text.at(at).unicode();
        if (code < u'0' || code > u'9')
            return std::nullopt;
        const int digit = code - u'0';
        if (parsed.value > (kLargest - digit) / 10)
            parsed.beyond = true;
        else
            parsed.value = parsed.value * 10 + digit;
    }
    if (negative)
        parsed.value = -parsed.value;
    return parsed;
}

} // namespace

long long SettingsReader::wholeNumber(const char* key, long long fallback, long long least, long long most)
{
    const QString text = writtenText(file_.value(QLatin1String(key)));
    if (text.isEmpty())
        return fallback;
    const std::optional<Parsed> parsed = parseWholeNumber(text);
    if (parsed && !parsed->beyond && parsed->value >= least && parsed->value <= most)
        return parsed->value;

    const QString shown = text.size() > kLongestShown ? text.left(kLongestShown) + QStringLiteral("...") : text;
    const std::string range = std::to_string(least) + " to " + std::to_string(most);
    problems_.push_back(std::string(key) + '=' + platform::fromQt(shown) +
                        (parsed ? " is outside " + range : " is not a whole number from " + range) + "; " +
                        std::to_string(fallback) + " is used");
    return fallback;
}

} // namespace boardfeed
