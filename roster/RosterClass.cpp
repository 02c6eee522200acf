#include "RosterClass.h"

#include "platform/core/Int16.h"
#include "platform/core/ProgramControl.h"
#include "platform/core/SequentialFiles.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

using platform::PlatformError;
using platform::SequentialFiles;

namespace {

constexpr char kRosterLineEnd = '\x0D'; // written behind every line, before the CR LF of print
constexpr char kCr = '\x0D';
constexpr char kLf = '\x0A';
constexpr std::size_t kReadStep = 4096; // the least room of a read past the size the file was told; it doubles

// The next line of the bytes, taken off their front: the bytes up to the next CR, a LF right
// behind it taken with it; a last line without terminator whole. The file layer's line rule.
// The bytes are not empty.
std::string_view nextLine(std::string_view& bytes)
{
    // The empty line of the extra CR behind every written line needs no search.
    const std::size_t cr = bytes.front() == kCr ? 0 : bytes.find(kCr);
    const std::string_view line = bytes.substr(0, cr);
    if (cr == std::string_view::npos) {
        bytes = {};
        return line;
    }
    const std::size_t next = cr + 1 < bytes.size() && bytes[cr + 1] == kLf ? cr + 2 : cr + 1;
    bytes.remove_prefix(next);
    return line;
}

// Calls take(line, its line number) for every line of the bytes that is not empty, in order;
// lineNr is the number of the lines before them.
template <typename Take>
void forEachFilledLine(std::string_view bytes, long long lineNr, Take take)
{
    while (!bytes.empty()) {
        const std::string_view line = nextLine(bytes);
        ++lineNr;
        if (!line.empty())
            take(line, lineNr);
    }
}

bool isDescription(std::string_view line) { return line.front() == ';'; }

constexpr int16_t kPlainLineCounterLimit = 20;

// Shown on the first line of the status report: what the last open asked for.
constexpr int16_t kModeNone = 0;
constexpr int16_t kModeRead = 1;
constexpr int16_t kModeWrite = 2;

SequentialFiles& files() { return SequentialFiles::instance(); }

} // namespace

RosterClass::RosterClass(RosterVariant variant) : Variant(variant) {}

RosterClass::~RosterClass()
{
    if (FileIsOpen && hasFileBehindNumber()) {
        try {
            files().close(FileNr);
        } catch (const PlatformError&) {
            // Destruction has no error dialogue.
        }
    }
}

bool RosterClass::hasFileBehindNumber() const { return FileNr > 0 && files().isOpen(FileNr); }

template <typename Step>
RosterClass::StepOutcome RosterClass::attempt(Step step)
{
    for (;;) {
        try {
            step();
            return StepOutcome::Succeeded;
        } catch (const PlatformError& failure) {
            const int16_t action = ErrorHandler(failure);
            if (action == RosterAction::Abort && AllowAbort)
                platform::endProgram();
            if (action == RosterAction::Retry)
                continue;
            return action == RosterAction::Ignore ? StepOutcome::Ignored : StepOutcome::GaveUp;
        }
    }
}

void RosterClass::SetRosterName(const std::string& rosterName) { RosterName = rosterName; }

void RosterClass::OpenRoster(const std::string& Mode)
{
    // The earlier file would otherwise stay open with no number left to close it by.
    if (FileIsOpen && hasFileBehindNumber())
        CloseRoster();

    FileNr = files().freeFile();
    CurrentMode = kModeNone;
    StepOutcome outcome = StepOutcome::Succeeded;
    if (Mode == "read") {
        CurrentMode = kModeRead;
        outcome = attempt([this] { files().openForInput(RosterName, FileNr); });
    } else if (Mode == "write") {
        CurrentMode = kModeWrite;
        outcome = attempt([this] { files().openForOutput(RosterName, FileNr, platform::Durability::Synced); });
    }
    FileIsOpen = outcome != StepOutcome::GaveUp;
}

void RosterClass::CloseRoster()
{
    if (!FileIsOpen)
        return;
    if (Variant == RosterVariant::Headed)
        FileIsOpen = false;
    // A failed close keeps the file under its number, so that Retry can close it.
    const StepOutcome outcome = attempt([this] { files().tryClose(FileNr); });
    if (Variant == RosterVariant::Plain && outcome != StepOutcome::GaveUp)
        FileIsOpen = false;
    // A file that the object no longer counts as open is given up: the old file stays.
    if (!FileIsOpen && outcome != StepOutcome::Succeeded)
        files().discard(FileNr);
}

void RosterClass::WriteIniLine(const std::string& sString)
{
    if (!FileIsOpen)
        return;
    // A retried print makes good the line that failed, so that the file is whole at its close.
    bool retried = false;
    attempt([&] {
        if (std::exchange(retried, true))
            files().retryPrint(FileNr, sString);
        else
            files().print(FileNr, sString);
    });
}

std::string RosterClass::ReadIniLine()
{
    if (!FileIsOpen)
        return {};
    std::string line;
    attempt([&] { line = files().lineInput(FileNr); });
    return line;
}

void RosterClass::LoadIniTextArray(const std::string& sString, const std::string& Description, int16_t IniLineNr)
{
    if (IniLineNr > LineCounter) {
        LineCounter = IniLineNr;
        TextArray.resizePreserve(IniLineNr);
        DescriptionArray.resizePreserve(IniLineNr);
    }
    TextArray.store(IniLineNr, sString);
    DescriptionArray.store(IniLineNr, Description);
}

