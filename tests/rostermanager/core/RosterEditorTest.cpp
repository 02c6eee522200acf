// The roster editor's lines: how the line number, Add, Write and Load move them between the
// module state and the roster file.
#include "rostermanager/core/RosterEditor.h"
#include "rostermanager/core/Module1.h"
#include "rostermanager/core/RosterKind.h"

#include "platform/core/PlatformError.h"

#include "CaseNames.h"
#include "RosterManagerTestSupport.h"
#include "Scripted.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using namespace rostermanagertest;
using rostermanager::EditorBoxes;
using rostermanager::Module1;
using rostermanager::RosterEditor;

// Tests RosterEditor against real files, with a Module1 that holds the current path, the line
// count and the two arrays. A test passes in what the boxes show as a line number, text and
// description, and gets back an EditorBoxes with what they should show next; the effects are then
// read from the module or the file. Load runs before every fixture test and sets the default path,
// so a test picks its own file afterwards. ShowLine comes before AddLine for a new line, because
// moving the line number is what resizes the arrays.
class RosterEditorTest : public ::testing::Test {
protected:
    // The boxes shown at the start are kept, since some tests pass them back unchanged, as a user
    // would who presses a button without typing.
    void SetUp() override { started = editor.Load(); }

    // Makes path the current roster file, removing what an earlier test left there.
    void useRosterFile(const std::string& name)
    {
        module.CurrentRosterPath = "C:\\" + name;
        // The result is ignored because a file that is not there is the state wanted.
        std::remove(onDrive(name).c_str());
    }

    // Moves the line number through 1 to last and stores "t<n>" and "d<n>" at each line.
    void fillLines(int last)
    {
        for (int16_t n = 1; n <= last; ++n) {
            // Moving to line n first raises the line count and fits the arrays to n, so the store
            // that follows has a place to go.
            editor.ShowLine(n);
            editor.AddLine(n, "t" + std::to_string(n), "d" + std::to_string(n));
        }
    }

    // The module is declared before the editor because members are built in that order and the
    // editor is given a reference to it.
    Module1 module;
    RosterEditor editor{module};
    EditorBoxes started;
};

TEST_F(RosterEditorTest, StartsWithThirtyEmptyLinesOnTheDefaultFile)
{
    EXPECT_EQ(module.CurrentRosterPath, "c:\\my.ini");
    // The line count and the array size are separate: one line is in use while the arrays have
    // room for 30.
    EXPECT_EQ(module.RosterLines, 1);
    EXPECT_EQ(module.RosterTexts.upperBound(), 30);
    EXPECT_EQ(module.RosterDescriptions.upperBound(), 30);
    EXPECT_EQ(started.LineNumber, "");
    EXPECT_EQ(started.Text, " ");
    EXPECT_EQ(started.Description, "");
}

// The text box starts with one blank, not empty, so Add stores that blank. Write treats such an
// entry as nothing to write, and the file gets its header line alone.
TEST_F(RosterEditorTest, AddRightAfterStartStoresOneBlankThatWriteLeavesOut)
{
    std::remove(onDrive("my.ini").c_str());
    editor.AddLine(1, started.Text, started.Description);
    EXPECT_EQ(module.RosterTexts.at(1), " ");
    EXPECT_EQ(module.RosterDescriptions.at(1), "");

    editor.WriteLines(1, started.Text, started.Description);
    EXPECT_EQ(bytesOf("my.ini"), line(";Ini File =c:\\my.ini"));
}

TEST_F(RosterEditorTest, ADescriptionWithoutSemicolonComesBackWithOne)
{
    useRosterFile("semicolon.ini");
    editor.WriteLines(1, "C:/logs/flat.txt", "flat.txt");
    editor.AddLine(1, "", "");

    const EditorBoxes shown = editor.LoadLines(1);
    EXPECT_EQ(shown.Text, "C:/logs/flat.txt");
    EXPECT_EQ(shown.Description, ";flat.txt");
}

TEST_F(RosterEditorTest, MovingFromOneToTwoRightAfterStartShrinksTheArraysToTwo)
{
    const EditorBoxes shown = editor.ShowLine(2);
    EXPECT_EQ(shown.LineNumber, "2");
    EXPECT_EQ(module.RosterLines, 2);
    EXPECT_EQ(module.RosterTexts.upperBound(), 2);
    EXPECT_EQ(module.RosterDescriptions.upperBound(), 2);
}

