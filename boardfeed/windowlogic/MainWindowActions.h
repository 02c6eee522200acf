#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace boardfeed {

class Module1;

// What the main window shows of the current stream: its number and its flat-file path (the
// window's caption and the path label).
struct StreamShown {
    std::string Number;
    std::string Path;
};

// What the main window's load leaves to show: stream 1, and the failure of the roster file's
// load, if any, for the window to tell once it has finished its own part of the load.
struct LoadShown {
    StreamShown Stream;
    std::string Failure;
};

// The program that opens a flat file for reading, and its arguments before the path.
struct EditorCommand {
    std::string Program;
    std::vector<std::string> Arguments;
};

// The behaviour behind the main window apart from the run: its load, the stream selection
// and "Display Log".
class MainWindowActions {
public:
    explicit MainWindowActions(Module1& module) : module_(module) {}

    // The start-up of the program: the stream table, stream 1 current, the run flags down. A
    // roster file that cannot be loaded leaves an empty table, and the rest of the start-up runs.
    LoadShown Load();
    // Makes stream n (1 to 20) the current stream; the next refresh writes its flat file.
    StreamShown SelectStream(int16_t n);
    // Opens the current stream's flat file in the system text editor, the path handed over as
    // one argument and never through a shell. Raises PlatformError when it cannot be started; an
    // editor that ends with a failure later is told in a box. Both name the command and the flat
    // file's full path. A stream without a flat file says so in a box and starts nothing.
    void DisplayLog() const;

private:
    Module1& module_;
};

// The system text editor: notepad on Windows, elsewhere the command of the setting Editor in
// Boardfeed.conf, by default xdg-open.
EditorCommand textEditorCommand();

} // namespace boardfeed
