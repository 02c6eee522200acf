// The stream configuration window: its controls, its load, the stream change with and without
// the file-open dialog, typing into the boxes, reading and writing the roster file, and leaving.
#include "boardfeed/core/Module1.h"
#include "boardfeed/windows/Roster.h"

#include "Scripted.h"
#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

using windowtest::bytesOf;
using windowtest::control;

// Makes closeEvent callable from a test, which can then act as the window frame's close button,
// and takes over the constructors unchanged.
class FrameClosableRoster : public boardfeed::Roster {
public:
    using Roster::closeEvent;
    using Roster::Roster;
};

// SetUp writes a roster of three entries but does not show the window, since the first show loads
// the roster. A test can therefore change the module or the file before that. Later shows keep
// what is in memory, and leaving the window is counted in mainWindowShown.
class RosterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        windowtest::writeRoster({{"C:/flat1.txt", ";First"}, {"C:/flat2.txt", ";Second"}, {"C:/flat3.txt", ";Third"}});
    }

    template <typename Control = QWidget>
    Control* find(const char* name)
    {
        return control<Control>(window, name);
    }
    // Looks for a text box first and falls back to a label, so a test can read either kind by
    // name.
    std::string text(const char* name)
    {
        if (auto* box = window.findChild<QLineEdit*>(QLatin1String(name)))
            return box->text().toStdString();
        return find<QLabel>(name)->text().toStdString();
    }
    // A Qt slider reports only a real change, so moving to the number already shown does nothing.
    // The handler, with its dialog, has finished when this returns.
    void moveTo(int n) { find<QSlider>("Slider1")->setValue(n); }
    void click(const char* name) { find<QPushButton>(name)->click(); }
    // Copies the file and description of entries from to to, both ends included, so that a later
    // comparison shows a change in any of them.
    std::vector<std::pair<std::string, std::string>> entries(int from, int to)
    {
        std::vector<std::pair<std::string, std::string>> result;
        for (int n = from; n <= to; ++n)
            result.emplace_back(module.StreamFile.at(n), module.StreamDescription.at(n));
        return result;
    }

    testsupport::ScriptedMessageBoxes boxes;
    // With no choices set, the dialog answers as if it had been cancelled. Several tests rely on
    // this when they move the slider only to change the entry.
    windowtest::DialogThatStaysOpen dialog;
    boardfeed::Module1 module;
    int mainWindowShown = 0;
    // The callback stands for showing the main window again. It writes to the counter, which is
    // therefore declared before the window.
    FrameClosableRoster window{module, [this] { ++mainWindowShown; }};
};

