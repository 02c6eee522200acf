#include "SequentialFiles.h"

#include "DriveMapping.h"
#include "NativeFileCalls.h"
#include "PlatformError.h"
#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <limits>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr char kCr = '\x0D';
constexpr char kLf = '\x0A';

// Characters that no file name may hold, on any system, so that a wildcard pattern such as
// "C:\*.ini" fails as a file name everywhere.
bool holdsWildcardOrReserved(const std::string& path) { return path.find_first_of("*?\"<>|") != std::string::npos; }

PlatformError notOpen(int16_t fileNr)
{
    return PlatformError(ErrorNumber::FileNumberNotOpen, "File number " + std::to_string(fileNr) + " is not open");
}

PlatformError deviceError(const std::string& path, int error = 0)
{
    const std::string cause = error != 0 ? " (" + std::generic_category().message(error) + ")" : std::string();
    return PlatformError(ErrorNumber::DeviceError, "Device error on the file: " + path + cause);
}

bool folderExists(const std::string& nativePath)
{
    std::error_code ignored;
    const fs::path parent = fs::path(nativePath).parent_path();
    return parent.empty() || fs::is_directory(parent, ignored);
}

PlatformError openFailure(int error, const std::string& path, const std::string& nativePath)
{
    // The code for "not found" does not tell a missing file from a missing folder, so the folder
    // is looked up afterwards to choose the message.
    if (native::isNotFound(error)) {
        if (!folderExists(nativePath))
            return PlatformError(ErrorNumber::FolderNotFound, "Path not found");
        return PlatformError(ErrorNumber::FileNotFound, "File not found: " + path);
    }
    if (native::isRefused(error) || error == EISDIR)
        return PlatformError(ErrorNumber::AccessDenied, "Access to the file denied: " + path);
    return deviceError(path, error);
}

PlatformError closedAside(const std::string& path)
{
    return PlatformError(ErrorNumber::WrongFileMode, "The file " + path + " is already closed");
}

PlatformError lostLines(const std::string& path, bool inPlace)
{
    return PlatformError(ErrorNumber::DeviceError, "Device error on the file: " + path +
                                                       (inPlace ? " (a line could not be written)"
                                                                : " (a line could not be written; the file "
                                                                  "keeps its previous content)"));
}

// Lines are read in chunks of this size, so that reading a file of any size takes the same memory.
constexpr std::size_t kChunkSize = 64 * 1024;

} // namespace

SequentialFiles& SequentialFiles::instance()
{
    static SequentialFiles files;
    return files;
}

