/*
 * Renders a BoardHealth as metrics text, reading its getters and changing nothing. healthMetrics
 * declares each metric and then adds its sample to one growing text, with the helpers formatting
 * times and escaping labels. The board and packet file labels are built once and repeated on every
 * sample.
 */
#include "boardfeed/engine/run/HealthMetrics.h"

#include <QString>

namespace boardfeed {

std::string escapedLabelValue(const std::string& value)
{
    std::string escaped;
    escaped.reserve(value.size());
    // Each character is escaped once, in a single pass, so an added backslash is not escaped
    // again: a"b becomes a\"b.
    for (const char c : value) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '"')
            escaped += "\\\"";
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}

namespace {

// Milliseconds become seconds with three decimals, so 1500 gives "1.500".
std::string seconds(qint64 milliseconds)
{
    return QString::number(static_cast<double>(milliseconds) / 1000.0, 'f', 3).toStdString();
}

// An invalid time, as before the first attempt or success, is written as 0.
std::string timestamp(const QDateTime& when) { return when.isValid() ? seconds(when.toMSecsSinceEpoch()) : "0"; }

// Call metric before sample: it sets the name that the samples after it carry.
class Metrics {
public:
    Metrics(const std::string& board, const std::string& packetFile)
        : labels_("board=\"" + escapedLabelValue(board) + "\",packet_file=\"" + escapedLabelValue(packetFile) + "\"")
    {
    }

    void metric(const char* name, const char* type, const char* help)
    {
        name_ = name;
        text_ += std::string("# HELP ") + name + ' ' + help + "\n# TYPE " + name + ' ' + type + '\n';
    }
    // moreLabels follows the common labels directly, so it must bring its own leading comma and be
    // escaped already: ,state="fresh" ends the label list as packet_file="p",state="fresh"}.
    void sample(const std::string& value, const std::string& moreLabels = {})
    {
        text_ += name_ + '{' + labels_ + moreLabels + "} " + value + '\n';
    }

    const std::string& text() const { return text_; }

private:
    std::string labels_;
    std::string name_;
    std::string text_;
};

} // namespace

std::string healthMetrics(const BoardHealth& health, const std::string& board, const std::string& packetFile)
{
    Metrics m(board, packetFile);
    m.metric("boardfeed_running", "gauge", "Whether a run feeds the board (1) or not (0).");
    m.sample(health.Running() ? "1" : "0");
    m.metric("boardfeed_stale", "gauge", "Whether the board's rows are stale (1) or not (0).");
    // A stopped board gives 0 here too, so 0 alone does not mean fresh; boardfeed_state tells the
    // two apart.
    m.sample(health.State() == BoardState::Stale ? "1" : "0");
    m.metric("boardfeed_state", "gauge", "The board's state, fresh, stale or stopped, as the label state.");
    // The value is always 1 and the label carries the state. The names from stateName are fixed
    // plain words and need no escaping.
    m.sample("1", std::string(",state=\"") + stateName(health.State()) + '"');
    m.metric("boardfeed_rows", "gauge", "The rows of the last good refresh.");
    m.sample(std::to_string(health.Rows()));
    m.metric("boardfeed_last_success_timestamp_seconds", "gauge",
             "When the last good refresh reached the packet file, in seconds since the epoch; 0 before any.");
    m.sample(timestamp(health.LastSuccess()));
    m.metric("boardfeed_last_attempt_timestamp_seconds", "gauge",
             "When the last Start or refresh began, in seconds since the epoch; 0 before any.");
    m.sample(timestamp(health.LastAttempt()));
    m.metric("boardfeed_last_refresh_duration_seconds", "gauge", "How long the last good refresh took.");
    m.sample(seconds(health.LastDurationMs()));
    m.metric("boardfeed_refresh_failures_total", "counter",
             "The Starts, refreshes and conversions that failed since Start.");
    m.sample(std::to_string(health.FailuresSinceStart()));
    m.metric("boardfeed_last_failure_info", "gauge", "The last failure's reason, as the label reason.");
    // The reason is free text and may hold quotes or line feeds, hence the escaping. With no
    // reason the metric keeps its HELP and TYPE lines but has no sample.
    if (!health.Reason().empty())
        m.sample("1", ",reason=\"" + escapedLabelValue(health.Reason()) + '"');
    return m.text();
}

} // namespace boardfeed
