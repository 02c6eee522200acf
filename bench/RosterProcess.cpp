// One whole process of the roster's I/O, timed from outside by bench/roster-process.py beside
// roster_floor_process:
//
//     roster_process read FILE N     reads the Plain roster FILE as the stream table does
//     roster_process write FILE N    stores N entries and writes them as the Plain roster FILE
//
// FILE is a path as the programs write it. The exit code is 0 when the read found N entries, or
// when the write recorded no failure.
#include "RosterEntries.h"

#include "roster/RosterClass.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int16_t kStreamsShown = 20; // the stream table takes the first 20 entries

int readRoster(const std::string& path, int16_t entries)
{
    RosterClass roster(RosterVariant::Plain);
    roster.SetRosterName(path);
    roster.ReadRoster();
    const int16_t loaded = roster.GetNrLinesLoaded();
    std::array<std::string, kStreamsShown + 1> files;
    std::array<std::string, kStreamsShown + 1> descriptions;
    for (int16_t n = 1; n <= loaded && n <= kStreamsShown; ++n) {
        files[n] = roster.GetIniText(n);
        descriptions[n] = roster.GetIniDescription(n);
    }
    return loaded == entries && files[1] == bench::rosterText(1) ? 0 : 1;
}

int writeRoster(const std::string& path, int16_t entries)
{
    RosterClass roster(RosterVariant::Plain);
    roster.SetRosterName(path);
    for (int16_t n = 1; n <= entries; ++n)
        roster.LoadIniTextArray(bench::rosterText(n), bench::rosterDescription(n), n);
    roster.WriteRoster();
    return roster.ReturnErrorCode() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const auto entries = static_cast<int16_t>(std::atoi(argv[3]));
    if (std::strcmp(argv[1], "read") == 0)
        return readRoster(argv[2], entries);
    if (std::strcmp(argv[1], "write") == 0)
        return writeRoster(argv[2], entries);
    return 2;
}