TEST_F(RosterEditorTest, MovingDownNeverLowersTheLinesThatWriteWrites)
{
    useRosterFile("down.ini");
    fillLines(5);
    editor.ShowLine(2);
    EXPECT_EQ(module.RosterLines, 5);

    editor.WriteLines(2, "t2", "d2");
    EXPECT_EQ(bytesOf("down.ini"), headedFileOf("C:\\down.ini", 5));
}

TEST_F(RosterEditorTest, WriteStoresWhatTheBoxesShowBeforeWriting)
{
    useRosterFile("boxes.ini");
    editor.ShowLine(2);
    editor.WriteLines(2, "typed.txt", "Typed");
    EXPECT_EQ(module.RosterTexts.at(2), "typed.txt");
    EXPECT_EQ(module.RosterDescriptions.at(2), "Typed");
    EXPECT_EQ(bytesOf("boxes.ini"), line(";Ini File =C:\\boxes.ini") + line(";Typed") + line("typed.txt"));
}

TEST_F(RosterEditorTest, LoadingAMissingFileKeepsTheLinesUpToTheLineNumberOnly)
{
    useRosterFile("missing.ini");
    fillLines(10);
    editor.ShowLine(4);

    const EditorBoxes shown = editor.LoadLines(4);
    EXPECT_EQ(module.RosterLines, 4);
    EXPECT_EQ(module.RosterTexts.upperBound(), 4);
    EXPECT_EQ(module.RosterTexts.at(1), "t1");
    EXPECT_EQ(shown.Text, "t4");
    EXPECT_EQ(shown.Description, "d4");
}

TEST_F(RosterEditorTest, LoadingThreeEntriesOverTenLinesKeepsTheRestUntilTheLineNumberGrows)
{
    useRosterFile("three.ini");
    putBytes("three.ini", headedFileOf("C:\\three.ini", 3));
    for (int16_t n = 1; n <= 10; ++n) {
        editor.ShowLine(n);
        editor.AddLine(n, "old" + std::to_string(n), "Old" + std::to_string(n));
    }
    // The line number must go back to 3 before the load. At a higher number the load would resize
    // the arrays, as the test with line five shows.
    editor.ShowLine(3);

    EditorBoxes shown = editor.LoadLines(3);
    EXPECT_EQ(module.RosterLines, 3);
    EXPECT_EQ(shown.Text, "t3");
    EXPECT_EQ(shown.Description, ";d3");
    EXPECT_EQ(module.RosterTexts.upperBound(), 10);
    EXPECT_EQ(module.RosterTexts.at(7), "old7");

    shown = editor.ShowLine(4);
    EXPECT_EQ(module.RosterLines, 4);
    EXPECT_EQ(module.RosterTexts.upperBound(), 4);
    EXPECT_EQ(module.RosterDescriptions.upperBound(), 4);
    EXPECT_EQ(shown.Text, "old4");

    editor.WriteLines(4, shown.Text, shown.Description);
    EXPECT_EQ(bytesOf("three.ini"), headedFileOf("C:\\three.ini", 3) + line(";Old4") + line("old4"));
}

TEST_F(RosterEditorTest, LoadingThreeEntriesAtLineFiveKeepsFiveLines)
{
    useRosterFile("three.ini");
    putBytes("three.ini", headedFileOf("C:\\three.ini", 3));
    fillLines(10);
    editor.ShowLine(5);

    const EditorBoxes shown = editor.LoadLines(5);
    EXPECT_EQ(module.RosterLines, 5);
    EXPECT_EQ(module.RosterTexts.upperBound(), 5);
    EXPECT_EQ(module.RosterDescriptions.upperBound(), 5);
    EXPECT_EQ(module.RosterTexts.at(2), "t2");
    EXPECT_EQ(shown.LineNumber, "5");
    EXPECT_EQ(shown.Text, "t5");
}