TEST_F(RosterTest, TheControlsHaveTheirCaptionsAndColours)
{
    EXPECT_EQ(window.windowTitle(), "Form1");
    EXPECT_EQ(text("Label1"), "Select All the  Files and press the Exit  button");
    EXPECT_EQ(text("Label2_0"), "Flat File Name");
    EXPECT_EQ(text("Label2_2"), "&Flat File Name");
    EXPECT_EQ(text("Label4"), "Path of the Flat File");
    EXPECT_EQ(text("Label3"), "&Description");
    // These are the texts before the first show; the load then replaces the single space with the
    // path of entry 1.
    EXPECT_EQ(text("Text1"), " ");
    EXPECT_EQ(text("Text3"), "");
    EXPECT_EQ(text("Text2"), "1");
    EXPECT_EQ(find("Text1")->toolTip(), "Ini File Line");
    EXPECT_EQ(find("Text3")->toolTip(), "Ini Line Description");
    const std::map<const char*, const char*> buttons{{"Command1", "&Add file name to Ini Array"},
                                                     {"Command4", "&Load INI File"},
                                                     {"Command3", "&Write INI File"},
                                                     {"Command6", "&Quit"},
                                                     {"Command2", "&Exit"},
                                                     {"Command5", "&Cancel"},
                                                     {"Check1", "&View Above Only       Dont update Array"}};
    // Looked up as QAbstractButton because the list holds both push buttons and the check box
    // Check1.
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(find<QAbstractButton>(name)->text().toStdString(), caption) << name;
    const std::map<const char*, std::pair<const char*, QColor>> frames{
        {"Frame4", {"Frame4", QColor(0x80, 0x80, 0x80)}},
        {"Frame1", {"Select File Name (path)", QColor(0xFF, 0xC0, 0x80)}},
        {"Frame2", {"Read / Write Configuration", QColor(0xFF, 0xC0, 0xC0)}},
        {"Frame3", {"Leave this Form", QColor(0xFF, 0x80, 0x00)}}};
    for (const auto& [name, look] : frames) {
        auto* frame = find<QGroupBox>(name);
        EXPECT_EQ(frame->title().toStdString(), look.first) << name;
        EXPECT_EQ(windowtest::faceColour(*frame), look.second) << name;
    }
    EXPECT_EQ(windowtest::faceColour(window), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(windowtest::faceColour(*find("Label1")), QColor(0xFF, 0xFF, 0x80));
    EXPECT_EQ(windowtest::faceColour(*find("Check1")), QColor(0xFF, 0xC0, 0x80));
    EXPECT_EQ(find("Label1")->font().pointSize(), 18);
    EXPECT_EQ(find("Text2")->font().pointSize(), 24);
    EXPECT_TRUE(window.font().bold());
    EXPECT_DOUBLE_EQ(window.font().pointSizeF(), 8.25);
    // The slider and the scroll bar show the same stream number, so their ranges and starting
    // values have to agree. Both are reached through their common base class.
    for (const char* name : {"Slider1", "HScroll1"}) {
        auto* slider = find<QAbstractSlider>(name);
        EXPECT_EQ(slider->minimum(), 1) << name;
        EXPECT_EQ(slider->maximum(), 20) << name;
        EXPECT_EQ(slider->value(), 1) << name;
    }
}

// From the stream number, where the keys start, down the window and round to the boxes above.
TEST_F(RosterTest, TabGoesFromTheStreamControlsDownTheWindowAndRoundToTheBoxes)
{
    // Text2 is not a tab stop: the stream number is changed through the slider or the arrows.
    EXPECT_EQ(windowtest::tabOrder(window),
              (std::vector<std::string>{"Slider1", "HScroll1", "Check1", "Command4", "Command3", "Command6", "Command2",
                                        "Command5", "Text1", "Command1", "Text3"}));
}

TEST_F(RosterTest, EveryControlHasANameForAScreenReaderAndEachValueSaysWhatItIs)
{
    // Shown first because the name read for Label4 contains the path of entry 1, which is there
    // only after the load.
    window.show();
    testsupport::expectReaderTexts(
        window, {{"Label4", {"Path of the Flat File: C:/flat1.txt", "The flat file of the stream shown"}},
                 {"Text1", {"Flat File Name", "The path of the flat file of the stream shown"}},
                 {"Text3", {"Description", "The description of the stream shown"}},
                 {"Text2", {"Stream Number", "The number of the stream shown, 1 to 20"}},
                 {"Slider1",
                  {"Stream Number", "The number of the stream shown, 1 to 20; moving it asks for the stream's flat "
                                    "file unless View Above Only is ticked"}},
                 {"HScroll1", {"Stream Arrows", "Steps the stream number by one"}}});
}

TEST_F(RosterTest, FitsSmallScreens) { testsupport::expectFitsTheSmallScreens(window); }

// The banner asks for Exit: Enter presses it, saving the boxes. Escape is Cancel: it leaves the
// roster file byte for byte as it was.
TEST_F(RosterTest, EnterLeavesAsExitDoesAndEscapeAsCancel)
{
    struct KeyCase {
        Qt::Key key;
        const char* box;
        bool saves;
    };
    // Both cases use the same window, one after the other. Return saves the roster, so the bytes
    // to compare with are read afresh in each round.
    for (const KeyCase& c : {KeyCase{Qt::Key_Return, "Text1", true}, KeyCase{Qt::Key_Escape, "Text3", false}}) {
        SCOPED_TRACE(c.key);
        const std::string before = bytesOf("Wall.ini");
        window.show();
        QLineEdit* box = find<QLineEdit>(c.box);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("typed"));
        // Read before the key is pressed. Typing adds to the loaded text, so Text1 holds
        // C:/flat1.txttyped and that whole path must reach the file.
        const std::string typed = box->text().toStdString();
        QTest::keyClick(box, c.key);
        EXPECT_FALSE(window.isVisible());
        // A second module loads the roster from disk, so the check sees what was saved and not
        // what the window's own module holds in memory.
        boardfeed::Module1 reader;
        reader.LoadStreamTable();
        if (c.saves) {
            EXPECT_EQ(reader.StreamFile.at(1), typed);
        } else {
            EXPECT_EQ(bytesOf("Wall.ini"), before);
            EXPECT_EQ(module.StreamDescription.at(1), typed) << "the change stays in memory, as after Cancel";
        }
    }
    // One count for each way of leaving: Enter in the first round, Escape in the second.
    EXPECT_EQ(mainWindowShown, 2);
}

