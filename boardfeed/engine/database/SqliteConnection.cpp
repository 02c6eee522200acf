#include "boardfeed/engine/database/SqliteConnection.h"

#include "boardfeed/core/query/ConnectString.h"
#include "boardfeed/engine/database/ActivityRows.h"
#include "boardfeed/engine/database/DatabaseFailure.h"

#include "platform/core/DriveMapping.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <strings.h>

namespace boardfeed {

namespace {

// Counted in instructions of SQLite's virtual machine, not in rows. A larger number lets a
// statement overrun its limit further, a smaller one reads the clock more often.
constexpr int kStepsPerTimeCheck = 10000;

// What the progress handler looks at: a statement is interrupted past its time limit, and once it
// is cancelled (an interrupt that came between two statements would not reach it).
struct StatementEnd {
    std::chrono::steady_clock::time_point deadline;
    const ActivityConnection& connection;
};

int statementEnds(void* end)
{
    const auto& statementEnd = *static_cast<const StatementEnd*>(end);
    return statementEnd.connection.cancelled() || std::chrono::steady_clock::now() >= statementEnd.deadline ? 1 : 0;
}

// A file that another program is writing is waited for as sqlite3_busy_timeout would, in short
// sleeps, so that a cancel ends the wait too.
constexpr int kBusySleepMs = 10;

int waitWhileBusy(void* connection, int triesBefore)
{
    if (static_cast<const ActivityConnection*>(connection)->cancelled() ||
        triesBefore * kBusySleepMs >= SqliteConnection::kBusyWaitMs)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(kBusySleepMs));
    return 1;
}

[[noreturn]] void fail(const std::string& what, sqlite3* handle) { failDatabase(what + ": " + sqlite3_errmsg(handle)); }

// Finalizes the statement on every way out.
struct PreparedStatement {
    sqlite3_stmt* statement = nullptr;
    ~PreparedStatement() { sqlite3_finalize(statement); }
};

// Finds each wanted column in the result by name, ignoring ASCII case, and keeps the order of the
// request: for a result of ID, Name and a request for name, id the places are 1, 0. The first
// match wins when the result repeats a name.
std::vector<int> placesOf(sqlite3_stmt* statement, const std::vector<std::string>& columns)
{
    std::vector<int> places;
    const int columnCount = sqlite3_column_count(statement);
    for (const std::string& column : columns) {
        int place = 0;
        while (place < columnCount && strcasecmp(sqlite3_column_name(statement, place), column.c_str()) != 0)
            ++place;
        if (place == columnCount)
            failDatabase("The activity statement gives no column " + column);
        places.push_back(place);
    }
    return places;
}

} // namespace

std::unique_ptr<ActivityConnection> SqliteConnection::make(const ConnectString& parsed, const Password& password,
                                                           int queryTimeoutSeconds)
{
    return std::unique_ptr<ActivityConnection>(
        new SqliteConnection(parsed.value("DATABASE").value_or(""), password, queryTimeoutSeconds));
}

SqliteConnection::SqliteConnection(std::string file, const Password& password, int queryTimeoutSeconds)
    : ActivityConnection(password), file_(std::move(file)), queryTimeoutSeconds_(queryTimeoutSeconds)
{
}

void SqliteConnection::login()
{
    if (file_.empty())
        failDatabase("The SQLite connect string names no database file (DATABASE=)");
    // Named as the settings name it: SQLite would only say that it cannot open the file.
    const std::string nativeFile = platform::toNativePath(file_);
    namespace fs = std::filesystem;
    std::error_code unknown;
    const fs::file_status status = fs::status(nativeFile, unknown);
    if (fs::is_directory(status))
        failDatabase("The activity database " + file_ + " is a folder, not a database file");
    if (!fs::is_regular_file(status))
        failDatabase("The activity database " + file_ + " does not exist");
    // SQLite takes an empty file for an empty database, and would only miss the table.
    if (fs::file_size(nativeFile, unknown) == 0)
        failDatabase("The activity database " + file_ + " is an empty file: it holds no activity table");

    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(nativeFile.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    if (opened != SQLITE_OK) {
        const std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(opened);
        sqlite3_close(handle);
        failDatabase("The activity database cannot be opened: " + message);
    }
    sqlite3_busy_handler(handle, &waitWhileBusy, static_cast<ActivityConnection*>(this));
    const std::lock_guard<std::mutex> lock(handleMutex_);
    handle_ = handle;
}

SqliteConnection::~SqliteConnection() { sqlite3_close(handle_); }

void SqliteConnection::interrupt()
{
    const std::lock_guard<std::mutex> lock(handleMutex_);
    if (handle_)
        sqlite3_interrupt(handle_);
}

std::unique_ptr<ActivityRows> SqliteConnection::readRows(const std::string& sql,
                                                         const std::vector<std::string>& columns)
{
    PreparedStatement prepared;
    if (sqlite3_prepare_v2(handle_, sql.data(), static_cast<int>(sql.size()), &prepared.statement, nullptr) !=
        SQLITE_OK)
        fail("The activity query failed", handle_);
    sqlite3_stmt* statement = prepared.statement;
    // A statement past its time limit is interrupted: SQLite asks every few thousand steps.
    StatementEnd end{std::chrono::steady_clock::now() + std::chrono::seconds(queryTimeoutSeconds_), *this};
    sqlite3_progress_handler(handle_, kStepsPerTimeCheck, &statementEnds, &end);
    struct ProgressHandlerOff {
        sqlite3* handle;
        ~ProgressHandlerOff() { sqlite3_progress_handler(handle, 0, nullptr, nullptr); }
    } handlerOff{handle_};
    if (!statement)
        failDatabase("The activity query failed: the statement is empty");
    const std::vector<int> places = placesOf(statement, columns);

    auto rows = std::make_unique<ActivityRows>(columns.size());
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        for (const int place : places) {
            if (sqlite3_column_type(statement, place) == SQLITE_NULL) {
                rows->appendNull();
                continue;
            }
            // The text first, then its length: asking for the text may make it.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, place));
            rows->appendText(std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, place))));
        }
        rows->endRow();
    }
    // A failure while reading ends the rows early; that is a failure, not a short result.
    if (step == SQLITE_INTERRUPT)
        failDatabase("The activity query did not finish within " + std::to_string(queryTimeoutSeconds_) +
                     " s (QueryTimeoutSeconds in Boardfeed.conf)");
    if (step != SQLITE_DONE)
        fail("Reading the activity rows failed", handle_);
    return rows;
}

} // namespace boardfeed
