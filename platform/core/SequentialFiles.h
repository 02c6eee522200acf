#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace platform {

// How much a file opened for output is worth to the caller when it is closed: a roster is
// synced to disk before it replaces the old one; a file rewritten many times a second is not.
enum class Durability { Cheap, Synced };

// The numbered sequential file layer of the programs. Files are named by a file number while
// open and move byte for byte, without any text-mode translation.
//
// A file opened for output is written to a temporary file beside the target and renamed over
// the target when it is closed, so a reader never sees it empty or half written and a save that
// fails half way keeps the previous file. Every failure raises PlatformError.
class SequentialFiles {
public:
    // The program's one table of open files.
    static SequentialFiles& instance();

    SequentialFiles() = default;
    SequentialFiles(const SequentialFiles&) = delete;
    SequentialFiles& operator=(const SequentialFiles&) = delete;
    ~SequentialFiles();

    // The lowest positive number that no open file uses.
    int16_t freeFile() const;

    void openForInput(const std::string& path, int16_t fileNr);
    void openForOutput(const std::string& path, int16_t fileNr, Durability durability = Durability::Cheap);

    // The text's bytes, then CR LF.
    void print(int16_t fileNr, std::string_view text);
    // 0x22, the text's bytes unchanged, 0x22, then CR LF.
    void writeQuoted(int16_t fileNr, std::string_view text);

    // The bytes up to the next CR; a LF right behind it is taken with it. A last line without
    // terminator comes back whole.
    std::string lineInput(int16_t fileNr);
    bool eof(int16_t fileNr) const;

    // Frees the number in every case; an output file replaces its target only when everything
    // written reached the temporary file.
    void close(int16_t fileNr);
    // Closes every open file, ignoring failures; used when the program ends.
    void closeAll() noexcept;

    bool isOpen(int16_t fileNr) const { return files_.count(fileNr) != 0; }

private:
    struct OpenFile {
        bool forOutput = false;
        std::string path;            // as the caller named it, for messages
        std::string nativeTarget;    // output: the file the temporary replaces at close
        std::string nativeTemporary; // output: the file written while open
        std::FILE* stream = nullptr; // output
        bool writeFailed = false;    // output: a print failed, close must keep the old file
        Durability durability = Durability::Cheap;
        std::string content;      // input: the whole file, read at open
        std::size_t position = 0; // input
    };

    OpenFile& openFile(int16_t fileNr, bool forOutput);
    void write(int16_t fileNr, std::string_view bytes);
    void checkNumberFree(int16_t fileNr) const;
    // The native path of a file that may be opened under fileNr, or the failure that forbids it.
    std::string nativeFileToOpen(const std::string& path, int16_t fileNr) const;

    std::map<int16_t, OpenFile> files_;
};

} // namespace platform