TEST_F(RosterTest, EveryTextBoxTakesTextsOfAnyLength) { windowtest::expectBoxesWithoutLimit(window); }

TEST_F(RosterTest, TheLoadShowsEntryOneWhateverTheMainWindowSelected)
{
    module.StreamIndex = 4;
    // The roster on disk ends at entry 3, so the load fills entries 1 to 3 and must leave this
    // one, which exists only in memory.
    module.StreamFile.at(4) = "C:/kept.txt";
    window.show();

    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(module.StreamIndex, 1);
    EXPECT_EQ(module.StreamCount, 3);
    EXPECT_EQ(text("Text1"), "C:/flat1.txt");
    EXPECT_EQ(text("Text3"), ";First");
    EXPECT_EQ(text("Label4"), "C:/flat1.txt");
    EXPECT_EQ(module.StreamFile.at(4), "C:/kept.txt");
    EXPECT_TRUE(dialog.requests.empty());
}

TEST_F(RosterTest, MovingTheSliderPicksTheEntrysFileFromTheDialog)
{
    window.show();
    // This dialog is cancelled, so entry 2 takes over C:/flat1.txt from the box. The typing then
    // makes it C:/flat1.txt-typed, which is what the second dialog must start from.
    moveTo(2);
    QTest::keyClicks(find<QLineEdit>("Text1"), "-typed");
    dialog.choices = {std::string("C:/picked/five.txt")};
    moveTo(5);

    ASSERT_EQ(dialog.requests.size(), 2u);
    EXPECT_EQ(dialog.requests[1].fileName, "C:/flat1.txt-typed") << "the dialog starts from what the box shows";
    EXPECT_EQ(dialog.requests[1].title, "Select FlatText File Name ");
    EXPECT_EQ(module.StreamFile.at(5), "C:/picked/five.txt");
    // Picking a file also replaces the description: it becomes a semicolon followed by the path.
    EXPECT_EQ(module.StreamDescription.at(5), ";C:/picked/five.txt");
    EXPECT_EQ(module.StreamIndex, 5);
    // Moving past the end raises the count to the entry reached, here from 3 to 5.
    EXPECT_EQ(module.StreamCount, 5);
    EXPECT_EQ(text("Text2"), "5");
    EXPECT_EQ(text("Text1"), "C:/picked/five.txt");
    EXPECT_EQ(text("Text3"), ";C:/picked/five.txt");
    EXPECT_EQ(text("Label4"), "C:/picked/five.txt");
    EXPECT_EQ(find<QScrollBar>("HScroll1")->value(), 5);
}

