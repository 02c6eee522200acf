#pragma once

#include "OutputFile.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The numbered sequential file layer of the programs. Files are named by a file number while
// open and move byte for byte, without any text-mode translation.
//
// A file opened for output replaces its target only when it is closed (OutputFile tells how), so
// a reader never sees it empty or half written where the folder allows it, and a save that lost
// a line keeps the previous file. Every failure raises PlatformError.
class SequentialFiles {
public:
    // The program's one table of open files.
    static SequentialFiles& instance();

    SequentialFiles();
    SequentialFiles(const SequentialFiles&) = delete;
    SequentialFiles& operator=(const SequentialFiles&) = delete;
    ~SequentialFiles();

    // The lowest positive number that no open file uses.
    int16_t freeFile() const;

    void openForInput(const std::string& path, int16_t fileNr);
    void openForOutput(const std::string& path, int16_t fileNr, Durability durability = Durability::Cheap);

    // The text's bytes, then CR LF. A print that fails leaves nothing of its line in the file;
    // the line counts as lost until it is printed again with retryPrint.
    void print(int16_t fileNr, std::string_view text);
    // Prints once more the line whose print failed last: once it succeeds, the file is whole again.
    void retryPrint(int16_t fileNr, std::string_view text);
    // 0x22, the text's bytes unchanged, 0x22, then CR LF.
    void writeQuoted(int16_t fileNr, std::string_view text);
    // The bytes as they are, nothing added: records built by the caller go out a block at a time.
    // A write that fails leaves none of its bytes in the file and counts as a lost line.
    void writeBytes(int16_t fileNr, std::string_view bytes);
    // Writes once more the bytes whose write failed last, as retryPrint does for a line.
    void retryWriteBytes(int16_t fileNr, std::string_view bytes);

    // The bytes up to the next CR; a LF right behind it is taken with it. A last line without
    // terminator comes back whole.
    std::string lineInput(int16_t fileNr);
    // Up to `size` of the next bytes into the buffer, taking the line ends as they are; 0 at the
    // end of the file. A caller that splits lines itself reads a large file a chunk at a time.
    std::size_t readChunk(int16_t fileNr, char* buffer, std::size_t size);
    // The size of an input file as the system tells it now, 0 when it cannot tell: the room for a
    // caller that reads the file whole.
    std::uint64_t size(int16_t fileNr);
    // True when no byte is left to read.
    bool eof(int16_t fileNr);

    // Frees the number in every case; an output file replaces its target only when every line
    // printed reached it, and is given up otherwise.
    void close(int16_t fileNr);
    // The same, but a close that fails where another try may succeed (a write, the sync or the
    // replacement) keeps the file open under its number, for tryClose again or discard.
    void tryClose(int16_t fileNr);
    // Closes an output file as close does, but leaves it beside its target, whole, under its
    // number: the caller reads it at pathAside and then puts it in the target's place with commit
    // or gives it up with discard, so that files that belong together replace their targets only
    // once all of them are complete. A file written in place is its target already.
    void closeAside(int16_t fileNr);
    // The native path of a file closed aside.
    std::string pathAside(int16_t fileNr) const;
    // Puts a file closed aside in its target's place and frees its number in every case; raises
    // the failures of close.
    void commit(int16_t fileNr);
    // Frees the number of a file whose close the caller gives up: the target stays as it was.
    void discard(int16_t fileNr) noexcept;
    // Closes every open file, ignoring failures; used when the program ends.
    void closeAll() noexcept;

    bool isOpen(int16_t fileNr) const { return files_.count(fileNr) != 0; }

private:
    enum class Closing { InPlace, InPlaceOrKept, Aside };

    struct OpenFile {
        std::string path;                 // as the caller named it, for messages
        std::optional<OutputFile> output; // output only
        bool aside = false;               // output: closed aside, waiting for commit or discard
        int linesLost = 0;                // output: failed prints not made good by retryPrint
        struct Closer {
            void operator()(std::FILE* stream) const { std::fclose(stream); }
        };
        std::unique_ptr<std::FILE, Closer> input; // input only, read a chunk at a time
        std::string chunk;                        // input: bytes read and not yet taken
        std::size_t position = 0;                 // input: the next byte of chunk
    };

    OpenFile& openFile(int16_t fileNr, bool forOutput);
    // Reads the next chunk of an input file when the last is used up; false at its end.
    bool refill(OpenFile& file);
    void write(int16_t fileNr, std::string_view bytes, bool again = false);
    void closeFile(int16_t fileNr, Closing closing);
    void checkNumberFree(int16_t fileNr) const;
    // The native path of a file that may be opened under fileNr, or the failure that forbids it.
    std::string nativeFileToOpen(const std::string& path, int16_t fileNr) const;

    // The text, then CR LF, in one buffer kept for every print: a line costs no allocation.
    const std::string& printedLine(std::string_view text);

    std::map<int16_t, OpenFile> files_;
    std::string line_;
};

} // namespace platform
