#pragma once

#include "platform/core/CommonDialog.h"

#include <cstdint>
#include <string>

namespace boardfeed {

class Module1;

// What the configuration window's boxes show of an entry: its path (also shown in the path
// label) and its description.
struct EntryShown {
    std::string Path;
    std::string Description;
};

// The behaviour behind the stream configuration window: stepping through the stream table,
// picking flat files, storing what the user typed, and writing or reloading the roster file.
// The boxes only ever store into the entry they show. A path that names another file of the
// suite (the packet file, the roster, the activity database, the settings file, the log) is never
// stored: a box says which file it is.
class StreamConfiguration {
public:
    explicit StreamConfiguration(Module1& module) : module_(module) {}

    // The window's first showing: the table from the roster file, entry 1 current.
    EntryShown Load();
    // A later showing: the entry the boxes still show becomes current again, whichever stream
    // the main window chose meanwhile.
    void MakeShownEntryCurrent();

    // What the boxes hold goes into the entry they show. Raises PlatformError (SuiteFile), storing
    // nothing, for a path that is another file of the suite.
    void StoreBoxes(const std::string& path, const std::string& description);
    // Entry n becomes current. Unless viewOnly, the file-open dialog starts from shownPath (what
    // the path box shows now) and the entry takes the chosen file, or that preset on cancel; a
    // file of the suite is said in a box and the entry keeps what it had.
    EntryShown ChangeStream(int16_t n, bool viewOnly, const std::string& shownPath);

    void LoadIniFile();
    void WriteIniFile(const std::string& path, const std::string& description);

private:
    // Raises PlatformError (SuiteFile) when the path is another file of the suite.
    void CheckNotASuiteFile(int16_t n, const std::string& path) const;

    Module1& module_;
    platform::CommonDialog CommonDialog1;
    int16_t shownEntry_ = 1;
};

} // namespace boardfeed
