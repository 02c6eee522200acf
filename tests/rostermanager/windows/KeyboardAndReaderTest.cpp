// Both windows by keyboard and by screen reader: the order of Tab, the line number moved by keys,
// Enter and Escape, the names a reader announces, and the fit on small screens.
#include "EditorWindowTest.h"
#include "RosterManagerTestSupport.h"
#include "WindowWalk.h"

#include <QCloseEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace rostermanagertest;
using Rows = std::vector<std::string>;
using KeyboardAndReaderTest = EditorWindowTest;

// The lists in the order they lead to a file, then the boxes, the buttons and the line number.
TEST_F(KeyboardAndReaderTest, TabGoesThroughTheListsTheBoxesTheButtonsAndTheLineNumber)
{
    EXPECT_EQ(testsupport::tabOrder(form), (Rows{"Drive1", "Dir1", "File1", "Text1", "Text3", "Command1", "Command5",
                                                 "Command3", "Command4", "Command2", "VScroll1"}));
    // The chooser is found only once Command5 has created it, so the click comes before the
    // lookup, and the ASSERT ends the test before a null window could be dereferenced.
    click("Command5");
    QWidget* chooser = chooserWindow();
    ASSERT_NE(chooser, nullptr);
    // Text1 and the Command names occur in both windows, so the order is read from the chooser
    // itself and not from the editor.
    EXPECT_EQ(testsupport::tabOrder(*chooser), (Rows{"Text1", "Command1", "Command3", "Command2"}));
}

// The steps build on each other: each one starts from the line the last one left, beginning at 1.
// Down gives 2, two Page Downs give 3 and 4, so a page moves by a single line just as an arrow
// does; End and Home reach the limits 30 and 1.
TEST_F(KeyboardAndReaderTest, TheLineNumberMovesByArrowAndPageKeys)
{
    auto* lineNumber = control<QScrollBar>("VScroll1");
    lineNumber->setFocus();
    // keyClick delivers a key to the widget it is given, focused or not, so the ability to take
    // the focus is asserted separately.
    ASSERT_TRUE(lineNumber->hasFocus());
    const struct {
        Qt::Key key;
        int line;
    } steps[] = {{Qt::Key_Down, 2},   {Qt::Key_PageDown, 3}, {Qt::Key_PageDown, 4}, {Qt::Key_Up, 3},
                 {Qt::Key_PageUp, 2}, {Qt::Key_End, 30},     {Qt::Key_Home, 1}};
    for (const auto& step : steps) {
        QTest::keyClick(lineNumber, step.key);
        EXPECT_EQ(lineNumber->value(), step.line) << step.key;
        // No step ends on the value it started from, so a text box that missed a change would show
        // the previous number and fail here.
        EXPECT_EQ(text("Text2"), std::to_string(step.line));
    }
}

// Escape does nothing in the main window: a line stored and not written is still there.
TEST_F(KeyboardAndReaderTest, EnterStoresTheLineAndEscapeLeavesTheProgramRunning)
{
    type("Text1", "C:/entered.txt");
    // The scroll bar has not been moved, so the current line is 1 and Return stores the text at
    // index 1.
    QTest::keyClick(control<QLineEdit>("Text1"), Qt::Key_Return);
    EXPECT_EQ(module.RosterTexts.at(1), "C:/entered.txt");

    // Must be in place before the key: an end of the program would then surface as a ProgramEnded
    // exception instead of ending the test process.
    testsupport::CatchProgramEnd catchEnd;
    EXPECT_NO_THROW(QTest::keyClick(control<QLineEdit>("Text3"), Qt::Key_Escape));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(module.RosterTexts.at(1), "C:/entered.txt");
    EXPECT_TRUE(boxes.saveQuestions.empty());
}

