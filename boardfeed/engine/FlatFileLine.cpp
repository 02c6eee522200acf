#include "FlatFileLine.h"

#include "ActivityDatabase.h"

#include "platform/core/NumberText.h"
#include "platform/qt/QtText.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace boardfeed {

namespace {

// The value as a whole number when it is one (blanks around it aside).
std::optional<long long> wholeNumber(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    const std::string trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);

    std::size_t digitsAt = (trimmed[0] == '-' || trimmed[0] == '+') ? 1 : 0;
    if (digitsAt == trimmed.size())
        return std::nullopt;
    for (std::size_t i = digitsAt; i < trimmed.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(trimmed[i])))
            return std::nullopt;

    errno = 0;
    const long long value = std::strtoll(trimmed.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return std::nullopt;
    return value;
}

} // namespace

std::string flatFileNumber(const std::optional<std::string>& value)
{
    if (!value)
        return {};
    if (const auto number = wholeNumber(*value))
        return platform::numberText(*number);
    return *value;
}

std::string activityLine(const ActivityRows& rows)
{
    return flatFileNumber(rows.field("Severity")) + ";" + flatFileNumber(rows.field("activity_num")) + ";" +
           rows.field("time_out").value_or("");
}

std::string timeStampLine(const QDateTime& moment, const QLocale& locale)
{
    // The long time of the system is hours, minutes and seconds; Qt's long format adds the time
    // zone's name, which the line does not carry.
    const QString longTime =
        locale.timeFormat(QLocale::LongFormat).remove(QRegularExpression(QStringLiteral("\\s*t+"))).trimmed();
    return "; " + platform::fromQt(locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                                   locale.toString(moment.time(), longTime));
}

} // namespace boardfeed
