#pragma once

#include "boardfeed/core/flatfile/FlatFileReader.h"
#include "boardfeed/core/packet/CodeSum.h"
#include "boardfeed/core/packet/PacketBlock.h"

#include "platform/core/CheckedArray.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace boardfeed {

// The program-wide state of Boardfeed and the procedures that act on it: the stream table, the
// run flags with the flat file, and the sign packet encoder. The program creates one and hands
// it to its windows; tests make a fresh one for each case. The activity query, which needs the
// database, is the engine's ActivityQuery.
class Module1 {
public:
    Module1() = default;
    Module1(const Module1&) = delete;
    Module1& operator=(const Module1&) = delete;

    // --- Stream table (StreamTable.cpp) ---
    static constexpr int16_t kMaxStreams = 20;                          // streams are numbered 1 to 20
    platform::CheckedArray<std::string> StreamFile{kMaxStreams};        // element n: flat-file path of stream n
    platform::CheckedArray<std::string> StreamDescription{kMaxStreams}; // element n: its description, ";" first
    int16_t StreamCount = 0;
    int16_t StreamIndex = 0;
    std::string FlatFileName;
    std::string LogFileName;
    std::string StreamCaption;
    std::string RosterPath;
    std::string PacketPath;

    void SetFixedPaths();
    void LoadStreamTable();
    void SaveStreamTable();
    // Raises BadFileName, naming the stream and the roster file, when FlatFileName (the path of
    // stream StreamIndex) holds a control character and so names no file that may be written; a
    // lone LF is no line end in the roster file and stays inside the path. Called before the
    // flat file is written or converted, so that the board keeps its packet file.
    void CheckFlatFilePath() const;

    // --- Activity query: the clause Start sets ---
    std::string SeverityTwoClause; // "'2'," or empty

    // --- Run control: flags and flat file (FlatFile.cpp) ---
    bool Running = false;
    bool CycleDone = false;
    int16_t FlatFileNr = 0;
    bool FlatFileOpen = false; // FlatFileNr names an open flat file

    // Failures to open, print or close do not stop the walk: the lines go nowhere, a file that
    // lost a line keeps its previous content, and the first failure since the open is kept in
    // FlatFileFailure ("Error <number>: <description>"), so that the run can tell the truth
    // about the board. The flat file is never open twice.
    std::string FlatFileFailure;
    void OpenFlatFile();
    void PrintFlatLine(const std::string& line);
    void CloseFlatFile();
    // Closes the flat file as CloseFlatFile does, but leaves the new content beside the file
    // (under NewFlatFileNr): the next conversion reads it and puts it in place only once the
    // packet file made from it is complete too, so that a packet file that cannot be written
    // leaves both files as the last good refresh left them. Where the flat file's folder takes
    // no new file, the flat file is written in place and is the new content already.
    void CloseFlatFileForConversion();
    // Gives up the flat file that waits for its conversion: the flat file stays as it was.
    void DropNewFlatFile();
    // A new flat file waits for the conversion of the current stream.
    bool HasNewFlatFile() const { return NewFlatFileNr != 0 && NewFlatFileName == FlatFileName; }
    int16_t NewFlatFileNr = 0;
    std::string NewFlatFileName; // the FlatFileName it was written for

    // --- Sign packet encoder (PacketEncoder.cpp) ---
    int16_t PacketFileNr = 0;
    PacketBlock Packet;   // the packet being built, in the block of records it goes into
    int16_t Checksum = 0; // of the last record

    // What a flat file may hold (set from the settings) and, when set, what the conversion asks
    // once per 64 kB read whether it is to give up, so that a stop is seen at once.
    FlatFileLimits ReadLimits;
    std::function<bool()> StopRequested;
    // The board's own lines, which the flat file never holds: a notice shown as the first line
    // before the flat file's lines (its rows are old), and a text shown alone when the flat file
    // is empty or missing (no problem is open). Empty: none. Each is encoded as a flat file's
    // line would be.
    std::string BoardNotice;
    std::string AllClearText;
    // Why the last conversion failed: "Error <number>: <description>" naming the file; empty
    // after one that replaced the packet file.
    std::string ConversionFailure;

    // True when the packet file was replaced by what the flat file as it is gives (a missing
    // flat file gives an empty one); false, with ConversionFailure said, when the packet file
    // could not be written or the flat file not read to its end (not a regular file, above its
    // limits, a failed read, a stop): the packet file then stays as it was and the caller tries
    // again. A new flat file of the current stream (CloseFlatFileForConversion) is what is
    // converted; it takes its place first, then the packet file, and on a failure it is given
    // up with the packet file. Flat file first: should the packet file then fail to take its
    // place, the next conversion makes it from the flat file that is there, while the other
    // order would leave a board that the flat file no longer gives.
    bool ConvertFlatFile();
    bool BuildPacketFile();
    // The steps of one record, through the cursor of the packet being built (PacketBlock.h). The
    // record's checksum goes from step to step in a local, which the compiler keeps in a register:
    // Checksum itself would be read back after every byte stored; it gets the value at the end.
    void AppendPacketHeader(PacketCursor& packet);
    void AppendPacketMode(PacketCursor& packet);
    void AppendPacketEnd(PacketCursor& packet, int16_t& checksum);
    int16_t PacketChecksum(std::string_view text) const { return foldedSum(text); }
    void AppendChecksum(PacketCursor& packet, int16_t checksum);
};

} // namespace boardfeed