TEST_F(RosterTest, ACancelledDialogGivesTheEntryThePathTheBoxShowed)
{
    window.show();
    moveTo(2); // cancelled as well: entry 2 keeps the path that entry 1 showed
    EXPECT_EQ(module.StreamFile.at(2), "C:/flat1.txt");
    // The path travels on with each cancelled move: entry 1 gave it to entry 2, and the box now
    // passes it to entry 5 with a description made from it.
    moveTo(5);
    EXPECT_EQ(module.StreamFile.at(5), "C:/flat1.txt");
    EXPECT_EQ(module.StreamDescription.at(5), ";C:/flat1.txt");
}

TEST_F(RosterTest, TheArrowsMoveTheSliderAndTheDialogComesOnce)
{
    window.show();
    // One step to the right takes the arrows from 1 to 2, and the slider must follow. Each control
    // reports its own change, yet only one dialog may come of it.
    find<QScrollBar>("HScroll1")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(find<QSlider>("Slider1")->value(), 2);
    EXPECT_EQ(text("Text2"), "2");
    EXPECT_EQ(dialog.requests.size(), 1u);
}

TEST_F(RosterTest, ViewOnlyStepsThroughTheEntriesWithoutChangingThem)
{
    window.show();
    const auto before = entries(1, 7);
    QTest::mouseClick(find<QCheckBox>("Check1"), Qt::LeftButton);
    moveTo(7);
    EXPECT_EQ(text("Text2"), "7");
    // Entry 7 has never been filled, so the box is empty. Viewing it still raises the count, and
    // going back to entry 1 does not lower it again.
    EXPECT_EQ(text("Text1"), "");
    moveTo(1);
    EXPECT_EQ(text("Text1"), "C:/flat1.txt");

    EXPECT_TRUE(dialog.requests.empty());
    EXPECT_EQ(entries(1, 7), before);
    EXPECT_EQ(module.StreamCount, 7) << "the next save hands entries 1 to 7 over";
}

TEST_F(RosterTest, TypingIntoEitherBoxStoresBothIntoTheShownEntry)
{
    window.show();
    // setText does not send textEdited, the signal Qt keeps for changes made by the user, whereas
    // the key clicks below do.
    find<QLineEdit>("Text1")->setText("C:/not typed.txt"); // filled by code: nothing stored
    EXPECT_EQ(module.StreamFile.at(1), "C:/flat1.txt");

    // The key goes to the description alone, but the path put into Text1 by code is stored along
    // with it, because an edit in either box stores both.
    QTest::keyClicks(find<QLineEdit>("Text3"), "!");
    EXPECT_EQ(module.StreamFile.at(1), "C:/not typed.txt");
    EXPECT_EQ(module.StreamDescription.at(1), ";First!");
    EXPECT_EQ(text("Label4"), "C:/flat1.txt") << "typing leaves the label";
}

// A path of another file of the suite is said in a box and never stored, neither typed nor picked,
// and no roster with it is written.
TEST_F(RosterTest, APathOfAnotherFileOfTheSuiteIsSaidAndNotStored)
{
    window.show();
    const std::string roster = windowtest::bytesOf("Wall.ini");
    // Clears the box without storing, so that the keys typed next form the complete path.
    find<QLineEdit>("Text1")->setText("");
    // The path grows letter by letter, and each shorter text, up to C:/activity.sqlit, passes
    // without a word. Only the last letter completes the name and brings up the box.
    QTest::keyClicks(find<QLineEdit>("Text1"), "C:/activity.sqlite");
    ASSERT_EQ(boxes.notices.size(), 1u) << "said once the path names it";
    EXPECT_EQ(boxes.notices[0],
              "Error 115: The flat file C:/activity.sqlite of stream 1 is the activity database C:/activity.sqlite");
    EXPECT_NE(module.StreamFile.at(1), "C:/activity.sqlite");
    click("Command3");
    // The notices add up over the test: one for the typing, one for Write, one for Exit and one
    // for the picked file, which is why the last is looked up at index 3.
    EXPECT_EQ(boxes.notices.size(), 2u);
    EXPECT_EQ(windowtest::bytesOf("Wall.ini"), roster) << "not written";
    click("Command2");
    EXPECT_TRUE(window.isVisible()) << "Exit neither writes nor leaves";
    EXPECT_EQ(windowtest::bytesOf("Wall.ini"), roster);

    // Puts an acceptable path back before the move, so the refusal that follows concerns only the
    // file picked for entry 2.
    find<QLineEdit>("Text1")->setText("C:/flat1.txt");
    dialog.choices = {std::string("C:/Wall.pak")};
    moveTo(2);
    ASSERT_EQ(boxes.notices.size(), 4u);
    EXPECT_EQ(boxes.notices[3], "Error 115: The flat file C:/Wall.pak of stream 2 is the packet file C:/Wall.pak. "
                                "The entry keeps its file.");
    // A refused pick differs from a cancelled dialog: the entry keeps its own file and does not
    // take over the path shown in the box.
    EXPECT_EQ(module.StreamFile.at(2), "C:/flat2.txt");
    EXPECT_EQ(text("Text1"), "C:/flat2.txt") << "the boxes show the entry as it is";
}

