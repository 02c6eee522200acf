#pragma once

#include <cstdint>
#include <string>

class RosterClass;

namespace rostermanager {

// What a file read as RosterManager's roster turned out to be.
enum class RosterKind {
    Nothing, // no line at all: a missing or empty file
    Headed,  // RosterManager's own: its header line, then pairs of a description and a text
    Plain,   // Boardfeed's: no header line, but pairs once the first line is counted back in
    Foreign, // neither: lines that are not such pairs, no header
};

struct RosterVerdict {
    RosterKind kind = RosterKind::Nothing;
    int16_t texts = 0;        // the text lines read, after the header
    int16_t descriptions = 0; // the description lines read, after the header
    bool header = false;      // the first line is a header line as RosterManager writes it
};

// Judges a roster object of variant Headed after its ReadRoster.
RosterVerdict verdictOf(const RosterClass& loaded);
// Reads the file at path, as a load would, and judges it.
RosterVerdict verdictOfFile(const std::string& path);

// What the editor says under its buttons about a file of that kind at path; empty for its own kind
// and for nothing.
std::string rosterNotice(const std::string& path, const RosterVerdict& verdict);

} // namespace rostermanager
