#pragma once

#include "RosterKind.h"

#include "platform/core/CheckedArray.h"

#include <cstdint>
#include <string>

namespace rostermanager {

// The program-wide state of RosterManager: the editor's lines and the roster file they are
// written to and loaded from, with the procedures that move them between the two. Element n of
// both arrays is line n; element 0 is never a line. The program creates one and hands it to its
// windows; tests make a fresh one for each case.
class Module1 {
public:
    // The arrays' top line until the line number first grows past RosterLines.
    static constexpr int16_t kInitialTopLine = 30;

    platform::CheckedArray<std::string> RosterTexts{kInitialTopLine};
    platform::CheckedArray<std::string> RosterDescriptions{kInitialTopLine};
    int16_t RosterLines = 1;
    std::string CurrentRosterPath;
    // What the file that LoadRosterArrays read last turned out to be.
    RosterVerdict LoadedVerdict;

    // Writes lines 1 to RosterLines to CurrentRosterPath, replacing its contents; false when a
    // step of the roster object failed. Its caller has made sure that the path is not the packet
    // file (CheckNotThePacketFile), before it asks anything of the user.
    bool SaveRosterArrays();
    // No roster takes the place of the file that the wall board reads (C:/Wall.pak): raises
    // PlatformError (SuiteFile) naming both files when the path is the packet file.
    static void CheckNotThePacketFile(const std::string& path);
    // Reads CurrentRosterPath into lines 1 to n and makes RosterLines n. Lines above n keep
    // their contents; arrays too short for the file grow to hold every line.
    void LoadRosterArrays();
    // Writes a roster file at path that holds three spare entries; never over the packet file.
    void CreateSpareRoster(const std::string& path);
};

} // namespace rostermanager