TEST_F(RosterTest, LoadingTheRosterKeepsTheBoxesAndExitStoresThemOverIt)
{
    window.show();
    QTest::keyClicks(find<QLineEdit>("Text1"), "-mine");
    // Changes the file behind the window's back, so that the table read by Load differs from both
    // the boxes and the old table.
    windowtest::writeRoster({{"C:/other1.txt", ";Other"}, {"C:/other2.txt", ";Other2"}});
    click("Command4");

    EXPECT_EQ(module.StreamFile.at(1), "C:/other1.txt");
    // Loading sets the count from the file, so it can also fall, here from 3 to 2.
    EXPECT_EQ(module.StreamCount, 2);
    EXPECT_EQ(text("Text1"), "C:/flat1.txt-mine");
    EXPECT_EQ(text("Text2"), "1");

    // Exit stores the boxes into the entry shown before it writes. Entry 1 goes out as
    // C:/flat1.txt-mine with ;First, replacing the loaded C:/other1.txt, while entry 2 stays as
    // loaded.
    click("Command2");
    EXPECT_EQ(mainWindowShown, 1);
    EXPECT_FALSE(window.isVisible());
    boardfeed::Module1 reader;
    reader.LoadStreamTable();
    EXPECT_EQ(reader.StreamCount, 2);
    EXPECT_EQ(reader.StreamFile.at(1), "C:/flat1.txt-mine");
    EXPECT_EQ(reader.StreamDescription.at(1), ";First");
    EXPECT_EQ(reader.StreamFile.at(2), "C:/other2.txt");
}

TEST_F(RosterTest, WriteSavesAndStaysWhileAddOnlyStores)
{
    window.show();
    const std::string saved = bytesOf("Wall.ini");
    QTest::keyClicks(find<QLineEdit>("Text1"), "-a");
    // Add changes only the table in memory, so the file must be the same as before. Write then
    // saves that table and leaves the window open.
    click("Command1");
    EXPECT_EQ(bytesOf("Wall.ini"), saved);
    EXPECT_EQ(module.StreamFile.at(1), "C:/flat1.txt-a");

    click("Command3");
    EXPECT_NE(bytesOf("Wall.ini"), saved);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(mainWindowShown, 0);
}

TEST_F(RosterTest, CancelAndTheFrameLeaveWithoutWritingAndKeepTheChanges)
{
    window.show();
    const std::string saved = bytesOf("Wall.ini");
    QTest::keyClicks(find<QLineEdit>("Text1"), "-changed");
    click("Command5");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(mainWindowShown, 1);

    window.show();
    QCloseEvent close;
    // Calling the handler directly skips the hiding that QWidget::close would do, so the window
    // must hide itself in its own handler for the next check to hold.
    window.closeEvent(&close);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(mainWindowShown, 2);
    EXPECT_EQ(bytesOf("Wall.ini"), saved);
    // The change made before Cancel has survived the second show, so showing the window again does
    // not read the roster over the table.
    EXPECT_EQ(module.StreamFile.at(1), "C:/flat1.txt-changed");
}

