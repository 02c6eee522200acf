#include "Module1.h"
#include "PacketLayout.h"

#include "platform/core/PlatformError.h"
#include "roster/RosterClass.h"

namespace boardfeed {

void Module1::SetFixedPaths()
{
    RosterPath = "C:/Wall.ini";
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

} // namespace boardfeed
