/*
 * Carries out the editor window's actions on the shared Module1 state, taking the box contents as
 * arguments and returning what to show. Added lines go into the module's arrays and set unwritten_
 * when they differ from what was there. A successful write or a load clears that flag, and the end
 * of the program depends on it.
 */
#include "RosterEditor.h"

#include "Module1.h"
#include "RosterKind.h"

#include "platform/core/MessageBoxes.h"

namespace rostermanager {

namespace {

#ifdef _WIN32
constexpr char kNativeSeparator = '\\';
#else
constexpr char kNativeSeparator = '/';
#endif

// The title of the editor's questions: the window's caption.
const std::string kEditorTitle = "Roster Manager";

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
    std::string& storedText = module_.RosterTexts.at(lineNumber);
    std::string& storedDescription = module_.RosterDescriptions.at(lineNumber);
    // The comparison has to come before the assignments, since both names refer to the stored
    // elements. Adding an unchanged line leaves the flag as it was.
    if (storedText != text || storedDescription != description)
        unwritten_ = true;
    storedText = text;
    storedDescription = description;
}

bool RosterEditor::WriteLines(int16_t lineNumber, const std::string& text, const std::string& description)
{
    AddLine(lineNumber, text, description);
    const std::string& path = module_.CurrentRosterPath;
    Module1::CheckNotThePacketFile(path); // refused before anyone is asked to write over it, and so never written
    // The file's present contents are judged before the save replaces them. A user who says no
    // still keeps the boxes stored as a line in memory.
    const RosterVerdict target = verdictOfFile(path);
    if ((target.kind == RosterKind::Plain || target.kind == RosterKind::Foreign) &&
        !platform::messageBoxes().askYesNo(rosterNotice(path, target) + "\n\nWrite over " + path + " all the same?",
                                           kEditorTitle))
        return false;
    // A failed save leaves the flag alone but still returns true, so MayEnd reads the flag to tell
    // whether the lines reached the file.
    if (module_.SaveRosterArrays())
        unwritten_ = false;
    return true;
}

EditorBoxes RosterEditor::LoadLines(int16_t lineNumber)
{
    module_.LoadRosterArrays();
    // Cleared only after the load returns, so that a load that throws keeps earlier changes marked
    // as unwritten.
    unwritten_ = false;
    return ShowLine(lineNumber);
}

std::string RosterEditor::LoadNotice() const { return rosterNotice(module_.CurrentRosterPath, module_.LoadedVerdict); }

bool RosterEditor::MayEnd(int16_t lineNumber, const std::string& text, const std::string& description)
{
    // Text typed into the boxes but not added raises no question by itself, though Save stores it
    // before writing.
    if (!unwritten_)
        return true;
    switch (platform::messageBoxes().askSaveDiscardCancel("Save the changes to " + module_.CurrentRosterPath + "?",
                                                          kEditorTitle)) {
    case platform::SaveAnswer::Save:
        if (!WriteLines(lineNumber, text, description))
            return false;
        if (unwritten_)
            platform::messageBoxes().showOk("The lines could not be written to " + module_.CurrentRosterPath +
                                            ": the program goes on, so that they are not lost.");
        return !unwritten_;
    case platform::SaveAnswer::Discard:
        return true;
    case platform::SaveAnswer::Cancel:
        break;
    }
    return false;
}

PickedFile RosterEditor::PickFile(const std::string& folder, const std::string& fileName)
{
    return {folder + kNativeSeparator + fileName, fileName};
}

} // namespace rostermanager