TEST_F(RosterEditorTest, AFileOfFortyEntriesGrowsTheArraysAndIsWrittenBackUnchanged)
{
    useRosterFile("forty.ini");
    const std::string original = headedFileOf("C:\\forty.ini", 40);
    putBytes("forty.ini", original);

    const EditorBoxes shown = editor.LoadLines(1);
    // The file has more entries than the 30 places and the line number is 1, so here the entries
    // set the size.
    EXPECT_EQ(module.RosterLines, 40);
    EXPECT_EQ(module.RosterTexts.upperBound(), 40);
    EXPECT_EQ(module.RosterDescriptions.at(40), ";d40");

    editor.WriteLines(1, shown.Text, shown.Description);
    EXPECT_EQ(bytesOf("forty.ini"), original);
}

// A leading semicolon marks a description. "t2" and "t3" follow a text directly, so each starts an
// entry of its own with an empty description, and ";d1" stays with entry 1.
TEST_F(RosterEditorTest, LinesWithoutADescriptionLineLoadWithAnEmptyOne)
{
    useRosterFile("short.ini");
    putBytes("short.ini", line(";Ini File =C:\\short.ini") + line(";d1") + line("t1") + line("t2") + line("t3"));

    editor.LoadLines(1);
    EXPECT_EQ(module.RosterLines, 3);
    EXPECT_EQ(module.RosterDescriptions.at(1), ";d1");
    EXPECT_EQ(module.RosterTexts.at(3), "t3");
    EXPECT_EQ(module.RosterDescriptions.at(2), "");
    EXPECT_EQ(module.RosterDescriptions.at(3), "");
}

// What a loaded file is, and what the editor says under its buttons about it: Boardfeed's roster
// has no header line, so its first line is taken as the header; a file that is no roster at all
// is named as such. A file with its header, an empty file or none at all gives no notice.
TEST_F(RosterEditorTest, TheLoadNoticeNamesFilesThatAreNoRosterOfItsKind)
{
    using rostermanager::RosterKind;
    // A missing file and an empty one are separate cases with the same verdict. "plain.ini" and
    // "textfirst.ini" lack a header but alternate descriptions and texts, which makes them Plain;
    // "php.ini" and "unpaired.ini" break that pattern and are Foreign.
    const struct {
        const char* name;
        std::optional<std::string> bytes; // nothing: no such file
        RosterKind kind;
        const char* notice; // what the notice says after the path; empty: no notice
    } cases[] = {
        {"plain.ini", line(";One") + line("a.txt") + line(";Two") + line("b.txt"), RosterKind::Plain,
         " has no header line"},
        {"textfirst.ini", line("a.txt") + line(";One"), RosterKind::Plain, " has no header line"},
        {"headed.ini", headedFileOf("C:\\headed.ini", 2), RosterKind::Headed, ""},
        {"emptyfile.ini", std::string(), RosterKind::Nothing, ""},
        {"nofile.ini", std::nullopt, RosterKind::Nothing, ""},
        {"php.ini", line("[PHP]") + line("; About php.ini") + line("engine = On") + line("precision = 14"),
         RosterKind::Foreign, " is not a roster of RosterManager: it has no header line"},
        {"unpaired.ini", headedFileOf("C:\\unpaired.ini", 1) + line("t2"), RosterKind::Foreign,
         " is not a roster of RosterManager: its lines are not pairs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useRosterFile(c.name);
        if (c.bytes)
            putBytes(c.name, *c.bytes);
        editor.LoadLines(1);
        EXPECT_EQ(module.LoadedVerdict.kind, c.kind);
        // The verdict kept by the load must agree with one taken from the file directly.
        EXPECT_EQ(rostermanager::verdictOfFile(module.CurrentRosterPath).kind, c.kind);
        const std::string notice = editor.LoadNotice();
        if (*c.notice) {
            // A search limited to position 0 compares the beginning alone, so the notice may go on
            // after the expected words.
            EXPECT_EQ(notice.rfind("C:\\" + std::string(c.name) + c.notice, 0), 0u) << notice;
        } else {
            EXPECT_EQ(notice, "");
        }
    }
}

// Write over a file that is no roster of RosterManager asks first; No leaves it byte for byte.
TEST_F(RosterEditorTest, WriteAsksBeforeItWritesOverAFileThatIsNoRoster)
{
    testsupport::ScriptedMessageBoxes boxes;
    const std::string foreign = line("[PHP]") + line("engine = On") + line("precision = 14");
    // No comes first, and the foreign file is put back for each pass. The lines are stored even
    // when the write is refused, so they count as unwritten until the pass with Yes writes them.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        useRosterFile("php.ini");
        putBytes("php.ini", foreign);
        boxes.yesNoAnswers = {yes};
        EXPECT_EQ(editor.WriteLines(1, "C:/a.txt", ";A"), yes);
        EXPECT_EQ(bytesOf("php.ini") == foreign, !yes);
        EXPECT_EQ(editor.HasUnwrittenLines(), !yes);
        EXPECT_NE(boxes.yesNoQuestions.back().text.find("C:\\php.ini is not a roster of RosterManager"),
                  std::string::npos);
    }
    // The pass with Yes left a roster with a header in "php.ini", so the next write finds the
    // editor's own kind of file and the number of questions stays at 2.
    EXPECT_EQ(boxes.yesNoQuestions.size(), 2u);
    // RosterManager's own roster, or none yet, is written without a question.
    editor.WriteLines(1, "C:/b.txt", ";B");
    useRosterFile("new.ini");
    editor.WriteLines(1, "C:/b.txt", ";B");
    EXPECT_EQ(boxes.yesNoQuestions.size(), 2u);
}

