#include "boardfeed/engine/run/FlatFileLine.h"

#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/database/ActivityRows.h"

#include "platform/qt/QtText.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace boardfeed {

namespace {

constexpr int kLargestExponent = 9999; // a longer number text is no value of a database

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value as number text when it is a number, blanks around it aside: a sign, digits with at
// most one decimal point, and an exponent ("e" or "E", a sign, digits). The digits are taken
// exactly as they stand, without a detour through a floating-point value: " 123456" for
// "123456.00", " 0.015" for "1.5E-2", "-3" for "-3".
std::optional<std::string> numberTextOf(const std::string& value)
{
    const auto first = value.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    const std::string text = value.substr(first, value.find_last_not_of(' ') - first + 1);

    std::size_t at = 0;
    const bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+')
        ++at;
    std::string digits;
    long long pointAt = -1;
    for (; at < text.size() && (isDigit(text[at]) || (text[at] == '.' && pointAt < 0)); ++at) {
        if (text[at] == '.')
            pointAt = static_cast<long long>(digits.size());
        else
            digits += text[at];
    }
    if (digits.empty())
        return std::nullopt;
    if (pointAt < 0)
        pointAt = static_cast<long long>(digits.size());
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool negativeExponent = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            ++at;
        if (at == text.size())
            return std::nullopt;
        long long exponent = 0;
        for (; at < text.size() && isDigit(text[at]) && exponent <= kLargestExponent; ++at)
            exponent = exponent * 10 + (text[at] - '0');
        if (exponent > kLargestExponent)
            return std::nullopt;
        pointAt += negativeExponent ? -exponent : exponent;
    }
    if (at != text.size())
        return std::nullopt;

    // The digits without the zeros in front and behind that say nothing.
    const auto firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return std::string(" 0");
    digits.erase(0, firstNonZero);
    pointAt -= static_cast<long long>(firstNonZero);
    digits.erase(digits.find_last_not_of('0') + 1);

    const auto size = static_cast<long long>(digits.size());
    std::string whole = pointAt <= 0 ? "0" : digits.substr(0, static_cast<std::size_t>(std::min(pointAt, size)));
    if (pointAt > size)
        whole.append(static_cast<std::size_t>(pointAt - size), '0');
    const std::string fraction = pointAt >= size ? std::string()
                                 : pointAt < 0   ? std::string(static_cast<std::size_t>(-pointAt), '0') + digits
                                                 : digits.substr(static_cast<std::size_t>(pointAt));
    return (negative ? "-" : " ") + whole + (fraction.empty() ? "" : "." + fraction);
}

// A whole number as databases give most numbers, already in its shortest form: "-" or a blank,
// then digits without a zero in front.
bool isPlainWholeNumber(const std::string& value)
{
    const std::size_t first = !value.empty() && value[0] == '-' ? 1 : 0;
    return value.size() > first && value[first] != '0' &&
           std::all_of(value.begin() + static_cast<std::ptrdiff_t>(first), value.end(), isDigit);
}

} // namespace

std::string flatFileNumber(const std::optional<std::string>& value)
{
    if (!value)
        return {};
    if (isPlainWholeNumber(*value))
        return (*value)[0] == '-' ? *value : " " + *value;
    return numberTextOf(*value).value_or(*value);
}

std::string activityLine(const ActivityRows& rows)
{
    std::string line = flatFileNumber(rows.value(SeverityColumn));
    line.append(1, ';').append(flatFileNumber(rows.value(ActivityNumColumn))).append(1, ';');
    if (const auto duration = rows.value(TimeOutColumn))
        line.append(*duration);
    return line;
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