TEST_F(RosterTest, ShownAgainAfterTheMainWindowChoseAnotherStreamTheBoxesStoreIntoTheirOwnEntry)
{
    window.show();
    // Cancelled, so entry 2 now has C:/flat1.txt and the description ;C:/flat1.txt, to which the x
    // typed later is added.
    moveTo(2);
    click("Command5");
    module.StreamIndex = 3; // the main window's stream selection
    window.show();

    EXPECT_EQ(text("Text2"), "2");
    // If the boxes stored under the main window's number, this key would change entry 3. They
    // belong to entry 2, and the index must be back at 2 once the key is handled.
    QTest::keyClicks(find<QLineEdit>("Text3"), "x");
    EXPECT_EQ(module.StreamIndex, 2);
    EXPECT_EQ(module.StreamDescription.at(2), ";C:/flat1.txtx");
    EXPECT_EQ(module.StreamDescription.at(3), ";Third");
}

TEST_F(RosterTest, AnEmptyTableSavesNoEntriesUntilTheSliderRaisesTheCount)
{
    // Without a roster the load finds no entries and the count is 0. Typing fills entry 1 in
    // memory but does not raise the count, so Exit saves an empty roster.
    testsupport::removeOnDrive("Wall.ini");
    window.show();
    find<QLineEdit>("Text1")->clear();
    QTest::keyClicks(find<QLineEdit>("Text1"), "C:/one.txt");
    click("Command2");
    EXPECT_EQ(bytesOf("Wall.ini"), "");
    EXPECT_EQ(module.StreamFile.at(1), "C:/one.txt");
}

TEST_F(RosterTest, QuitEndsTheProgramWithoutWriting)
{
    window.show();
    const std::string saved = bytesOf("Wall.ini");
    QTest::keyClicks(find<QLineEdit>("Text1"), "-lost");
    // Must exist before the click: while it does, the end of the program arrives as an exception,
    // and the test process lives on to compare the file.
    testsupport::CatchProgramEnd catchEnd;
    EXPECT_THROW(click("Command6"), testsupport::ProgramEnded);
    EXPECT_EQ(bytesOf("Wall.ini"), saved);
}

// One press on the groove of the slider or on the right arrow, released while the file-open
// dialog is up or after it: the stream moves once and exactly one dialog opens.
struct PressCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ from case to case.
    const char* name;
    // The object name of the control pressed: the slider or the scroll bar.
    const char* control;
    // True sends the release from within the open dialog, false only after the press call has
    // returned.
    bool releasedWhileDialogIsUp;
};

// GoogleTest finds this by its argument's type, so it has to stay in the same namespace as
// PressCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PressCase& pressCase, std::ostream* out) { *out << pressCase.name; }

class RosterPressTest : public RosterTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(RosterPressTest, OnePressMovesTheStreamOnceAndOpensOneDialog)
{
    window.show();
    // Entry 2 is meant to change, so the copy begins at 3; a press that stepped too far would show
    // up here.
    const auto before = entries(3, 20);
    auto* pressed = find<QAbstractSlider>(GetParam().control);
    const QPoint at = windowtest::upperEnd(*pressed);
    // Holds the locals by reference, which is sound because the press, the dialog and the release
    // all take place within this test.
    auto release = [&] { QTest::mouseRelease(pressed, Qt::LeftButton, {}, at); };
    // Keeps the dialog up for a while with the button possibly still down, the situation in which
    // a held control could step again.
    dialog.openForMs = 400;
    dialog.choices = {std::string("C:/picked/two.txt")};
    if (GetParam().releasedWhileDialogIsUp)
        dialog.whileOpen = release;

    QTest::mousePress(pressed, Qt::LeftButton, {}, at);
    if (!GetParam().releasedWhileDialogIsUp)
        release();
    // Waits past the control's auto-repeat time. A repeat still pending after the dialog would
    // move the stream to 3 and ask for a second file, and checks made at once would miss it.
    QTest::qWait(windowtest::kLongerThanAutoRepeatMs);

