#include "boardfeed/core/board/BoardStatus.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace boardfeed {

BoardStatus BoardStatus::judge(const std::string& name, const HealthRecord& health, bool lockHeld)
{
    BoardStatus status{name, State::Stopped, health};
    const bool saysRunning = health.running.value_or(false);
    if (!saysRunning || !lockHeld || health.state == std::string("stopped"))
        return status;
    const bool stale = health.state ? *health.state != "fresh" : health.stale.value_or(true);
    status.state = stale ? State::Stale : State::Fresh;
    return status;
}

const char* stateWord(BoardStatus::State state)
{
    switch (state) {
    case BoardStatus::State::Fresh:
        return "fresh";
    case BoardStatus::State::Stale:
        return "stale";
    case BoardStatus::State::Stopped:
        return "stopped";
    }
    return "stopped";
}

namespace {

std::string localTimeOf(double seconds)
{
    const std::time_t at = static_cast<std::time_t>(seconds);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &at);
#else
    localtime_r(&at, &local);
#endif
    std::ostringstream text;
    text << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
    return text.str();
}

std::string ageOf(double seconds)
{
    const long long whole = std::max(0LL, std::llround(seconds));
    if (whole < 120)
        return std::to_string(whole) + " s";
    if (whole < 2 * 3600)
        return std::to_string(whole / 60) + " min";
    if (whole < 2 * 86400)
        return std::to_string(whole / 3600) + " h";
    return std::to_string(whole / 86400) + " d";
}

std::string oneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

} // namespace

void printBoardTable(const std::vector<BoardStatus>& boards, double now, std::ostream& out)
{
    std::vector<std::vector<std::string>> rows{{"BOARD", "STATE", "LAST GOOD REFRESH", "AGE", "ROWS", "LAST FAILURE"}};
    for (const BoardStatus& board : boards) {
        const HealthRecord& health = board.health;
        const bool refreshed = health.lastSuccess && *health.lastSuccess > 0;
        rows.push_back({board.name, stateWord(board.state), refreshed ? localTimeOf(*health.lastSuccess) : "never",
                        refreshed ? ageOf(now - *health.lastSuccess) : "-",
                        health.rows ? std::to_string(std::llround(*health.rows)) : "-",
                        health.lastFailure && !health.lastFailure->empty() ? oneLine(*health.lastFailure) : "-"});
    }
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows)
        for (std::size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            line += row[column];
            if (column + 1 < row.size())
                line += std::string(widths[column] - row[column].size() + 2, ' ');
        }
        out << line << '\n';
    }
}

} // namespace boardfeed
