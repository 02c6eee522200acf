// The roster file: entries written and read back, and any bytes read, against the format's rules
// written out plainly here. The first byte chooses the variant and what the rest is: entries to
// write (each text and description a length byte and its bytes) or the bytes of a file to read.
#include "FuzzSupport.h"

#include "platform/core/PlatformError.h"
#include "roster/RosterClass.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using fuzzsupport::check;

const std::string kRosterPath = "C:/fuzz.ini";
constexpr std::size_t kMostEntries = 40;

struct Entry {
    std::string text;
    std::string description;
};

// What a file holds as the reader takes it apart: element 0 of the descriptions is the header of
// a Headed file; texts and descriptions are appended from element 1 on, paired by order alone.
struct ReadModel {
    std::vector<std::string> texts{""};
    std::vector<std::string> descriptions{""};
};

ReadModel modelRead(const std::string& bytes, RosterVariant variant)
{
    ReadModel model;
    const std::vector<std::string> lines = fuzzsupport::linesOf(bytes);
    std::size_t first = 0;
    if (variant == RosterVariant::Headed && !lines.empty())
        model.descriptions[0] = lines[first++];
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        (lines[i][0] == ';' ? model.descriptions : model.texts).push_back(lines[i]);
    }
    return model;
}

std::string modelWrite(const std::vector<Entry>& entries, RosterVariant variant)
{
    const std::string lineEnd = "\r\r\n";
    std::string bytes;
    if (variant == RosterVariant::Headed)
        bytes += ";Ini File =" + kRosterPath + lineEnd;
    for (const Entry& entry : entries) {
        if (entry.text.size() + entry.description.size() <= 1)
            continue;
        const bool marked = entry.description.size() >= 2 && entry.description[0] == ';';
        bytes += (marked ? "" : ";") + entry.description + lineEnd + entry.text + lineEnd;
    }
    return bytes;
}

bool failsOutOfRange(const RosterClass& roster, int16_t n, bool description)
{
    try {
        (void)(description ? roster.GetIniDescription(n) : roster.GetIniText(n));
    } catch (const platform::PlatformError& failure) {
        return failure.number() == platform::ErrorNumber::IndexOutOfRange;
    }
    return false;
}

void checkRead(const std::string& bytes, RosterVariant variant)
{
    const ReadModel model = modelRead(bytes, variant);
    RosterClass roster(variant);
    roster.SetRosterName(kRosterPath);
    roster.ReadRoster();
    check(roster.ReturnErrorCode() == 0, "a readable file reads without an error");
    const auto texts = static_cast<int16_t>(model.texts.size() - 1);
    const auto descriptions = static_cast<int16_t>(model.descriptions.size() - 1);
    check(roster.GetNrLinesLoaded() == texts, "one entry per text line");
    for (int16_t n = 1; n <= texts; ++n)
        check(roster.GetIniText(n) == model.texts[static_cast<std::size_t>(n)], "the texts in their order");
    for (int16_t n = 0; n <= descriptions; ++n)
        check(roster.GetIniDescription(n) == model.descriptions[static_cast<std::size_t>(n)],
              "the header and the descriptions in their order");
    check(failsOutOfRange(roster, static_cast<int16_t>(texts + 1), false), "no text behind the last");
    check(failsOutOfRange(roster, static_cast<int16_t>(descriptions + 1), true), "no description behind the last");
}

std::string takeField(const uint8_t*& at, const uint8_t* end)
{
    if (at == end)
        return {};
    const std::size_t wanted = *at++ % 24;
    const std::size_t length = std::min(wanted, static_cast<std::size_t>(end - at));
    std::string field(reinterpret_cast<const char*>(at), length);
    at += length;
    return field;
}

// An entry that the format gives back as it was: a text line that reads as a text and neither
// part cut by a CR; a description that already begins with ";" unless it is short.
bool comesBackWhole(const Entry& entry)
{
    return !entry.text.empty() && entry.text[0] != ';' && entry.text.find('\r') == std::string::npos &&
           entry.description.find('\r') == std::string::npos && entry.text.size() + entry.description.size() > 1;
}

void checkWriteThenRead(const uint8_t* at, const uint8_t* end, RosterVariant variant)
{
    std::vector<Entry> entries;
    while (at != end && entries.size() < kMostEntries) {
        Entry entry;
        entry.text = takeField(at, end);
        entry.description = takeField(at, end);
        entries.push_back(std::move(entry));
    }
    {
        RosterClass roster(variant);
        roster.SetRosterName(kRosterPath);
        for (std::size_t n = 0; n < entries.size(); ++n)
            roster.LoadIniTextArray(entries[n].text, entries[n].description, static_cast<int16_t>(n + 1));
        roster.WriteRoster();
        check(roster.ReturnErrorCode() == 0, "the file is written without an error");
    }
    const std::string bytes = fuzzsupport::bytesOf(kRosterPath);
    check(bytes == modelWrite(entries, variant), "the written bytes");
    checkRead(bytes, variant);

    bool allWhole = true;
    for (const Entry& entry : entries)
        allWhole = allWhole && comesBackWhole(entry);
    if (!allWhole)
        return;
    RosterClass roster(variant);
    roster.SetRosterName(kRosterPath);
    roster.ReadRoster();
    check(roster.GetNrLinesLoaded() == static_cast<int16_t>(entries.size()), "every entry comes back");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto n = static_cast<int16_t>(i + 1);
        const std::string& description = entries[i].description;
        const bool marked = description.size() >= 2 && description[0] == ';';
        check(roster.GetIniText(n) == entries[i].text, "an entry's text comes back");
        check(roster.GetIniDescription(n) == (marked ? "" : ";") + description, "an entry's description comes back");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::useFreshDrives();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const RosterVariant variant = (data[0] & 1) ? RosterVariant::Headed : RosterVariant::Plain;
    if (data[0] & 2) {
        checkWriteThenRead(data + 1, data + size, variant);
    } else {
        fuzzsupport::putBytes(kRosterPath, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        checkRead(fuzzsupport::bytesOf(kRosterPath), variant);
    }
    return 0;
}
