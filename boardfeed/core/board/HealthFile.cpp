/*
 * Turns the text of a health file into one HealthRecord, a line at a time. readHealthFile cuts the
 * text at each LF, skips blank and comment lines and has sampleOf parse the rest; take then stores
 * a sample with a known name in the record. The parsing helpers share one position, `at`, and move
 * it past what they have read. A line that does not parse is dropped alone, so what other lines
 * gave stays.
 */
#include "boardfeed/core/board/HealthFile.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

namespace boardfeed {

namespace {

struct Sample {
    std::string name;
    // The transparent std::less<> lets labelOf search with a string_view without building a
    // string.
    std::map<std::string, std::string, std::less<>> labels;
    double value = 0;
};

// The cast matters for bytes above 0x7F: as a negative char they would be outside what
// std::isalpha accepts.
bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':'; }
bool isNameCharacter(char c) { return isNameStart(c) || std::isdigit(static_cast<unsigned char>(c)); }

void skipBlanks(std::string_view line, std::size_t& at)
{
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
}

// Gives an empty text and leaves `at` where it was when no name starts there; the callers take
// that as a failure.
std::string nameAt(std::string_view line, std::size_t& at)
{
    const std::size_t start = at;
    if (at < line.size() && isNameStart(line[at]))
        for (++at; at < line.size() && isNameCharacter(line[at]);)
            ++at;
    return std::string(line.substr(start, at - start));
}

// A quoted label value with the escapes \\, \" and \n; nothing when it is not closed or holds
// another escape.
std::optional<std::string> quotedAt(std::string_view line, std::size_t& at)
{
    if (at >= line.size() || line[at] != '"')
        return std::nullopt;
    std::string value;
    for (++at; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"') {
            ++at;
            return value;
        }
        if (c != '\\') {
            value += c;
            continue;
        }
        // The byte behind the backslash decides. A backslash that ends the line leaves the value
        // unclosed.
        if (++at >= line.size())
            return std::nullopt;
        switch (line[at]) {
        case '\\':
            value += '\\';
            break;
        case '"':
            value += '"';
            break;
        case 'n':
            value += '\n';
            break;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Expects `at` on the opening brace and leaves it behind the closing one. On false, sampleOf drops
// the whole sample, labels already stored included.
bool labelsAt(std::string_view line, std::size_t& at, Sample& sample)
{
    ++at; // '{'
    for (;;) {
        skipBlanks(line, at);
        // Tested at the start of every round, so both {} and a comma before the brace, as in
        // {a="1",}, are accepted.
        if (at < line.size() && line[at] == '}') {
            ++at;
            return true;
        }
        const std::string name = nameAt(line, at);
        skipBlanks(line, at);
        if (name.empty() || at >= line.size() || line[at] != '=')
            return false;
        ++at;
        skipBlanks(line, at);
        const auto value = quotedAt(line, at);
        if (!value)
            return false;
        // A label given twice keeps its later value.
        sample.labels[name] = *value;
        skipBlanks(line, at);
        // A closing brace is left for the next round to consume; anything else, as in {a="1"
        // b="2"}, fails.
        if (at < line.size() && line[at] == ',')
            ++at;
        else if (at >= line.size() || line[at] != '}')
            return false;
    }
}

std::optional<double> valueOf(std::string_view word)
{
    // Infinite and not-a-number values are none of the program's; such a sample is passed over.
    const std::string text(word);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // The whole word must be used up: 12x stops at the x and is refused, and 1e999 is refused
    // through ERANGE.
    if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || std::isnan(value) || std::isinf(value))
        return std::nullopt;
    return value;
}

// One sample line: a name, labels in braces maybe, the value and a time stamp maybe.
std::optional<Sample> sampleOf(std::string_view line)
{
    Sample sample;
    std::size_t at = 0;
    skipBlanks(line, at);
    sample.name = nameAt(line, at);
    if (sample.name.empty())
        return std::nullopt;
    skipBlanks(line, at);
    if (at < line.size() && line[at] == '{' && !labelsAt(line, at, sample))
        return std::nullopt;
    skipBlanks(line, at);
    // The value ends at the next blank and the rest of the line is not read: "boardfeed_rows 12
    // 1700" gives 12. An empty word is refused by valueOf.
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t')
        ++end;
    const auto value = valueOf(line.substr(at, end - at));
    if (!value)
        return std::nullopt;
    sample.value = *value;
    return sample;
}

std::string labelOf(const Sample& sample, std::string_view name)
{
    const auto found = sample.labels.find(name);
    return found == sample.labels.end() ? std::string() : found->second;
}

// A later sample of the same name overwrites an earlier one.
void take(HealthRecord& record, const Sample& sample)
{
    const std::string& name = sample.name;
    const double value = sample.value;
    if (name == "boardfeed_running")
        record.running = value != 0;
    else if (name == "boardfeed_stale")
        record.stale = value != 0;
    else if (name == "boardfeed_rows")
        record.rows = value;
    else if (name == "boardfeed_last_success_timestamp_seconds")
        record.lastSuccess = value;
    else if (name == "boardfeed_last_attempt_timestamp_seconds")
        record.lastAttempt = value;
    else if (name == "boardfeed_last_refresh_duration_seconds")
        record.lastRefreshDuration = value;
    else if (name == "boardfeed_refresh_failures_total")
        record.failures = value;
    else if (name == "boardfeed_state" && value == 1)
        record.state = labelOf(sample, "state");
    else if (name == "boardfeed_last_failure_info" && value == 1)
        record.lastFailure = labelOf(sample, "reason");
    else
        return;
    // Reached only when a branch above stored something, so an unknown name, or a state sample
    // whose value is 0, cannot set the board or packet file.
    if (const auto board = sample.labels.find("board"); board != sample.labels.end())
        record.board = board->second;
    if (const auto packet = sample.labels.find("packet_file"); packet != sample.labels.end())
        record.packetFile = packet->second;
}

} // namespace

HealthRecord readHealthFile(std::string_view text)
{
    HealthRecord record;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a further LF the rest was the last line, and the emptied text ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::size_t at = 0;
        skipBlanks(line, at);
        if (at == line.size() || line[at] == '#')
            continue;
        if (const auto sample = sampleOf(line))
            take(record, *sample);
    }
    return record;
}

} // namespace boardfeed