std::string RosterClass::GetIniText(int16_t IniLineNr) const { return std::string(TextArray.at(IniLineNr)); }

std::string RosterClass::GetIniDescription(int16_t IniLineNr) const
{
    return std::string(DescriptionArray.at(IniLineNr));
}

int16_t RosterClass::GetNrLinesLoaded() const { return entryCount(); }

int16_t RosterClass::entryCount() const
{
    const long long entries = TextArray.upperBound();
    if (entries > std::numeric_limits<int16_t>::max())
        throw PlatformError(platform::ErrorNumber::Overflow, platform::overflowText(entries) + TooManyEntriesAt);
    return static_cast<int16_t>(entries);
}

void RosterClass::WriteRoster()
{
    // More entries than 16 bits can number are refused before the open, so that the existing
    // file stays as it was.
    const int16_t entries = entryCount();

    OpenRoster("write");
    LineCounter = entries;
    // The whole file is put together first and written in one step: its bytes are copied once,
    // and a failing disk is answered once, not for every line.
    std::size_t size = RosterName.size() + 16;
    for (int n = 1; n <= LineCounter; ++n)
        size += TextArray.at(n).size() + (n <= DescriptionArray.upperBound() ? DescriptionArray.at(n).size() : 0) + 8;
    std::string bytes;
    bytes.reserve(size);
    const auto endLine = [&bytes] { bytes.append({kRosterLineEnd, kCr, kLf}); };
    if (Variant == RosterVariant::Headed) {
        bytes.append(";Ini File =").append(RosterName);
        endLine();
    }
    for (int n = 1; n <= LineCounter; ++n) {
        const std::string_view text = TextArray.at(n);
        // A description missing after a read is taken as empty.
        const std::string_view description = n <= DescriptionArray.upperBound() ? DescriptionArray.at(n) : "";
        if (text.size() + description.size() <= 1)
            continue;
        const bool keepsOwnMark = description.size() >= 2 && description.front() == ';';
        if (!keepsOwnMark)
            bytes.push_back(';');
        bytes.append(description);
        endLine();
        bytes.append(text);
        endLine();
    }
    WriteLines(bytes);
    CloseRoster();
}

void RosterClass::WriteLines(std::string_view bytes)
{
    if (!FileIsOpen || bytes.empty())
        return;
    // A retried write makes good the bytes that failed, so that the file is whole at its close.
    bool retried = false;
    attempt([&] {
        if (std::exchange(retried, true))
            files().retryWriteBytes(FileNr, bytes);
        else
            files().writeBytes(FileNr, bytes);
    });
}

void RosterClass::ReadRoster()
{
    TextArray.recreate(0);
    DescriptionArray.recreate(0);
    TooManyEntriesAt.clear();
    FileBytes = std::string(); // no line of the arrays is seen in it any more
    OpenRoster("read");

    if (FileIsOpen && hasFileBehindNumber()) {
        ReadRestOfFile();
        TakeLines();
    }

    if (Variant == RosterVariant::Plain && TextArray.upperBound() > kPlainLineCounterLimit)
        LineCounter = kPlainLineCounterLimit;
    else
        LineCounter = entryCount();
    CloseRoster();
}

void RosterClass::ReadRestOfFile()
{
    // A failed read that is retried goes on where it failed; answered otherwise, the lines read
    // up to the failure are taken. The first read has room for the whole file as the system tells
    // its size, and one byte more, so that its end shows at once; a file that grew meanwhile is
    // read on with the room doubled.
    std::string& bytes = FileBytes;
    bytes.resize(static_cast<std::size_t>(files().size(FileNr)) + 1);
    std::size_t size = 0;
    attempt([&] {
        for (;;) {
            if (size == bytes.size())
                bytes.resize(std::max(2 * bytes.size(), kReadStep));
            const std::size_t got = files().readChunk(FileNr, bytes.data() + size, bytes.size() - size);
            if (got == 0)
                return;
            size += got;
        }
    });
    bytes.resize(size);
}

void RosterClass::TakeLines()
{
    std::string_view bytes = FileBytes;
    long long lineNr = 0; // as the file layer reads them: a line ends at each CR
    if (Variant == RosterVariant::Headed && !bytes.empty()) {
        DescriptionArray.setLine(0, nextLine(bytes));
        ++lineNr;
    }
    // The lines of each kind are counted first, so that each array makes its room once.
    long long descriptions = 0;
    long long texts = 0;
    forEachFilledLine(bytes, lineNr,
                      [&](std::string_view line, long long) { ++(isDescription(line) ? descriptions : texts); });
    DescriptionArray.reserve(DescriptionArray.upperBound() + descriptions);
    TextArray.reserve(TextArray.upperBound() + texts);
    forEachFilledLine(bytes, lineNr, [&](std::string_view line, long long at) {
        auto& kind = isDescription(line) ? DescriptionArray : TextArray;
        kind.appendLine(line);
        // The entry that no 16-bit number can count, for the overflow that the count gives.
        if (&kind == &TextArray && TextArray.upperBound() == std::numeric_limits<int16_t>::max() + 1LL)
            TooManyEntriesAt = " (" + RosterName + ": entry " + std::to_string(TextArray.upperBound()) + " at line " +
                               std::to_string(at) + ")";
    });
}
