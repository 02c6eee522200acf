#include "Module1.h"

#include "platform/core/PlatformError.h"
#include "platform/core/SuiteFiles.h"
#include "roster/RosterClass.h"

namespace rostermanager {

namespace {

constexpr int16_t kSpareEntries = 3;

// A file may hold fewer description lines than text lines; the lines without one get an empty
// description instead of ending the load half way.
std::string descriptionOrEmpty(const RosterClass& roster, int16_t line)
{
    try {
        return roster.GetIniDescription(line);
    } catch (const platform::PlatformError& failure) {
        if (failure.number() != platform::ErrorNumber::IndexOutOfRange)
            throw;
        return {};
    }
}

} // namespace

void Module1::CheckNotThePacketFile(const std::string& path)
{
    platform::checkNotASuiteFile("The roster file " + path, path,
                                 {{"the packet file of the wall board", platform::kWallPacketPath}});
}

bool Module1::SaveRosterArrays()
{
    RosterClass roster(RosterVariant::Headed);
    roster.SetRosterName(CurrentRosterPath);
    const int16_t lines = RosterLines;
    // The counter is an int because lines may be 32767, a limit that a 16-bit counter could never
    // pass to end the loop.
    for (int n = 1; n <= lines; ++n)
        roster.LoadIniTextArray(RosterTexts.at(n), RosterDescriptions.at(n), static_cast<int16_t>(n));
    roster.WriteRoster();
    // The object is new for this save, so a code other than 0 stems from it, even when the user
    // answered Ignore.
    return roster.ReturnErrorCode() == 0;
}

void Module1::LoadRosterArrays()
{
    RosterClass roster(RosterVariant::Headed);
    roster.SetRosterName(CurrentRosterPath);
    // A file of more than 32767 entries throws here, before the module's lines are touched.
    roster.ReadRoster();
    LoadedVerdict = verdictOf(roster);
    RosterLines = roster.GetNrLinesLoaded();
    // The bound of RosterTexts decides for both arrays, so the two must be resized together.
    if (RosterLines > RosterTexts.upperBound()) {
        RosterTexts.resizePreserve(RosterLines);
        RosterDescriptions.resizePreserve(RosterLines);
    }
    const int16_t lines = RosterLines;
    for (int n = 1; n <= lines; ++n) {
        RosterTexts.at(n) = roster.GetIniText(static_cast<int16_t>(n));
        RosterDescriptions.at(n) = descriptionOrEmpty(roster, static_cast<int16_t>(n));
    }
}

void Module1::CreateSpareRoster(const std::string& path)
{
    CheckNotThePacketFile(path);
    RosterClass roster(RosterVariant::Headed);
    roster.SetRosterName(path);
    // ";spare" brings its own mark, so WriteRoster puts no second ';' before it.
    for (int16_t line = 1; line <= kSpareEntries; ++line)
        roster.LoadIniTextArray("spare", ";spare", line);
    roster.WriteRoster();
}

} // namespace rostermanager