    EXPECT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.mostOpenAtOnce, 1);
    EXPECT_EQ(find<QSlider>("Slider1")->value(), 2);
    EXPECT_EQ(find<QScrollBar>("HScroll1")->value(), 2);
    EXPECT_EQ(text("Text2"), "2");
    EXPECT_EQ(module.StreamIndex, 2);
    EXPECT_EQ(module.StreamFile.at(2), "C:/picked/two.txt");
    EXPECT_EQ(entries(3, 20), before);
}

// Two controls times two moments of release give four cases.
INSTANTIATE_TEST_SUITE_P(Clicks, RosterPressTest,
                         ::testing::Values(PressCase{"GrooveReleasedWhileTheDialogIsUp", "Slider1", true},
                                           PressCase{"GrooveReleasedAfterTheDialog", "Slider1", false},
                                           PressCase{"ArrowReleasedWhileTheDialogIsUp", "HScroll1", true},
                                           PressCase{"ArrowReleasedAfterTheDialog", "HScroll1", false}),
                         [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

// A change that reaches the controls while the dialog is up (here a key press on the arrows)
// opens no second dialog, and the controls go on showing the stream being picked.
TEST_F(RosterTest, NoSecondDialogWhileOneIsOpen)
{
    window.show();
    auto* arrows = find<QScrollBar>("HScroll1");
    dialog.openForMs = 200;
    // Runs while the dialog for stream 4 is open and tries to step the arrows to 5. The step must
    // be taken back, so both controls read 4 at the end.
    dialog.whileOpen = [&] { arrows->triggerAction(QAbstractSlider::SliderSingleStepAdd); };
    find<QSlider>("Slider1")->setValue(4);

    EXPECT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.mostOpenAtOnce, 1);
    EXPECT_EQ(arrows->value(), 4);
    EXPECT_EQ(find<QSlider>("Slider1")->value(), 4);
    EXPECT_EQ(module.StreamIndex, 4);
    EXPECT_EQ(text("Text2"), "4");
}

// A file-open dialog that fails with whatever it is given to throw.
class FailingDialog : public testsupport::ScriptedFileDialog {
public:
    // Ignores the request. The empty result is reached only if fail returns without throwing.
    std::optional<std::string> showOpen(const platform::FileOpenRequest&) override
    {
        fail();
        return {};
    }
    // To be set before a dialog is opened, as calling an empty function throws an error of its
    // own.
    std::function<void()> fail;
};

// Any failure that reaches a handler is told in the one box, and the window stays usable.
TEST_F(RosterTest, AFailureOfAnyKindInAHandlerIsShownInTheBox)
{
    // Created after the fixture's dialog, it is the one that answers the window for the rest of
    // this test.
    FailingDialog failing;
    window.show();
    // A standard exception is shown with its own message. The thrown number has none, so the fixed
    // sentence takes its place.
    const std::vector<std::pair<std::function<void()>, std::string>> failures{
        {[] { throw std::runtime_error("the dialog broke"); }, "Error: the dialog broke"},
        {[] { throw 42; }, "Error: an unknown failure ended the action."}};
    int n = 2;
    for (const auto& [fail, shown] : failures) {
        failing.fail = fail;
        // Cleared in each round, so that the comparison proves exactly one box for each failure.
        boxes.notices.clear();
        moveTo(n);
        EXPECT_EQ(boxes.notices, std::vector<std::string>{shown});
        EXPECT_EQ(module.StreamIndex, n) << "the stream moved before the dialog";
        ++n;
    }
    // With View Above Only ticked the move opens no dialog, so the failing one is not called
    // again. Stream 9 can then appear only if the two failures did not leave the picker marked as
    // busy.
    QTest::mouseClick(find<QCheckBox>("Check1"), Qt::LeftButton);
    moveTo(9);
    EXPECT_EQ(text("Text2"), "9") << "the picker takes the next change";
}

} // namespace
