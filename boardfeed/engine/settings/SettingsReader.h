#pragma once

#include <QString>

#include <cassert>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

class QSettings;

namespace boardfeed {

// Reads the settings of one settings file open as a Start reads them, and keeps what it could not
// use: a number outside its range, or no whole number, leaves the default in place and is named
// ("LoginTimeoutSeconds=3000000000 is outside 1 to 3600; 15 is used"), so that the run says so
// instead of taking a value that wraps. A missing or empty value is the default without a word.
class SettingsReader {
public:
    explicit SettingsReader(const QSettings& file) : file_(file) {}

    const QSettings& file() const { return file_; }

    // Replaces `value`, which holds the default, by the whole number of `key` when that lies from
    // `least` to `most`; the range lies within what `Number` holds.
    template <class Number>
    void number(const char* key, Number& value, long long least, long long most)
    {
        static_assert(std::is_integral_v<Number>);
        assert(least <= most && (std::is_signed_v<Number> || least >= 0) &&
               static_cast<unsigned long long>(most) <=
                   static_cast<unsigned long long>(std::numeric_limits<Number>::max()));
        value = static_cast<Number>(wholeNumber(key, static_cast<long long>(value), least, most));
    }

    // Notes a value that could not be used, in the caller's words, its default kept.
    void refuse(std::string problem) { problems_.push_back(std::move(problem)); }

    // What could not be used, in the order read.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    long long wholeNumber(const char* key, long long fallback, long long least, long long most);

    const QSettings& file_;
    std::vector<std::string> problems_;
};

} // namespace boardfeed
