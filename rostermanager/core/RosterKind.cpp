/*
 * Tells from a loaded roster whether its file has the editor's own layout, and words the notice
 * for one that has not. verdictOfFile loads a path and hands the roster to verdictOf, which
 * compares the counts of texts and descriptions. The caller passes the resulting RosterVerdict to
 * rosterNotice for the message.
 */
#include "RosterKind.h"

#include "platform/core/PlatformError.h"
#include "roster/RosterClass.h"

namespace rostermanager {

namespace {

// How every header line that RosterManager writes begins.
const std::string kHeaderStart = ";Ini File =";

// Finds the count by asking for descriptions 1, 2, 3 and so on until IndexOutOfRange; other errors
// go on to the caller. The loop bound keeps count + 1 within int16_t.
int16_t descriptionsRead(const RosterClass& roster)
{
    int16_t count = 0;
    try {
        while (count < INT16_MAX) {
            roster.GetIniDescription(static_cast<int16_t>(count + 1));
            ++count;
        }
    } catch (const platform::PlatformError& failure) {
        if (failure.number() != platform::ErrorNumber::IndexOutOfRange)
            throw;
    }
    return count;
}

} // namespace

RosterVerdict verdictOf(const RosterClass& loaded)
{
    RosterVerdict verdict;
    verdict.texts = loaded.GetNrLinesLoaded();
    verdict.descriptions = descriptionsRead(loaded);
    const std::string header = loaded.GetIniDescription(0);
    // An empty first line with other lines behind it is not Nothing: it reaches the last branch
    // and counts as a text.
    if (header.empty() && verdict.texts == 0 && verdict.descriptions == 0) {
        verdict.kind = RosterKind::Nothing;
    } else if (header.compare(0, kHeaderStart.size(), kHeaderStart) == 0) {
        verdict.header = true;
        verdict.kind = verdict.texts == verdict.descriptions ? RosterKind::Headed : RosterKind::Foreign;
    } else {
        // Without a header the first line was an entry's: a description or a text.
        const bool headerIsDescription = !header.empty() && header.front() == ';';
        // With the lines ;a, x, ;b, y the header slot holds ;a, which leaves 1 description and 2
        // texts; counting ;a back in gives 2 and 2, so Plain.
        const int descriptions = verdict.descriptions + (headerIsDescription ? 1 : 0);
        const int texts = verdict.texts + (headerIsDescription ? 0 : 1);
        verdict.kind = descriptions == texts ? RosterKind::Plain : RosterKind::Foreign;
    }
    return verdict;
}

RosterVerdict verdictOfFile(const std::string& path)
{
    RosterClass roster(RosterVariant::Headed);
    roster.SetRosterName(path);
    roster.ReadRoster();
    return verdictOf(roster);
}

std::string rosterNotice(const std::string& path, const RosterVerdict& verdict)
{
    // Nothing and Headed leave the switch for the empty string at the end.
    switch (verdict.kind) {
    case RosterKind::Nothing:
    case RosterKind::Headed:
        break;
    case RosterKind::Plain:
        return path + " has no header line (\"" + kHeaderStart +
               "...\"): it is a roster of Boardfeed, such as C:/Wall.ini. Its first line was taken as the header, so "
               "each line shows the description of the next entry; Write would add a header line that Boardfeed "
               "reads as a description.";
    case RosterKind::Foreign:
        return path + " is not a roster of RosterManager: " +
               (verdict.header ? std::string() : "it has no header line (\"" + kHeaderStart + "...\"), and ") +
               "its lines are not pairs of a description (\";...\") and a text (" +
               std::to_string(verdict.descriptions) + " descriptions, " + std::to_string(verdict.texts) +
               " texts). Write asks before it writes over it.";
    }
    return {};
}

} // namespace rostermanager
