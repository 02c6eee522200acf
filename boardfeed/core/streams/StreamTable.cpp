#include "boardfeed/core/Module1.h"
#include "boardfeed/core/packet/PacketLayout.h"

#include "platform/core/PlatformError.h"
#include "roster/RosterClass.h"

#include <algorithm>
#include <cstdio>

namespace boardfeed {

namespace {

const std::string kRosterPath = platform::kWallRosterPath;

} // namespace

void Module1::SetFixedPaths()
{
    RosterPath = kRosterPath;
    PacketPath = packet::kPacketFilePath;
}

void Module1::LoadStreamTable()
{
    RosterClass roster(RosterVariant::Plain);
    SetFixedPaths();
    roster.SetRosterName(RosterPath);
    roster.ReadRoster();

    StreamCount = roster.GetNrLinesLoaded();
    if (StreamCount > kMaxStreams)
        StreamCount = kMaxStreams;

    const int16_t count = StreamCount;
    for (int16_t n = 1; n <= count; ++n) {
        StreamFile.at(n) = roster.GetIniText(n);
        // A file with fewer description lines than paths still loads every path; the entries
        // without a description get an empty one instead of losing the whole table.
        try {
            StreamDescription.at(n) = roster.GetIniDescription(n);
        } catch (const platform::PlatformError& failure) {
            if (failure.number() != platform::ErrorNumber::IndexOutOfRange)
                throw;
            StreamDescription.at(n).clear();
        }
    }
}

void Module1::SaveStreamTable()
{
    RosterClass roster(RosterVariant::Plain);
    SetFixedPaths();
    roster.SetRosterName(RosterPath);

    if (StreamCount > kMaxStreams)
        StreamCount = kMaxStreams;
    const int16_t count = StreamCount;
    for (int16_t n = 1; n <= count; ++n)
        roster.LoadIniTextArray(StreamFile.at(n), StreamDescription.at(n), n);

    roster.WriteRoster();
}

void Module1::CheckFlatFilePath() const
{
    // No file name holds a byte below 0x20 on Windows, where the paths of the roster file come from.
    const auto control =
        std::find_if(FlatFileName.begin(), FlatFileName.end(), [](unsigned char c) { return c < 0x20; });
    if (control == FlatFileName.end())
        return;
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(*control));
    throw platform::PlatformError(platform::ErrorNumber::BadFileName,
                                  "The path of stream " + std::to_string(StreamIndex) + " in " + kRosterPath +
                                      " holds the control character " + code + " at character " +
                                      std::to_string(control - FlatFileName.begin() + 1) + " and is not used");
}

} // namespace boardfeed
