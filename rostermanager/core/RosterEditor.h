#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace rostermanager {

class Module1;

// The roster file that is current when the editor loads, unless the command line names another.
inline const std::string kDefaultRosterPath = "c:\\my.ini";

// What the roster editor's boxes show: the line number (Text2), the text of the line (Text1)
// and its description (Text3).
struct EditorBoxes {
    std::string LineNumber;
    std::string Text;
    std::string Description;
};

// What a click in the file list puts into the text box (Text1) and the description box (Text3).
struct PickedFile {
    std::string Text;
    std::string Description;
};

// The roster editor without its window: what each of its controls does to the module state.
// The window passes in what its boxes and its scroll bar hold and shows what comes back.
class RosterEditor {
public:
    explicit RosterEditor(Module1& module, std::string startRosterPath = kDefaultRosterPath)
        : module_(module), startRosterPath_(std::move(startRosterPath))
    {
    }

    // The window's load: the start roster file and 30 empty lines, line 1 current.
    EditorBoxes Load();
    // The line number moved to lineNumber (also after a load): shows that line, and first makes
    // it the last line in use when it lies above RosterLines, resizing the arrays to it.
    EditorBoxes ShowLine(int16_t lineNumber);
    // Stores the two boxes as line lineNumber.
    void AddLine(int16_t lineNumber, const std::string& text, const std::string& description);
    // Stores the two boxes, then writes lines 1 to RosterLines to the current roster file. A file
    // there that is not a roster of RosterManager is written over only when the user says so.
    // True when the lines were written.
    bool WriteLines(int16_t lineNumber, const std::string& text, const std::string& description);
    // Loads the current roster file, then shows line lineNumber again.
    EditorBoxes LoadLines(int16_t lineNumber);
    // What the window says about the file loaded last: empty, or that it has no header line (a
    // roster of Boardfeed, such as C:/Wall.ini), so that its first line was taken as the header
    // and every line shows the description of the entry after it, or that it is no roster at all.
    std::string LoadNotice() const;
    // Whether a line was stored by Add (or by Write, before a refused write) that no write has
    // written since, nor a load replaced.
    bool HasUnwrittenLines() const { return unwritten_; }
    // The end of the program by Exit or the window's frame, with the boxes as they are: asks
    // "Save the changes to <file>?" while lines are unwritten. Save writes as Write does. True
    // when the program may end.
    bool MayEnd(int16_t lineNumber, const std::string& text, const std::string& description);

    // A file picked in the file list: its full path as the line's text, always joined with one
    // native separator (so a file in a drive's root gives two in a row), and its bare name as
    // the description.
    static PickedFile PickFile(const std::string& folder, const std::string& fileName);

private:
    Module1& module_;
    std::string startRosterPath_;
    bool unwritten_ = false;
};

} // namespace rostermanager