SequentialFiles::SequentialFiles()
{
#ifdef SIGXFSZ
    // A write beyond the file-size limit then fails as any failed write does instead of ending
    // the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

SequentialFiles::~SequentialFiles() { closeAll(); }

// The map is sorted and holds positive numbers only, so the first key that differs from the
// candidate marks the lowest gap: with 1, 2 and 4 open, the loop stops at 4 and returns 3. The
// limit is tested before the increment, so the candidate cannot overflow.
int16_t SequentialFiles::freeFile() const
{
    int16_t candidate = 1;
    for (const auto& entry : files_) {
        if (entry.first != candidate)
            break;
        if (candidate == std::numeric_limits<int16_t>::max())
            throw PlatformError(ErrorNumber::TooManyFiles, "Too many files are open");
        ++candidate;
    }
    return candidate;
}

void SequentialFiles::checkNumberFree(int16_t fileNr) const
{
    if (fileNr <= 0)
        throw PlatformError(ErrorNumber::FileNumberNotOpen, "Bad file number: " + std::to_string(fileNr));
    if (isOpen(fileNr))
        throw PlatformError(ErrorNumber::FileNumberInUse,
                            "File number " + std::to_string(fileNr) + " is already in use");
}

std::string SequentialFiles::nativeFileToOpen(const std::string& path, int16_t fileNr) const
{
    // These checks come before the path is converted or any file is touched, so a refused number
    // or name leaves nothing behind on the disk.
    checkNumberFree(fileNr);
    if (path.empty() || holdsWildcardOrReserved(path) || path.back() == '/' || path.back() == '\\')
        throw PlatformError(ErrorNumber::BadFileName, "Bad file name: " + path);
    return toNativePath(path);
}

void SequentialFiles::openForInput(const std::string& path, int16_t fileNr)
{
    const std::string native = nativeFileToOpen(path, fileNr);
    int error = 0;
    native::FileKind kind = native::FileKind::Missing;
    OpenFile file;
    file.input.reset(native::openToRead(native, error, kind));
    if (!file.input) {
        // The kind is tested before the error, because openToRead can refuse a folder or a device
        // with the error still 0, which openFailure would report as a device error without a
        // cause.
        if (kind != native::FileKind::Missing && kind != native::FileKind::Regular)
            throw notARegularFile(path, kind);
        throw openFailure(error, path, native);
    }
    // Reads go straight into the caller's chunk or into the file's own.
    std::setvbuf(file.input.get(), nullptr, _IONBF, 0);
    file.path = path;
    files_.emplace(fileNr, std::move(file));
}

void SequentialFiles::openForOutput(const std::string& path, int16_t fileNr, Durability durability)
{
    const std::string native = nativeFileToOpen(path, fileNr);
    // Neither replaced nor written into: a device or a FIFO stays the node it is.
    checkRegularOrMissing(native, path);
    OpenFile file;
    file.path = path;
    file.output.emplace(durability);
    int error = file.output->open(native);
    // Drive C: is made at its first use, so that a new machine can start at once.
    if (native::isNotFound(error) && createDriveFolderFor(path))
        error = file.output->open(native);
    if (error != 0)
        throw openFailure(error, path, native);
    files_.emplace(fileNr, std::move(file));
}

SequentialFiles::OpenFile& SequentialFiles::openFile(int16_t fileNr, bool forOutput)
{
    const auto found = files_.find(fileNr);
    if (found == files_.end())
        throw notOpen(fileNr);
    if (found->second.aside)
        throw closedAside(found->second.path);
    if (found->second.output.has_value() != forOutput)
        throw PlatformError(ErrorNumber::WrongFileMode, "The file " + found->second.path + " is not open for " +
                                                            (forOutput ? "writing" : "reading"));
    return found->second;
}

void SequentialFiles::write(int16_t fileNr, std::string_view bytes, bool again)
{
    OpenFile& file = openFile(fileNr, true);
    // linesLost counts lines still missing from the file. A failed print makes it 1, a retryPrint
    // that fails as well leaves it at 1, and one that succeeds brings it back to 0. A second plain
    // print that fails makes it 2, which then takes two successful retries.
    if (const int error = file.output->append(bytes)) {
        if (!again || file.linesLost == 0)
            ++file.linesLost;
        throw deviceError(file.path, error);
    }
    if (again && file.linesLost > 0)
        --file.linesLost;
}

const std::string& SequentialFiles::printedLine(std::string_view text)
{
    // assign keeps the capacity the buffer has grown to. The returned reference shows this line
    // only until the next call.
    line_.assign(text).append({kCr, kLf});
    return line_;
}

void SequentialFiles::print(int16_t fileNr, std::string_view text) { write(fileNr, printedLine(text)); }

void SequentialFiles::retryPrint(int16_t fileNr, std::string_view text) { write(fileNr, printedLine(text), true); }

void SequentialFiles::writeQuoted(int16_t fileNr, std::string_view text)
{
    std::string record;
    record.reserve(text.size() + 4);
    record.append(1, '"').append(text).append(1, '"').append({kCr, kLf});
    write(fileNr, record);
}

void SequentialFiles::writeBytes(int16_t fileNr, std::string_view bytes) { write(fileNr, bytes); }

void SequentialFiles::retryWriteBytes(int16_t fileNr, std::string_view bytes) { write(fileNr, bytes, true); }

bool SequentialFiles::refill(OpenFile& file)
{
    // The chunk may be replaced only when its last byte is taken, or unread bytes would be lost.
    // At the end of the file it becomes empty with position 0, so position never exceeds its size.
    if (file.position < file.chunk.size())
        return true;
    file.chunk.resize(kChunkSize);
    file.position = 0;
    const std::size_t got = std::fread(file.chunk.data(), 1, kChunkSize, file.input.get());
    file.chunk.resize(got);
    if (std::ferror(file.input.get()))
        throw deviceError(file.path);
    return got > 0;
}

std::string SequentialFiles::lineInput(int16_t fileNr)
{
    OpenFile& file = openFile(fileNr, false);
    // Testing for the end before the loop tells an empty line, which is returned as an empty
    // string, from no line at all, which is an error.
    if (!refill(file))
        throw PlatformError(ErrorNumber::ReadPastEnd, "Read past the end of the file " + file.path);
    std::string line;
    while (refill(file)) {
        const std::size_t end = file.chunk.find(kCr, file.position);
        // No CR in the rest of this chunk: the line goes on in the next one, so the rest is kept
        // and the loop loads more.
        if (end == std::string::npos) {
            line.append(file.chunk, file.position);
            file.position = file.chunk.size();
            continue;
        }
        line.append(file.chunk, file.position, end - file.position);
        file.position = end + 1;
        // The LF may be the first byte of the next chunk, so refill runs before the look at it; at
        // the end of the file it returns false and nothing is indexed. For "AB", CR, LF, "C" the
        // first call returns "AB" and leaves position at 4, the second returns "C". A LF without a
        // CR before it stays in the line.
        if (refill(file) && file.chunk[file.position] == kLf)
            ++file.position;
        break;
    }
    return line;
}

std::size_t SequentialFiles::readChunk(int16_t fileNr, char* buffer, std::size_t size)
{
    OpenFile& file = openFile(fileNr, false);
    // What lineInput read ahead comes first.
    std::size_t taken = std::min(size, file.chunk.size() - file.position);
    file.chunk.copy(buffer, taken, file.position);
    file.position += taken;
    // Reading on from the stream keeps the order, because the chunk is used up whenever taken is
    // below size. With 10 bytes left in the chunk and a size of 100, 10 are copied and up to 90
    // are read straight into the buffer.
    if (taken < size) {
        taken += std::fread(buffer + taken, 1, size - taken, file.input.get());
        if (std::ferror(file.input.get()))
            throw deviceError(file.path);
    }
    return taken;
}

std::uint64_t SequentialFiles::size(int16_t fileNr) { return native::sizeOf(openFile(fileNr, false).input.get()); }

bool SequentialFiles::eof(int16_t fileNr) { return !refill(openFile(fileNr, false)); }

void SequentialFiles::close(int16_t fileNr) { closeFile(fileNr, Closing::InPlace); }

void SequentialFiles::tryClose(int16_t fileNr) { closeFile(fileNr, Closing::InPlaceOrKept); }

void SequentialFiles::closeAside(int16_t fileNr) { closeFile(fileNr, Closing::Aside); }

std::string SequentialFiles::pathAside(int16_t fileNr) const
{
    const auto found = files_.find(fileNr);
    if (found == files_.end() || !found->second.aside)
        throw notOpen(fileNr);
    return found->second.output->writtenPath();
}

void SequentialFiles::commit(int16_t fileNr)
{
    const auto found = files_.find(fileNr);
    if (found == files_.end() || !found->second.aside)
        throw notOpen(fileNr);
    found->second.aside = false;
    closeFile(fileNr, Closing::InPlace);
}

void SequentialFiles::closeFile(int16_t fileNr, Closing closing)
{
    const auto found = files_.find(fileNr);
    if (found == files_.end())
        throw notOpen(fileNr);
    OpenFile& file = found->second;
    if (!file.output) {
        files_.erase(found);
        return;
    }
    if (file.aside)
        throw closedAside(file.path);
    const bool keepOnRetryableFailure = closing == Closing::InPlaceOrKept;
    if (file.linesLost > 0) {
        // A file written in place has no previous content left to keep: it gets the other lines.
        if (file.output->inPlace())
            (void)file.output->finish();
        const PlatformError failure = lostLines(file.path, file.output->inPlace());
        if (!keepOnRetryableFailure)
            files_.erase(found);
        throw failure;
    }
    const int error = closing == Closing::Aside ? file.output->complete() : file.output->finish();
    if (error == 0) {
        if (closing == Closing::Aside)
            file.aside = true;
        else
            files_.erase(found);
        return;
    }
    const PlatformError failure = native::isRefused(error) || native::isNotFound(error)
                                      ? openFailure(error, file.path, file.output->target())
                                      : deviceError(file.path, error);
    if (!keepOnRetryableFailure)
        files_.erase(found); // the file is given up: a temporary file goes with it
    throw failure;
}

void SequentialFiles::discard(int16_t fileNr) noexcept { files_.erase(fileNr); }

void SequentialFiles::closeAll() noexcept
{
    // A file closed aside waits for its owner's decision, which no longer comes: it is given up.
    for (auto file = files_.begin(); file != files_.end();)
        file = file->second.aside ? files_.erase(file) : std::next(file);
    while (!files_.empty()) {
        try {
            close(files_.begin()->first);
        } catch (const PlatformError&) {
            // The program is ending or the table is being cleared; nothing is left to tell.
        }
    }
}

} // namespace platform
