// RosterManager's command line: what each kind of argument list asks for, and the roster file it
// names becoming the one the editor writes.
#include "rostermanager/windows/CommandLine.h"
#include "rostermanager/core/Module1.h"
#include "rostermanager/windows/Form1.h"

#include "CaseNames.h"
#include "RosterManagerTestSupport.h"
#include "Scripted.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace rostermanagertest;
using rostermanager::CommandLine;
using rostermanager::CommandLineResult;

// Parses the arguments as the program would receive them, with the program's own path in front.
// The version given here, 9.8, is the one the version cases expect to be printed.
CommandLineResult parse(QStringList arguments)
{
    arguments.prepend(QStringLiteral("/usr/bin/RosterManager"));
    return CommandLine(QStringLiteral("9.8")).parse(arguments);
}

// An argument list that opens the editor, and the roster path expected from it, spelled exactly as
// given.
struct RunCase {
    const char* name;
    QStringList arguments;
    const char* rosterPath;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside RunCase. Without
// it a failure would print the struct as raw bytes.
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class CommandLineRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(CommandLineRuns, StartsTheEditorOnItsRosterFile)
{
    // A run that opens the editor has nothing to print and keeps exit code 0, so the caller can
    // tell both outcomes apart by runEditor.
    const CommandLineResult result = parse(GetParam().arguments);
    EXPECT_TRUE(result.runEditor);
    EXPECT_EQ(result.rosterPath, GetParam().rosterPath);
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(result.exitCode, 0);
}

// After "--" a leading dash no longer marks an option, so "-odd.ini" is a file. For "-style fusion
// a.ini" both the option and its value must be skipped; if "fusion" counted as a file, there would
// be two and the parse would fail.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineRuns,
    ::testing::Values(RunCase{"NoArgumentGivesTheDefault", {}, "c:\\my.ini"},
                      RunCase{"DrivePath", {"D:\\rosters\\night.ini"}, "D:\\rosters\\night.ini"},
                      RunCase{
                          "NativePathWithBlanks", {"/home/jo/wall rosters/a b.ini"}, "/home/jo/wall rosters/a b.ini"},
                      RunCase{"DashNameAfterDoubleDash", {"--", "-odd.ini"}, "-odd.ini"},
                      // The toolkit's own options are left to the application object.
                      RunCase{"ToolkitOptionIsLeftToTheToolkit", {"-style", "fusion", "a.ini"}, "a.ini"}),
    [](const auto& info) { return testsupport::caseName(info.index, info.param.name); });

// An argument list that ends the program before the editor opens, with the text to print and the
// code to return.
struct EndCase {
    const char* name;
    QStringList arguments;
    const char* message; // the whole text, or its start when it ends in "..."
    int exitCode;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class CommandLineEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(CommandLineEnds, PrintsAndEndsWithItsCode)
{
    const EndCase& c = GetParam();
    const CommandLineResult result = parse(c.arguments);
    EXPECT_FALSE(result.runEditor);
    const std::string expected = c.message;
    // A trailing "..." limits the comparison to what precedes it: the help cases compare the first
    // 45 characters, up to and including the line break. A shorter message simply fails, since
    // substr from 0 accepts any length.
    if (expected.size() > 3 && expected.compare(expected.size() - 3, 3, "...") == 0)
        EXPECT_EQ(result.message.substr(0, expected.size() - 3), expected.substr(0, expected.size() - 3));
    else
        EXPECT_EQ(result.message, expected);
    EXPECT_EQ(result.exitCode, c.exitCode);
}

// Help and version end with 0, wrong usage with 2. Help wins even when a file follows it. An empty
// name is an error, unlike no argument at all, which selects the default file.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineEnds,
    ::testing::Values(
        EndCase{"Help", {"--help"}, "Usage: RosterManager [options] [roster-file]\n...", 0},
        EndCase{"ShortHelpBeforeAFile", {"-h", "a.ini"}, "Usage: RosterManager [options] [roster-file]\n...", 0},
        EndCase{"Version", {"--version"}, "RosterManager 9.8\n", 0},
        EndCase{"ShortVersion", {"-v"}, "RosterManager 9.8\n", 0},
        EndCase{"UnknownOption",
                {"--bogus"},
                "RosterManager: Unknown option 'bogus'.\nTry 'RosterManager --help' for more information.\n",
                2},
        EndCase{"TwoFiles",
                {"a.ini", "b.ini"},
                "RosterManager: only one roster file can be given, not 2.\n"
                "Try 'RosterManager --help' for more information.\n",
                2},
        EndCase{"EmptyFileName",
                {""},
                "RosterManager: the roster file name is empty.\nTry 'RosterManager --help' for more information.\n",
                2}),
    [](const auto& info) { return testsupport::caseName(info.index, info.param.name); });

TEST(CommandLineHelp, NamesTheOptionsAndTheDefaultRosterFile)
{
    const std::string help = parse({"--help"}).message;
    for (const char* part : {"-h, --help", "-v, --version", "roster-file", "(default: c:\\my.ini)"})
        EXPECT_NE(help.find(part), std::string::npos) << part << " in:\n" << help;
    // The help must not offer an option beyond the two listed above.
    EXPECT_EQ(help.find("--help-all"), std::string::npos) << help;
}

TEST(CommandLineRosterFile, IsTheFileTheEditorWrites)
{
    testsupport::ScriptedMessageBoxes boxes;
    // A file left by an earlier run is removed, so the bytes read at the end can only come from
    // the click below.
    testsupport::removeOnDrive("night.ini");
    const CommandLineResult result = parse({"C:\\night.ini"});
    rostermanager::Module1 module;
    rostermanager::Form1 editor(module, result.rosterPath);
    editor.show();
    // Keys and clicks are sent only once the window is on screen; otherwise the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));

    QLineEdit* text = editor.findChild<QLineEdit*>(QStringLiteral("Text1"));
    // Key clicks add to what a box already holds, so the box is emptied first. Text3 is typed into
    // directly and relies on starting empty.
    text->clear();
    QTest::keyClicks(text, QStringLiteral("C:/logs/flat.txt"));
    QTest::keyClicks(editor.findChild<QLineEdit*>(QStringLiteral("Text3")), QStringLiteral("Flat"));
    QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    EXPECT_EQ(module.CurrentRosterPath, "C:\\night.ini");
    EXPECT_EQ(bytesOf("night.ini"), line(";Ini File =C:\\night.ini") + line(";Flat") + line("C:/logs/flat.txt"));
}

} // namespace