// The end of the program with lines stored and not written: Save writes as Write does, Discard
// ends without writing, Cancel keeps the program. Without such lines nothing is asked.
TEST_F(RosterEditorTest, TheEndAsksOnlyWhileStoredLinesAreUnwritten)
{
    using platform::SaveAnswer;
    testsupport::ScriptedMessageBoxes boxes;
    const struct {
        const char* what;
        std::optional<SaveAnswer> answer; // nothing: no line stored, no question
        bool ends;
        bool written;
    } cases[] = {
        {"nothing stored", std::nullopt, true, false},
        {"save", SaveAnswer::Save, true, true},
        {"discard", SaveAnswer::Discard, true, false},
        {"cancel", SaveAnswer::Cancel, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own module and editor, so unwritten lines from one case cannot cause
        // a question in the next.
        Module1 state;
        RosterEditor ending(state);
        ending.Load();
        // The path is set after Load, which would otherwise put the default file back.
        state.CurrentRosterPath = "C:\\ending.ini";
        std::remove(onDrive("ending.ini").c_str());
        boxes.saveQuestions.clear();
        if (c.answer) {
            ending.AddLine(1, "C:/stored.txt", ";Stored");
            boxes.saveAnswers = {*c.answer};
        }
        // The boxes differ from the stored line in every case, including the one where nothing is
        // stored and nothing is asked. Text typed but not added does not count as unwritten.
        EXPECT_EQ(ending.MayEnd(1, "C:/shown.txt", ";Shown"), c.ends);
        EXPECT_EQ(boxes.saveQuestions.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(boxes.saveQuestions[0].text, "Save the changes to C:\\ending.ini?");
        }
        EXPECT_EQ(existsOnDrive("ending.ini"), c.written);
        if (c.written) {
            EXPECT_EQ(bytesOf("ending.ini"), line(";Ini File =C:\\ending.ini") + line(";Shown") + line("C:/shown.txt"));
        }
    }
    // Storing what is stored already, and a load, leave nothing unwritten.
    editor.AddLine(1, "", "");
    EXPECT_FALSE(editor.HasUnwrittenLines());
    editor.AddLine(1, "C:/x.txt", "");
    useRosterFile("nofile.ini");
    editor.LoadLines(1);
    // The load clears the mark even though the file does not exist and the stored line stays in
    // memory.
    EXPECT_FALSE(editor.HasUnwrittenLines());
}

TEST(PickFile, JoinsFolderAndNameWithOneNativeSeparatorEvenAtTheRoot)
{
#ifdef _WIN32
    const std::string separator = "\\";
    const std::string root = "C:\\";
#else
    const std::string separator = "/";
    const std::string root = "C:/";
#endif
    const auto inRoot = RosterEditor::PickFile(root, "flat.txt");
    EXPECT_EQ(inRoot.Text, root + separator + "flat.txt");
    EXPECT_EQ(inRoot.Description, "flat.txt");

    const std::string folder = "C:" + separator + "logs";
    EXPECT_EQ(RosterEditor::PickFile(folder, "a.txt").Text, folder + separator + "a.txt");
}

TEST(CreateSpareRoster, WritesSevenLinesEachEndingInTwoCarriageReturnsAndALineFeed)
{
    // No editor and no Load are needed, because the path is passed in directly.
    Module1 module;
    module.CreateSpareRoster("C:\\spare.ini");
    EXPECT_EQ(bytesOf("spare.ini"), ";Ini File =C:\\spare.ini\r\r\n"
                                    ";spare\r\r\nspare\r\r\n"
                                    ";spare\r\r\nspare\r\r\n"
                                    ";spare\r\r\nspare\r\r\n");
}

TEST(CreateSpareRoster, ReplacesAnExistingRosterFile)
{
    // The old file has five entries and the new one three, so leftovers from a file that was not
    // fully replaced would show at the end.
    putBytes("replaced.ini", headedFileOf("C:\\replaced.ini", 5));
    Module1 module;
    module.CreateSpareRoster("C:/replaced.ini");
    EXPECT_EQ(bytesOf("replaced.ini"), line(";Ini File =C:/replaced.ini") + line(";spare") + line("spare") +
                                           line(";spare") + line("spare") + line(";spare") + line("spare"));
}

// One spelling of the path to the packet file, with the link that has to exist for it to lead
// there.
struct PacketFileName {
    std::string path;
    const char* linkOnDrive; // a link of that name to it, made for the case; or null
};

class RosterOverThePacketFile : public ::testing::TestWithParam<PacketFileName> {};

// The wall board's packet file is no roster: neither a write nor a new roster takes its place,
// whichever way its path is written, and the failure names both files.
TEST_P(RosterOverThePacketFile, IsRefusedNamingBothAndLeavesThePacketFileByteForByte)
{
    const std::string path = GetParam().path;
    const std::string board = "\"a packet\"\r\n";
    putBytes("Wall.pak", board);
#ifndef _WIN32
    if (GetParam().linkOnDrive) {
        // A link left by an earlier run would make symlink fail, so it is removed first. The
        // target is a bare name, which is resolved in the link's own folder.
        std::remove(onDrive(GetParam().linkOnDrive).c_str());
        ASSERT_EQ(::symlink("Wall.pak", onDrive(GetParam().linkOnDrive).c_str()), 0);
    }
#endif
    Module1 module;
    RosterEditor editor{module, path};
    // Load makes the path given to the constructor current, which is how WriteLines comes to aim
    // at the packet file.
    editor.Load();
    // The message repeats the roster path as it was given, while the packet file appears under one
    // fixed spelling.
    const std::string said = "Error 115: The roster file " + path + " is the packet file of the wall board C:/Wall.pak";
    for (const auto& write : std::vector<std::function<void()>>{[&] { editor.WriteLines(1, "t1", "d1"); },
                                                                [&] { module.CreateSpareRoster(path); }}) {
        try {
            write();
            ADD_FAILURE() << "a roster was written over the packet file";
        } catch (const platform::PlatformError& failure) {
            EXPECT_EQ(platform::errorMessage(failure), said);
        }
        // The bytes are compared after each of the two attempts, so the first cannot hide damage
        // done by the second.
        EXPECT_EQ(bytesOf("Wall.pak"), board);
    }
}

std::vector<PacketFileName> packetFileNames()
{
    // The spellings vary the drive letter's case, the slashes and a step through a parent folder.
    // No folder "elsewhere" is made here, so that path must be recognised without it.
    std::vector<PacketFileName> names{
        {"C:/Wall.pak", nullptr}, {"c:\\Wall.pak", nullptr}, {"C:/elsewhere/../Wall.pak", nullptr}};
#ifndef _WIN32
    names.push_back({"C:/board.ini", "board.ini"});
#endif
    return names;
}

INSTANTIATE_TEST_SUITE_P(Names, RosterOverThePacketFile, ::testing::ValuesIn(packetFileNames()),
                         [](const auto& info) { return testsupport::caseName(info.index, info.param.path); });

} // namespace

TEST(RosterEditorStart, TheLoadMakesTheRosterFileGivenAtStartCurrent)
{
    Module1 module;
    RosterEditor editor{module, "D:\\rosters\\night.ini"};
    // The path is changed between construction and Load, so the final value shows that Load
    // applies the start path, over whatever is current by then.
    module.CurrentRosterPath = "C:\\other.ini";
    editor.Load();
    EXPECT_EQ(module.CurrentRosterPath, "D:\\rosters\\night.ini");
}
