#pragma once

#include "platform/CheckedArray.h"

#include <cstdint>
#include <memory>
#include <string>

namespace boardfeed {

class ActivityConnection;
class ActivityRows;
class ActivityDisplay;
class PasswordSource;

// The program-wide state of Boardfeed and the procedures that act on it. The program creates
// one and hands it to its windows; tests make a fresh one for each case.
class Module1 {
public:
    Module1();
    ~Module1();
    Module1(const Module1&) = delete;
    Module1& operator=(const Module1&) = delete;

    // --- Stream table (StreamTable.cpp) ---
    static constexpr int16_t kMaxStreams = 20; // streams are numbered 1 to 20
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

    // --- Activity query (ActivityQuery.cpp) ---
    std::string SeverityTwoClause;                   // "'2'," or empty
    std::string ActivitySql;                         // the statement as last built, in the server's dialect
    std::unique_ptr<ActivityConnection> ActivityDb;
    std::unique_ptr<ActivityRows> ActivityRs;
    ActivityDisplay* Display = nullptr;              // where the current row is shown; the main window
    std::unique_ptr<PasswordSource> Passwords;       // the database password, from the system's credential store

    // OpenActivityQuery raises PlatformError (ErrorNumber::DatabaseError) when the database
    // fails; the connection and rows of an earlier open are released before it opens anew.
    void OpenActivityQuery();
    void ShowFirstActivity();
    int16_t ShowNextActivity();

    // --- Run control: flags and flat file (driven by RunControl) ---
    bool Running = false;
    bool CycleDone = false;
    int16_t FlatFileNr = 0;

    // --- Sign packet encoder (PacketEncoder.cpp) ---
    int16_t PacketFileNr = 0;
    std::string Packet; // counted bytes: holds 0x00
    int16_t Checksum = 0;

    void ConvertFlatFile();
    void BuildPacketFile();
    void AppendPacketHeader();
    void AppendPacketMode();
    void AppendPacketEnd();
    int16_t PacketChecksum(const std::string& text) const;
    void AppendChecksum();
};

} // namespace boardfeed
