/*
 * Turns what the window reports into changes of the shared Module1 state and hands back the texts
 * to show. Load resets that state and comes first; after it, single lines are read and stored in
 * the arrays, and whole rosters pass through Module1's save and load. The current line is not
 * remembered here, so the caller gives its number with each call.
 */
#include "RosterEditor.h"

#include "Module1.h"

namespace rostermanager {

namespace {

#ifdef _WIN32
constexpr char kNativeSeparator = '\\';
#else
constexpr char kNativeSeparator = '/';
#endif

// How every header line that RosterManager writes begins.
const std::string kHeaderStart = ";Ini File =";

} // namespace

EditorBoxes RosterEditor::Load()
{
    module_.CurrentRosterPath = startRosterPath_;
    module_.RosterLines = 1;
    module_.RosterTexts.recreate(Module1::kInitialTopLine);
    module_.RosterDescriptions.recreate(Module1::kInitialTopLine);
    // The scroll bar starts at line 1 without its change handling: the boxes keep their
    // initial texts.
    return {"", " ", ""};
}

EditorBoxes RosterEditor::ShowLine(int16_t lineNumber)
{
    EditorBoxes boxes;
    boxes.LineNumber = std::to_string(lineNumber);
    if (lineNumber > module_.RosterLines) {
        module_.RosterLines = lineNumber;
        module_.RosterTexts.resizePreserve(lineNumber);
        module_.RosterDescriptions.resizePreserve(lineNumber);
    }
    boxes.Text = module_.RosterTexts.at(lineNumber);
    boxes.Description = module_.RosterDescriptions.at(lineNumber);
    return boxes;
}

void RosterEditor::AddLine(int16_t lineNumber, const std::string& text, const std::string& description)
{
    module_.RosterTexts.at(lineNumber) = text;
    module_.RosterDescriptions.at(lineNumber) = description;
}

void RosterEditor::WriteLines(int16_t lineNumber, const std::string& text, const std::string& description)
{
    AddLine(lineNumber, text, description);
    module_.SaveRosterArrays();
}

EditorBoxes RosterEditor::LoadLines(int16_t lineNumber)
{
    module_.LoadRosterArrays();
    return ShowLine(lineNumber);
}

std::string RosterEditor::LoadNotice() const
{
    const std::string& header = module_.LoadedHeader;
    // compare shortens its range to the text it has, so a header shorter than kHeaderStart counts
    // as different and does not throw.
    if (header.empty() || header.compare(0, kHeaderStart.size(), kHeaderStart) == 0)
        return {};
    return module_.CurrentRosterPath + " has no header line (\"" + kHeaderStart +
           "...\"): it is a roster of Boardfeed, such as C:/Wall.ini. Its first line was taken as the "
           "header, so each line shows the description of the next entry; Write would add a header line that "
           "Boardfeed reads as a description.";
}

PickedFile RosterEditor::PickFile(const std::string& folder, const std::string& fileName)
{
    return {folder + kNativeSeparator + fileName, fileName};
}

} // namespace rostermanager