// Exit and the window's frame with a line stored and not written ask first; Cancel keeps the
// program, Save writes as Write does and ends it.
TEST_F(KeyboardAndReaderTest, ExitWithAStoredLineAsksWhetherToSaveIt)
{
    // Removes a file left by an earlier test, so that its absence after Cancel proves that nothing
    // was written.
    std::remove(onDrive("my.ini").c_str());
    type("Text1", "C:/entered.txt");
    click("Command1");
    testsupport::CatchProgramEnd catchEnd;

    // Each question takes one answer off the front of the script, and a question with none left
    // throws; Cancel is used up before Save is set below.
    boxes.saveAnswers = {platform::SaveAnswer::Cancel};
    // A QCloseEvent starts out accepted, so finding it not accepted shows that the window refused
    // to close.
    QCloseEvent close;
    EXPECT_NO_THROW(QApplication::sendEvent(&form, &close));
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(boxes.saveQuestions.size(), 1u);
    EXPECT_EQ(boxes.saveQuestions[0].text, "Save the changes to c:\\my.ini?");
    EXPECT_FALSE(existsOnDrive("my.ini"));

    boxes.saveAnswers = {platform::SaveAnswer::Save};
    EXPECT_THROW(control<QPushButton>("Command2")->click(), testsupport::ProgramEnded);
    // The description was never typed, so its line holds only the semicolon: header, ";" and the
    // text, each ended by CR CR LF.
    EXPECT_EQ(bytesOf("my.ini"), line(";Ini File =c:\\my.ini") + line(";") + line("C:/entered.txt"));
}

TEST_F(KeyboardAndReaderTest, EscapeInTheChooserGoesBackToTheEditorAsExitDoes)
{
    click("Command5");
    QWidget* chooser = chooserWindow();
    ASSERT_NE(chooser, nullptr);
    // The window is passed because the editor has a Text1 too, which the lookup would otherwise
    // return.
    QTest::keyClick(control<QLineEdit>("Text1", chooser), Qt::Key_Escape);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_TRUE(form.isVisible());
}

// One path is loaded three times with different contents, so each load has to set the notice
// afresh: shown, hidden, then shown with another text.
TEST_F(KeyboardAndReaderTest, ARosterWithoutHeaderLineIsNamedUnderTheButtons)
{
    auto* notice = control<QLabel>("Label4");
    putBytes("board.ini", line(";One") + line("a.txt"));
    module.CurrentRosterPath = "C:\\board.ini";
    click("Command4");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_NE(notice->text().indexOf(QLatin1String("has no header line")), -1);

    // With one entry this is the header naming the same path as CurrentRosterPath, then ";d1" and
    // "t1".
    putBytes("board.ini", headedFileOf("C:\\board.ini", 1));
    click("Command4");
    EXPECT_FALSE(notice->isVisible());

    putBytes("board.ini", line("[PHP]") + line("; a comment") + line("engine = On") + line("short_open_tag = Off"));
    click("Command4");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_NE(notice->text().indexOf(QLatin1String("is not a roster of RosterManager")), -1)
        << notice->text().toStdString();

    // Written over after the question, it is a roster of RosterManager: the notice goes.
    boxes.yesNoAnswers = {true};
    click("Command3");
    // The questions accumulate over the whole test, so a count of one also shows that none of the
    // three loads asked anything.
    EXPECT_EQ(boxes.yesNoQuestions.size(), 1u);
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(KeyboardAndReaderTest, EveryControlHasANameForAScreenReaderAndEachValueSaysWhatItIs)
{
    // Text2 and VScroll1 share the name Line Number; their descriptions tell them apart, as only
    // the scroll bar's mentions the keys that move it.
    testsupport::expectReaderTexts(
        form,
        {{"File1", {"Files", "The files of the chosen directory; a click puts one into File Name and Description"}},
         {"Drive1", {"", "The drive whose directories are listed"}},
         {"Dir1", {"Directory", "The directory whose files are listed"}},
         {"Text1", {"File Name", "The text of the current line, as a rule a file path"}},
         {"Text3", {"Description", "The description of the current line"}},
         {"Text2", {"Line Number", "The number of the current line, 1 to 30"}},
         {"VScroll1",
          {"Line Number", "The number of the current line, 1 to 30; the arrow keys and Page Up and Down move it"}},
         {"Label4", {"Load Notice", "What the last load found out about the roster file"}}});
    click("Command5");
    QWidget* chooser = chooserWindow();
    ASSERT_NE(chooser, nullptr);
    testsupport::expectReaderTexts(
        *chooser,
        {{"Text1", {"Roster file", "The roster file chosen in the file dialog; Create writes the name typed here"}}});
}

TEST_F(KeyboardAndReaderTest, BothWindowsFitSmallScreens)
{
    testsupport::expectFitsTheSmallScreens(form);
    click("Command5");
    ASSERT_NE(chooserWindow(), nullptr);
    testsupport::expectFitsTheSmallScreens(*chooserWindow());
}

} // namespace
