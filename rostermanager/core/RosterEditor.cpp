#include "RosterEditor.h"

#include "Module1.h"

namespace rostermanager {

namespace {

#ifdef _WIN32
constexpr char kNativeSeparator = '\\';
#else
constexpr char kNativeSeparator = '/';
#endif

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

PickedFile RosterEditor::PickFile(const std::string& folder, const std::string& fileName)
{
    return {folder + kNativeSeparator + fileName, fileName};
}

} // namespace rostermanager
