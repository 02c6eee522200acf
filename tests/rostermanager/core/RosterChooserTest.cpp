// The roster file chooser: which file becomes current, and the spare rosters it creates.
#include "rostermanager/core/RosterChooser.h"
#include "rostermanager/core/Module1.h"
#include "rostermanager/core/RosterEditor.h"

#include "RosterManagerTestSupport.h"
#include "Scripted.h"

#include <gtest/gtest.h>

namespace {

using namespace rostermanagertest;
using rostermanager::Module1;
using rostermanager::RosterChooser;
using rostermanager::RosterEditor;

// The seven lines expected from Create: a header that repeats the path exactly as it was passed,
// slashes included, then three pairs of description and text.
std::string spareRosterOf(const std::string& path)
{
    return line(";Ini File =" + path) + line(";spare") + line("spare") + line(";spare") + line("spare") +
           line(";spare") + line("spare");
}

class RosterChooserTest : public ::testing::Test {
protected:
    void SetUp() override { editor.Load(); }

    testsupport::ScriptedFileDialog dialog;
    Module1 module;
    // The editor and the chooser work on the same module, so the path that Select stores is the
    // one the editor then reads and writes. The module is declared first because both are
    // constructed from it.
    RosterEditor editor{module};
    RosterChooser chooser{module};
};

TEST_F(RosterChooserTest, LoadAsksForAnIniFileInTheRootOfDriveC)
{
    dialog.choices.push_back("C:/chosen.ini");
    EXPECT_EQ(chooser.Load(), "C:/chosen.ini");
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].fileName, "C:\\*.ini");
    EXPECT_EQ(dialog.requests[0].filter, "*.ini");
    EXPECT_EQ(dialog.requests[0].title, "");
    // Load hands back the chosen name without making it current; the default path stays until
    // Select runs.
    EXPECT_EQ(module.CurrentRosterPath, "c:\\my.ini");
}

TEST_F(RosterChooserTest, ACancelledDialogLeavesThePatternWhichSelectThenMakesCurrent)
{
    // No choice is queued, so the dialog ends without a file and the pattern it was opened with
    // comes back.
    EXPECT_EQ(chooser.Load(), "C:\\*.ini");
    chooser.Select();
    EXPECT_EQ(module.CurrentRosterPath, "C:\\*.ini");

    // Such a name is no file: Write writes nothing and Load finds no entries.
    editor.WriteLines(1, "kept.txt", "Kept");
    editor.LoadLines(1);
    EXPECT_EQ(module.RosterLines, 1);
    EXPECT_EQ(module.RosterTexts.at(1), "kept.txt");
}

TEST_F(RosterChooserTest, CreateUsesTheTypedNameWhileSelectTakesTheDialogsName)
{
    dialog.choices.push_back("C:/dialog.ini");
    chooser.Load();

    // Create follows its argument and leaves both the current path and the name remembered from
    // the dialog alone, so the later Select still takes dialog.ini.
    chooser.Create("C:/typed.ini");
    EXPECT_EQ(bytesOf("typed.ini"), spareRosterOf("C:/typed.ini"));
    EXPECT_EQ(module.CurrentRosterPath, "c:\\my.ini");
    EXPECT_FALSE(existsOnDrive("dialog.ini"));

    chooser.Select();
    EXPECT_EQ(module.CurrentRosterPath, "C:/dialog.ini");
}

TEST_F(RosterChooserTest, ANewFileCreatedAndSelectedLoadsThreeSpareLinesInTheEditor)
{
    dialog.choices.push_back("C:/new.ini");
    chooser.Create(chooser.Load());
    chooser.Select();

    editor.LoadLines(1);
    EXPECT_EQ(module.RosterLines, 3);
    for (int16_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(module.RosterTexts.at(n), "spare");
        EXPECT_EQ(module.RosterDescriptions.at(n), ";spare");
    }

    editor.LoadLines(5);
    EXPECT_EQ(module.RosterLines, 5);
}

} // namespace
