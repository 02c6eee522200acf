/*
 * Finds a user's boards by the names of the health files in the log folder and reports how each
 * one stands. A file name is turned into a board name, the name back into a path, and the file's
 * text together with the state of the packet file's lock into one judged status. The listing is
 * then printed as a table, followed by a line for each board that is not fresh, which also decides
 * the exit code.
 */
#include "boardfeed/engine/status/BoardStatusListing.h"

#include "boardfeed/core/board/BoardName.h"
#include "boardfeed/engine/log/LogHandler.h"
#include "platform/core/ProcessLock.h"
#include "platform/qt/QtText.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>

namespace boardfeed {

using platform::fromQt;
using platform::toQt;

namespace {

constexpr qint64 kLongestHealthFile = 1024 * 1024; // the program's are far smaller

BoardStatus statusOf(const std::string& name, const QString& path)
{
    // A file that cannot be opened leaves the record at its defaults, and it is judged all the
    // same, so a board asked for by name still gets its row.
    QFile file(path);
    HealthRecord health;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray text = file.read(kLongestHealthFile);
        health = readHealthFile(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    }
    // The lock is named after the packet file, so a record that names no packet file counts as not
    // held.
    const bool held = !health.packetFile.empty() && platform::ProcessLock::isHeld(health.packetFile + ".lock");
    return BoardStatus::judge(name, health, held);
}

// The board that a health file's name belongs to, or nothing for any other file.
std::optional<std::string> boardOfFile(const std::string& fileName)
{
    const std::string prefix = "boardfeed";
    const std::string suffix = ".prom";
    // The length is checked first, so that prefix and suffix cannot overlap and the subtraction
    // below cannot wrap. "boardfeed.prom" has 9 + 5 = 14 characters, which leaves an empty middle:
    // the default board. "boardfeed-hall.prom" leaves "-hall", the board hall.
    if (fileName.size() < prefix.size() + suffix.size() || fileName.compare(0, prefix.size(), prefix) != 0 ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const std::string middle = fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    if (middle.empty())
        return board::kDefaultLabel;
    if (middle.front() != '-' || board::nameMistake(middle.substr(1)))
        return std::nullopt;
    return middle.substr(1);
}

// The way back from boardOfFile: hall gives boardfeed-hall.prom, the default label gives
// boardfeed.prom.
QString healthFileOf(const std::string& name)
{
    return QDir(logFolder())
        .filePath(QStringLiteral("boardfeed%1.prom").arg(name == board::kDefaultLabel ? QString() : '-' + toQt(name)));
}

} // namespace

std::vector<BoardStatus> listBoards(const std::string& onlyBoard)
{
    if (!onlyBoard.empty())
        return {statusOf(onlyBoard, healthFileOf(onlyBoard))};
    std::vector<BoardStatus> boards;
    const QStringList files =
        QDir(logFolder()).entryList({QStringLiteral("boardfeed*.prom")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& file : files)
        if (const auto name = boardOfFile(fromQt(file)))
            boards.push_back(statusOf(*name, healthFileOf(*name)));
    // The folder was listed by file name, where the default board's file carries no label; sorting
    // again puts that board at the place of its label.
    std::sort(boards.begin(), boards.end(), [](const BoardStatus& a, const BoardStatus& b) { return a.name < b.name; });
    return boards;
}

int printBoardStatus(const std::string& onlyBoard, std::ostream& out, std::ostream& problems)
{
    const std::vector<BoardStatus> boards = listBoards(onlyBoard);
    // Only a listing of the whole folder can be empty, as a named board always yields one entry.
    if (boards.empty()) {
        problems << "No board has a health file in " << fromQt(QDir::toNativeSeparators(logFolder()))
                 << ": none has run.\n";
        return 1;
    }
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    printBoardTable(boards, now, out);
    int exitCode = 0;
    for (const BoardStatus& board : boards) {
        if (board.state == BoardStatus::State::Fresh)
            continue;
        problems << "Board " << board.name << " is " << stateWord(board.state) << ".\n";
        exitCode = 1;
    }
    return exitCode;
}

} // namespace boardfeed
