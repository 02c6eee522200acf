// The main window: its controls, its load, the stream selection through both controls, the
// way to the configuration window and back, runs started and stopped through its buttons, the
// beat and the interval, Display Log and Quit.
#include "boardfeed/windows/Form1.h"
#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/windows/BoardPreview.h"

#include "platform/core/PlatformError.h"
#include "platform/core/SequentialFiles.h"
#include "platform/widgets/StatusStrip.h"

#include "Scripted.h"
#include "TestEnvironment.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

using testsupport::TestEnvironment;
using windowtest::bytesOf;
using windowtest::control;
using Rows = std::vector<std::string>;

// The frame's close button reaches closeEvent; calling it directly keeps the end of the program
// out of the window system's event dispatch.
class FrameClosableForm1 : public boardfeed::Form1 {
public:
    using Form1::closeEvent;
    using Form1::Form1;
};

// The two faces of Label6, between which the ticks of Timer1 switch it.
const QColor kDarkGreen(0x00, 0x80, 0x00);
const QColor kDarkRed(0x80, 0x00, 0x00);

// Holds a complete window with a module, a query and message boxes of its own. The tests work the
// controls by object name and then look at the module's fields, the labels and the files on the
// test drive. The load happens in show() and not in the constructor, so a test can still change
// the roster, the database or the module before it calls show().
class Form1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The form already exists at this point, but it reads the roster when it is shown, so
        // writing the file here is early enough.
        windowtest::writeRoster({{"C:/flat1.txt", ";First"}, {"C:/flat2.txt", ";Second"}, {"C:/flat3.txt", ";Third"}});
        // A continuous run walks these three activities in the order 300, 200, 500, which the
        // expected rows below rely on.
        windowtest::useActivities(windowtest::threeProblems());
        // Several tests check that one of these files is missing or holds certain rows, so a file
        // left by the test before would be taken for a result.
        for (const char* name : {"flat1.txt", "flat2.txt", "Wall.pak"})
            testsupport::removeOnDrive(name);
    }
    void TearDown() override
    {
        // The open files belong to one instance shared by the whole process, and the editor is a
        // setting outside the fixture. Either would carry over into the next test if it were not
        // put back here.
        platform::SequentialFiles::instance().closeAll();
        windowtest::setEditor(QString());
    }

    // The type defaults to QWidget, which is enough for visibility, focus and colour. It is not
    // limited to widgets: Timer1 is found the same way.
    template <typename Control = QWidget>
    Control* find(const char* name)
    {
        return control<Control>(form, name);
    }
    std::string text(const char* name) { return find<QLabel>(name)->text().toStdString(); }
    // Asks whether the control would show if the form did, so the answer does not depend on the
    // form itself being on the screen.
    bool visible(const char* name) { return find(name)->isVisibleTo(&form); }
    QColor background(const char* name) { return windowtest::faceColour(*find(name)); }
    // Runs the slots of a timer tick at once instead of waiting out the interval. The signal is
    // invoked by name because QTimer::timeout is private and cannot be emitted from outside its
    // class.
    void tick() { QMetaObject::invokeMethod(find<QTimer>("Timer1"), "timeout"); }

    // Runs the steps in the hand-overs of a run, numbered from 1. A hand-over handles the events
    // that were waiting when it began, so each step posts the next one.
    void duringHandOvers(std::map<int, std::function<void()>> steps)
    {
        // The steps run after this function has returned, so they are kept in a member. Whatever
        // they capture by reference must outlive the run, which holds as long as the test starts
        // the run in the same scope.
        script = std::move(steps);
        handOvers = 0;
        postNextHandOver();
    }
    // Posts one queued call that counts the hand-over, runs its step if the script has one, and
    // then posts the next call. The next is posted after the step has returned, so a step that
    // handles events itself, for example by waiting, does not move the count on.
    void postNextHandOver()
    {
        QMetaObject::invokeMethod(
            &handOverSteps,
            [this] {
                // The hand-overs of the run are counted from its start: while the database
                // works away from the window, the window hands over as well.
                if (handOvers == 0 && !module.Running) {
                    // Waits for the run by posting again without counting, so that step 1 falls
                    // into the first hand-over with Running set.
                    postNextHandOver();
                    return;
                }
                ++handOvers;
                // Hand-overs without a step are counted too, so a script may name 1, 4 and 5 and
                // leave out those between.
                if (const auto step = script.find(handOvers); step != script.end())
                    step->second();
                // A script that never presses Stop would leave the test inside the run for good.
                // At the hundredth hand-over Stop is pressed for it, so the run ends and the test
                // can fail on its checks.
                if (handOvers < 100)
                    postNextHandOver();
                else
                    find<QPushButton>("Command4")->click();
            },
            Qt::QueuedConnection);
    }

    // The order of these members matters. Each object is built before the ones that are given it,
    // and destruction goes the other way: handOverSteps goes first, while the script and the form
    // that its waiting calls use still exist, and the message boxes go last.
    testsupport::ScriptedMessageBoxes boxes;
    boardfeed::Module1 module;
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query{passwords};
    FrameClosableForm1 form{module, query, passwords};
    // The steps by the number of their hand-over, counted from 1.
    std::map<int, std::function<void()>> script;
    int handOvers = 0;
    QObject handOverSteps; // its end drops the steps still waiting
};

// The form is not shown here, so these are the values from its construction. Texts such as "12"
// and "123456" are placeholders that the load replaces.
TEST_F(Form1Test, TheControlsHaveTheirCaptionsAndColours)
{
    // The keys are pointers, so this map orders by address and cannot be searched by text. That
    // does no harm while it is just walked from end to end, as are the two maps below.
    const std::map<const char*, const char*> captions{
        {"Command1", "&Start"},       {"Command4", "S&top"},         {"Command3", "&Next"},
        {"Command2", "&Configure"},   {"Command7", "&Data Source"},  {"Command5", "&Quit"},
        {"Command6", "Display &Log"}, {"Option1", "Sin&gle Shot"},   {"Option2", "C&ontinious"},
        {"Check1", "Display Se&v2"},  {"Command8", "Board &Preview"}};
    // QAbstractButton is the common base of the push buttons, the radio buttons and the check box,
    // so one loop covers them. The "&" in a caption marks its access key, which makes it part of
    // the behaviour: Alt+P opens the preview in a later test.
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(find<QAbstractButton>(name)->text().toStdString(), caption) << name;
    const std::map<const char*, const char*> frames{{"Frame1", "Make Scanner Run"},
                                                    {"Frame3", "Select Stream"},
                                                    {"Frame4", "Start Mode"},
                                                    {"Frame2", "Setup the scanner"},
                                                    {"Frame5", ""}};
    for (const auto& [name, caption] : frames)
        EXPECT_EQ(find<QGroupBox>(name)->title().toStdString(), caption) << name;
    const std::map<const char*, const char*> labels{{"Label2", "Activity Number"},
                                                    {"Label4", "Severity ID"},
                                                    {"Label3", "Activity Duration"},
                                                    {"Label6", " "},
                                                    {"Label5", "12"},
                                                    {"Label1_0", "123456"},
                                                    {"Data1", "Data1"}};
    for (const auto& [name, caption] : labels)
        EXPECT_EQ(text(name), caption) << name << " before the load";

    EXPECT_EQ(background("Command1"), QColor(0x00, 0xC0, 0x00));
    EXPECT_EQ(background("Command4"), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(background("Command5"), QColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(background("Label6"), QColor(0xFF, 0xFF, 0x80));
    for (const char* name : {"Label5", "Label7", "Label1_0", "Label1_1", "Label1_2"})
        EXPECT_EQ(background(name), QColor(0xE0, 0xE0, 0xE0)) << name;
    EXPECT_EQ(find("Label5")->font().pointSize(), 24);
    EXPECT_TRUE(find("Command1")->font().bold());
    EXPECT_EQ(form.size(), QSize(615, 580)) << "its design size; smaller screens make it smaller";
    EXPECT_EQ(form.maximumSize(), QSize(615, 580));

    auto* streams = find<QSlider>("VScroll1");
    EXPECT_EQ(streams->minimum(), 1);
    EXPECT_EQ(streams->maximum(), 20);
    // The arrows have the same range as the slider, so that either control can take over the
    // other's value unchanged.
    auto* arrows = find<QScrollBar>("HScroll1");
    EXPECT_EQ(arrows->minimum(), 1);
    EXPECT_EQ(arrows->maximum(), 20);
    auto* interval = find<QSlider>("Slider1");
    // The slider counts in milliseconds, so its value can go to the timer without conversion.
    EXPECT_EQ(interval->minimum(), 500);
    EXPECT_EQ(interval->maximum(), 60000);
    EXPECT_EQ(interval->singleStep(), 500);
    EXPECT_EQ(interval->pageStep(), 1000);
    // The timer runs from the start and not just during a run, which is why the beat can be seen
    // between runs as well.
    EXPECT_TRUE(find<QTimer>("Timer1")->isActive());
}

TEST_F(Form1Test, TheLoadSelectsStreamOneAndTheIntervalOfThirtySeconds)
{
    // These values differ from what the load must leave behind. With the module's initial values
    // the test could pass even if the load reset nothing.
    module.Running = true;
    module.CycleDone = true;
    module.StreamIndex = 9;
    form.show();

    EXPECT_TRUE(form.isVisible());
    // The three entries that SetUp wrote to the roster.
    EXPECT_EQ(module.StreamCount, 3);
    EXPECT_EQ(module.StreamIndex, 1);
    EXPECT_FALSE(module.Running);
    EXPECT_FALSE(module.CycleDone);
    EXPECT_EQ(module.FlatFileName, "C:/flat1.txt");
    EXPECT_EQ(module.LogFileName, "C:/flat1.txt");
    EXPECT_EQ(module.StreamCaption, "C:/flat1.txt");
    EXPECT_EQ(form.windowTitle().toStdString(), "C:/flat1.txt");
    EXPECT_EQ(text("Label7"), "C:/flat1.txt");
    EXPECT_EQ(text("Label5"), "1");
    for (const char* name : {"Label1_0", "Label1_1", "Label1_2"})
        EXPECT_EQ(text(name), "") << name;
    // Both stream controls must stand on the same stream after the load; a difference would show
    // as a jump at the first step.
    EXPECT_EQ(find<QSlider>("VScroll1")->value(), 1);
    EXPECT_EQ(find<QScrollBar>("HScroll1")->value(), 1);
    EXPECT_EQ(find<QSlider>("Slider1")->value(), 30000);
    EXPECT_EQ(find<QTimer>("Timer1")->interval(), 30000);
    EXPECT_EQ(text("Label6"), "30000");
    EXPECT_TRUE(find<QRadioButton>("Option2")->isChecked());
    EXPECT_FALSE(find<QRadioButton>("Option1")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("Check1")->isChecked());
    // Stop is hidden while there is no run, and so is Next.
    EXPECT_FALSE(visible("Command4"));
    EXPECT_FALSE(visible("Command3"));
    for (const char* name : {"Command1", "Command2", "Command7", "Command5", "Command6", "Command8", "VScroll1",
                             "HScroll1", "Slider1", "Data1"})
        EXPECT_TRUE(visible(name)) << name;
}

TEST_F(Form1Test, WithoutARosterTheWindowStartsOnAnEmptyStreamOne)
{
    // The roster has to go before show(), because that is when it is read.
    testsupport::removeOnDrive("Wall.ini");
    form.show();
    EXPECT_EQ(module.StreamCount, 0);
    EXPECT_EQ(form.windowTitle().toStdString(), "");
    // Stream 1 is selected even with a count of 0, so the selection always lies within the range
    // of the two controls.
    EXPECT_EQ(text("Label5"), "1");
    EXPECT_EQ(module.FlatFileName, "");
}

TEST_F(Form1Test, ARosterThatCannotBeLoadedIsReportedOnceAndTheLoadStillFinishes)
{
    // Forty thousand entries are more than the load accepts. It must then report the error once
    // and leave the count at 0, not at the number of lines it got through.
    std::string lines;
    for (int n = 0; n < 40000; ++n)
        lines += "C:/x.txt\r\n";
    testsupport::putBytes("Wall.ini", lines);
    form.show();

    // The next check reads the first notice, so the test has to stop here if there is none.
    ASSERT_EQ(boxes.notices.size(), 1u);
    EXPECT_EQ(boxes.notices[0].rfind("Error 201", 0), 0u) << boxes.notices[0];
    EXPECT_EQ(module.StreamCount, 0);
    EXPECT_EQ(module.StreamIndex, 1);
    EXPECT_EQ(text("Label5"), "1");
    // The interval is set up as usual, which shows that the load went on after the roster had
    // failed.
    EXPECT_EQ(text("Label6"), "30000");
    EXPECT_EQ(find<QTimer>("Timer1")->interval(), 30000);
    for (const char* name : {"Label1_0", "Label1_1", "Label1_2", "Label7"})
        EXPECT_EQ(text(name), "") << name;
    EXPECT_EQ(form.windowTitle().toStdString(), "");
}

// Down the left column, then down the right one.
TEST_F(Form1Test, TabGoesDownTheRunFrameThenDownTheRightColumn)
{
    // Command3 and Command4, hidden while nothing runs, and Option2, the second of the two start
    // modes, are not in the expected order.
    EXPECT_EQ(windowtest::tabOrder(form), (Rows{"VScroll1", "HScroll1", "Option1", "Check1", "Command1", "Command2",
                                                "Command7", "Command5", "Command6", "Command8", "Slider1"}));
}

TEST_F(Form1Test, EveryControlHasANameForAScreenReaderAndEachValueSaysWhatItIs)
{
    form.show();
    // Each entry is the accessible name and then the description. A name carries the value after a
    // colon when there is one, as in "Stream Number: 1"; the activity labels are empty after the
    // load, so theirs is the bare name.
    testsupport::expectReaderTexts(
        form, {{"Label5", {"Stream Number: 1", "The number of the current stream, 1 to 20"}},
               {"Label7", {"Flat File: C:/flat1.txt", "The flat file of the current stream"}},
               {"VScroll1", {"Select Stream", "The number of the current stream, 1 to 20"}},
               {"HScroll1", {"Stream Arrows", "Steps the current stream number by one"}},
               {"Label1_0", {"Activity Number", "The number of the activity shown now"}},
               {"Label1_1", {"Severity ID", "The severity of the activity shown now"}},
               {"Label1_2",
                {"Activity Duration", "How long the activity shown now has been open, in hours, minutes and seconds"}},
               {"Data1", {"Run Status: Data1", "The last refresh of the run or its last failure"}},
               {"Label6", {"Refresh Interval: 30000", "The refresh interval in milliseconds"}},
               {"Slider1", {"Refresh Interval", "The refresh interval in milliseconds, 500 to 60000"}},
               {"Command5", {"Quit", ""}}});
}

// It opens at its design size where the screen leaves room for it.
TEST_F(Form1Test, OpensAtItsDesignSize)
{
    form.show();
    EXPECT_EQ(form.size(), QSize(615, 580));
}

TEST_F(Form1Test, FitsSmallScreens) { testsupport::expectFitsTheSmallScreens(form); }

// Made smaller than its design size, the window keeps its controls at no less than the room
// they need and scrolls them: Tab brings the control it reaches into view.
TEST_F(Form1Test, MadeSmallerItScrollsItsControlsIntoView)
{
    form.show();
    form.resize(400, 300);
    form.activateWindow();
    // Keyboard focus needs an active window, so the Tab below would have no dependable effect
    // before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.size(), QSize(400, 300));
    QWidget* contents = find("scrollContents");
    EXPECT_GE(contents->width(), contents->minimumSizeHint().width());
    EXPECT_GE(contents->height(), contents->minimumSizeHint().height());
    auto* area = find<QScrollArea>("scrollArea");
    // Translates the control's rectangle into the coordinates of the visible part and asks for it
    // to lie wholly inside. A control that is cut off at an edge does not count as in view.
    const auto inView = [area](const char* name) {
        QWidget* control = area->findChild<QWidget*>(QLatin1String(name));
        const QRect place(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
        return area->viewport()->rect().contains(place);
    };
    // Slider1 has to be out of view first, otherwise finding it in view at the end would prove
    // nothing.
    EXPECT_FALSE(inView("Slider1"));
    // Command8 comes just before Slider1 in the tab order, so one Tab is enough to reach it.
    find("Command8")->setFocus();
    QTest::keyClick(find("Command8"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), find("Slider1"));
    EXPECT_TRUE(inView("Slider1"));
}

// Start is the window's default button: Enter presses it where the control with the focus has
// no use for the key.
TEST_F(Form1Test, EnterStartsARun)
{
    form.show();
    bool running = false;
    // The run takes place inside the key press that starts it, so the script must be ready
    // beforehand. Its first step notes that Stop is showing, which is the sign of a run, and then
    // ends the run.
    duringHandOvers({{1, [&] {
                          running = visible("Command4");
                          find<QPushButton>("Command4")->click();
                      }}});
    // The slider makes no use of Return, so the key goes on to the window and its default button.
    // The call returns when the run has ended.
    QTest::keyClick(find("Slider1"), Qt::Key_Return);
    EXPECT_TRUE(running);
}

TEST_F(Form1Test, TheSliderSelectsAStreamAndTheArrowsFollowOnce)
{
    form.show();
    auto* slider = find<QSlider>("VScroll1");
    auto* arrows = find<QScrollBar>("HScroll1");
    // Counts the slider's changes. When the arrows follow the slider they must not send their
    // value back as a second selection, so the count has to stay at 1.
    QSignalSpy selections(slider, &QSlider::valueChanged);

    slider->setValue(2);
    EXPECT_EQ(selections.count(), 1);
    EXPECT_EQ(arrows->value(), 2);
    EXPECT_EQ(text("Label5"), "2");
    EXPECT_EQ(module.StreamIndex, 2);
    EXPECT_EQ(module.FlatFileName, "C:/flat2.txt");
    EXPECT_EQ(module.LogFileName, "C:/flat2.txt");
    EXPECT_EQ(form.windowTitle().toStdString(), "C:/flat2.txt");
    EXPECT_EQ(text("Label7"), "C:/flat2.txt");
    EXPECT_EQ(module.StreamCaption, "C:/flat1.txt") << "only the load sets it";

    // 7 is within the range of 1 to 20, but the roster fills entries 1 to 3. Selecting it must
    // clear the names instead of keeping those of stream 2.
    slider->setValue(7); // an entry that was never filled
    EXPECT_EQ(form.windowTitle().toStdString(), "");
    EXPECT_EQ(text("Label7"), "");
    EXPECT_EQ(module.FlatFileName, "");
    EXPECT_EQ(text("Label5"), "7");
}

TEST_F(Form1Test, TheArrowsSelectTheNextStreamAndStopAtTwenty)
{
    form.show();
    auto* slider = find<QSlider>("VScroll1");
    auto* arrows = find<QScrollBar>("HScroll1");
    slider->setValue(2);
    // The spy is set up after the slider has moved to 2, so that move is not counted.
    QSignalSpy selections(slider, &QSlider::valueChanged);

    // Does what a click on the arrow does: one single step, from 2 to 3.
    arrows->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(selections.count(), 1);
    EXPECT_EQ(slider->value(), 3);
    EXPECT_EQ(arrows->value(), 3);
    EXPECT_EQ(text("Label5"), "3");
    EXPECT_EQ(form.windowTitle().toStdString(), "C:/flat3.txt");
    EXPECT_EQ(module.FlatFileName, "C:/flat3.txt");

    slider->setValue(20);
    // Drops the change to 20 just made. A step beyond the maximum leaves the value at 20, and an
    // unchanged value sends no signal, so the count stays at 0.
    selections.clear();
    arrows->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(selections.count(), 0);
    EXPECT_EQ(text("Label5"), "20");
}

TEST_F(Form1Test, BoardPreviewOpensItsWindowBesideThisOneByItsAccessKey)
{
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Looks for the preview among the application's top-level windows. The cast on the last return
    // gives both returns the same type, which the lambda needs to have its return type deduced.
    const auto shownPreview = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<boardfeed::BoardPreview*>(window) && window->isVisible())
                return window;
        return static_cast<QWidget*>(nullptr);
    };
    QTest::keyClick(&form, Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(shownPreview() != nullptr); // a button's access key clicks it a moment later
    EXPECT_TRUE(form.isVisible()) << "the main window stays shown";
    EXPECT_NE(shownPreview()->windowTitle().indexOf(QStringLiteral("C:/Wall.pak")), -1);
}

TEST_F(Form1Test, ConfigureAndBackKeepsTheOldStreamUntilOneIsSelected)
{
    form.show();
    find<QPushButton>("Command2")->click();
    EXPECT_FALSE(form.isVisible());
    // The configuration window is found by its object name among the top-level windows, and the
    // same pointer serves for the second opening further down.
    QWidget* configuration = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("Roster"))
            configuration = window;
    ASSERT_NE(configuration, nullptr);
    EXPECT_TRUE(configuration->isVisible());

    // The keys are added at the end of the path in the field, which makes "C:/flat1.txt-new".
    QTest::keyClicks(control<QLineEdit>(*configuration, "Text1"), "-new");
    control<QPushButton>(*configuration, "Command2")->click(); // "&Exit" saves
    EXPECT_FALSE(configuration->isVisible());
    EXPECT_TRUE(form.isVisible());
    // Saving changes the entry in the roster at once. The title and FlatFileName were taken from
    // the entry when the stream was selected, so they keep the old path until the next selection.
    EXPECT_EQ(module.StreamFile.at(1), "C:/flat1.txt-new");
    EXPECT_EQ(form.windowTitle().toStdString(), "C:/flat1.txt");
    EXPECT_EQ(module.FlatFileName, "C:/flat1.txt");

    // Stream 1 is already selected, and setting a slider to the value it has sends no signal.
    // Going to 2 and back makes it a real selection that takes up the new path.
    find<QSlider>("VScroll1")->setValue(2);
    find<QSlider>("VScroll1")->setValue(1);
    EXPECT_EQ(form.windowTitle().toStdString(), "C:/flat1.txt-new");
    EXPECT_EQ(module.FlatFileName, "C:/flat1.txt-new");

    find<QPushButton>("Command2")->click();
    EXPECT_EQ(control<QLineEdit>(*configuration, "Text1")->text(), "C:/flat1.txt-new")
        << "shown again, not loaded again";
}

TEST_F(Form1Test, ASingleShotThroughTheWindow)
{
    form.show();
    QTest::mouseClick(find<QRadioButton>("Option1"), Qt::LeftButton);
    // The whole run happens inside this click, so the checks below see its final state.
    find<QPushButton>("Command1")->click();

    const Rows lines = windowtest::linesOf("flat1.txt");
    ASSERT_EQ(lines.size(), 1u);
    // A line of a single shot starts with "; ", while those of a continuous run start with a
    // number such as " 1; ".
    EXPECT_EQ(lines[0].rfind("; ", 0), 0u) << lines[0];
    // The single shot shows activity 200, whereas the continuous run begins its walk with 300.
    EXPECT_EQ(text("Label1_0"), "200");
    EXPECT_EQ(text("Label1_1"), "1");
    // A single shot writes the flat file and makes no packet file.
    EXPECT_FALSE(testsupport::fileExists(windowtest::onDrive("Wall.pak")));
    EXPECT_FALSE(visible("Command4"));
    EXPECT_TRUE(visible("Command2"));
    EXPECT_TRUE(visible("Slider1"));
    // The stream slider stays hidden when the run is over, although the buttons and the interval
    // slider come back.
    EXPECT_FALSE(visible("VScroll1"));
}

TEST_F(Form1Test, AContinuousRunFollowsTicksStreamChangesAndStop)
{
    form.show();
    // Hand-overs 1 to 3 belong to the walk over the three activities. By the fifth, the flat file
    // is in place, and the step there changes to stream 2. The tick at 6 starts a second refresh,
    // which writes that stream's file; the tick at 8 falls into its walk; and the step at 11 stops
    // the run.
    duringHandOvers({
        {1,
         [this] {
             EXPECT_TRUE(visible("Command4"));
             for (const char* name : {"Command2", "Command7", "Slider1", "VScroll1"})
                 EXPECT_FALSE(visible(name)) << name;
             EXPECT_EQ(background("Label6"), kDarkGreen);
             EXPECT_EQ(text("Label1_0"), "300") << "the walk begins on the first row";
         }},
        {4,
         [this] {
             // The three rows have been walked by now, but the file is not there under its own
             // name yet, so a reader cannot come across a half-written one.
             EXPECT_FALSE(testsupport::fileExists(windowtest::onDrive("flat1.txt")))
                 << "the refresh's flat file takes its place with its packet file";
         }},
        {5,
         [this] {
             EXPECT_EQ(windowtest::rowsOf("flat1.txt"), (Rows{" 1; 300", " 1; 200", " 7; 500"}));
             // The arrows still select a stream during a run, while VScroll1 is hidden. The change
             // takes effect on the module at once, and the rows already written for stream 1 stay
             // in their file.
             find<QScrollBar>("HScroll1")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
             EXPECT_EQ(module.FlatFileName, "C:/flat2.txt");
         }},
        {6,
         [this] {
             // The conversion after the change took the new stream's flat file, which is not written yet.
             EXPECT_EQ(bytesOf("Wall.pak"), "");
             // This tick comes after the first walk has ended and leaves the label green. The one
             // at hand-over 8 comes during the next walk and turns it red, which the step at 11
             // checks.
             tick();
             EXPECT_EQ(background("Label6"), kDarkGreen);
         }},
        {8, [this] { tick(); }}, // during the walk
        {11,
         [this] {
             EXPECT_EQ(background("Label6"), kDarkRed);
             QTest::mouseClick(find<QPushButton>("Command4"), Qt::LeftButton);
             // The controls come back within the click itself, before the run has returned to its
             // caller.
             EXPECT_TRUE(visible("Command2"));
             EXPECT_TRUE(visible("Slider1"));
         }},
    });
    QTest::mouseClick(find<QPushButton>("Command1"), Qt::LeftButton);

    // The call for a twelfth hand-over has been posted but not delivered, so the run ended after
    // Stop without handing over again.
    EXPECT_EQ(handOvers, 11);
    // The second stream's file has the complete walk in the same order, and the packet file has
    // one record for each of its three rows.
    EXPECT_EQ(windowtest::rowsOf("flat2.txt"), (Rows{" 1; 300", " 1; 200", " 7; 500"}));
    EXPECT_EQ(windowtest::packetRecords(), 3u);
    EXPECT_FALSE(visible("Command4"));
    EXPECT_TRUE(visible("Command2"));
    EXPECT_TRUE(visible("Command7"));
    EXPECT_FALSE(visible("VScroll1"));
    EXPECT_TRUE(boxes.notices.empty());
}

TEST_F(Form1Test, TheBeatAlternatesBetweenRunsToo)
{
    form.show();
    // Without a run, a tick just turns CycleDone over and the colour goes with it: red when it
    // becomes true, green when it becomes false.
    tick();
    EXPECT_EQ(background("Label6"), kDarkRed);
    EXPECT_TRUE(module.CycleDone);
    tick();
    EXPECT_EQ(background("Label6"), kDarkGreen);
    EXPECT_FALSE(module.CycleDone);
}

TEST_F(Form1Test, TheUsersChangeOfTheIntervalSetsTheTimerAndTheCaption)
{
    form.show();
    auto* interval = find<QSlider>("Slider1");
    // Right adds the single step, 30000 + 500 = 30500, and Page Up adds the page step, 30500 +
    // 1000 = 31500. The caption and the timer must both follow, or the window would show an
    // interval it does not keep.
    QTest::keyClick(interval, Qt::Key_Right);
    EXPECT_EQ(text("Label6"), "30500");
    EXPECT_EQ(find<QTimer>("Timer1")->interval(), 30500);
    QTest::keyClick(interval, Qt::Key_PageUp);
    EXPECT_EQ(text("Label6"), "31500");
    EXPECT_EQ(find<QTimer>("Timer1")->interval(), 31500);
}

TEST_F(Form1Test, ADatabaseFailureThroughTheWindowLeavesItIdle)
{
    // The database is removed before the start, so the run fails on its first use of it. SetUp
    // writes the activities again for the next test.
    testsupport::removeOnDrive("activity.sqlite");
    form.show();
    find<QPushButton>("Command1")->click();
    // One failure gives one message box, and the buttons return to their idle state afterwards.
    EXPECT_EQ(boxes.notices.size(), 1u);
    EXPECT_TRUE(visible("Command2"));
    EXPECT_TRUE(visible("Slider1"));
    EXPECT_FALSE(visible("Command4"));
}

#ifndef Q_OS_WIN
TEST_F(Form1Test, DisplayLogOpensTheFlatFileAsOneArgument)
{
    // The path has spaces, a semicolon and the words of a shell command in it. It must reach the
    // program as one argument, neither split at the spaces nor read by a shell.
    windowtest::writeRoster({{"C:/my logs/flat 1.txt;rm -rf x", ";Odd"}});
    form.show();
    // Records the program starts, so the test can compare each program and its arguments.
    testsupport::RecordProgramStarts starts;

    find<QPushButton>("Command6")->click();
    // The setting may hold options as well: it is split into the program and its arguments, and
    // the path is added as the last one. Without a setting, the file goes to xdg-open.
    windowtest::setEditor(QStringLiteral("my-editor --new-window"));
    find<QPushButton>("Command6")->click();
    EXPECT_TRUE(boxes.notices.empty());
    find<QSlider>("VScroll1")->setValue(2); // no path: said, and no editor on no file
    find<QPushButton>("Command6")->click();

    // The editor is a program of the system and knows no drive letters, so it has to be given the
    // native path and not "C:/my logs/...".
    const std::string path = TestEnvironment::instance().nativeOnDrive('c', "my logs/flat 1.txt;rm -rf x");
    // Three clicks make two starts, because the stream without a path gives a message instead.
    ASSERT_EQ(starts.starts.size(), 2u);
    EXPECT_EQ(starts.starts[0].program, "xdg-open");
    EXPECT_EQ(starts.starts[0].arguments, (Rows{path}));
    EXPECT_EQ(starts.starts[1].program, "my-editor");
    EXPECT_EQ(starts.starts[1].arguments, (Rows{"--new-window", path}));
    EXPECT_EQ(boxes.notices, (Rows{"Stream 2 has no flat file: there is no log to display."}));
}
#endif

TEST_F(Form1Test, AnEditorThatCannotBeStartedIsShownInAMessageBox)
{
    form.show();
    // Replaces the starter with one that fails the way a missing program does, so the result does
    // not depend on what is installed.
    platform::setProgramStarter(
        [](const std::string&, const std::vector<std::string>&, const platform::ProgramFailed&) {
            throw platform::PlatformError(platform::ErrorNumber::ProgramStartFailed,
                                          "The program xdg-open could not be started");
        });
    find<QPushButton>("Command6")->click();
    // Put back before the checks, because a failing ASSERT leaves the test at once and the next
    // tests would keep the failing starter.
    platform::setProgramStarter(nullptr);
    ASSERT_EQ(boxes.notices.size(), 1u);
    EXPECT_NE(boxes.notices[0].find("could not be started"), std::string::npos);
}

TEST_F(Form1Test, QuitAndTheFrameEndTheProgram)
{
    form.show();
    // While this object exists, ending the program throws ProgramEnded instead of ending the test
    // program.
    testsupport::CatchProgramEnd catchEnd;
    EXPECT_THROW(QTest::mouseClick(find<QPushButton>("Command5"), Qt::LeftButton), testsupport::ProgramEnded);

    QCloseEvent close;
    EXPECT_THROW(form.closeEvent(&close), testsupport::ProgramEnded);
    // A new event starts out as accepted, so closeEvent must have refused it before it ended the
    // program.
    EXPECT_FALSE(close.isAccepted());
}

TEST_F(Form1Test, QuitDuringARunEndsItWithTheFlatFileClosed)
{
    form.show();
    bool ended = false;
    duringHandOvers({{1, [&] {
                          // A failing ASSERT leaves this step but not the run, which then goes on
                          // until the hundredth hand-over presses Stop.
                          ASSERT_TRUE(platform::SequentialFiles::instance().isOpen(module.FlatFileNr));
                          testsupport::CatchProgramEnd catchEnd;
                          // Caught within the step, so that the exception does not travel out
                          // through the event handling and the run around it.
                          try {
                              find<QPushButton>("Command5")->click();
                          } catch (const testsupport::ProgramEnded&) {
                              ended = true;
                          }
                          // The file must already be closed when the program ends, not merely once
                          // the run has come to its own end.
                          EXPECT_FALSE(platform::SequentialFiles::instance().isOpen(module.FlatFileNr));
                          find<QPushButton>("Command4")->click(); // the test's own end of the run
                      }}});
    find<QPushButton>("Command1")->click();
    EXPECT_TRUE(ended);
    EXPECT_EQ(windowtest::rowsOf("flat1.txt"), (Rows{" 1; 300"})) << "what was written before the end stays";
}

// A press held longer than the controls' auto-repeat waits still selects the next stream only.
TEST_F(Form1Test, AHeldPressOnEitherStreamControlSelectsOnce)
{
    form.show();
    for (const char* name : {"VScroll1", "HScroll1"}) {
        SCOPED_TRACE(name);
        auto* pressed = find<QAbstractSlider>(name);
        const int before = pressed->value();
        // The point to press at the end of the control that raises its value.
        const QPoint at = windowtest::upperEnd(*pressed);
        QTest::mousePress(pressed, Qt::LeftButton, {}, at);
        QTest::qWait(windowtest::kLongerThanAutoRepeatMs);
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, at);
        // The first pass goes from stream 1 to 2, the second from 2 to 3. Each compares both
        // controls, the module and the label, so an extra step in one of them shows up too.
        EXPECT_EQ(find<QSlider>("VScroll1")->value(), before + 1);
        EXPECT_EQ(find<QScrollBar>("HScroll1")->value(), before + 1);
        EXPECT_EQ(module.StreamIndex, before + 1);
        EXPECT_EQ(text("Label5"), std::to_string(before + 1));
    }
}

TEST_F(Form1Test, AHeldPressOnTheArrowsDuringARunSelectsOnce)
{
    form.show();
    // The arrows alone are tested here, because the slider is hidden during a run. The wait
    // handles events inside this step, and the next step is not posted until it is over, so the
    // press is held and released within one hand-over.
    duringHandOvers({{2, [this] {
                          auto* arrows = find<QScrollBar>("HScroll1");
                          const QPoint at = windowtest::upperEnd(*arrows);
                          QTest::mousePress(arrows, Qt::LeftButton, {}, at);
                          QTest::qWait(windowtest::kLongerThanAutoRepeatMs);
                          QTest::mouseRelease(arrows, Qt::LeftButton, {}, at);
                          EXPECT_EQ(arrows->value(), 2);
                          EXPECT_EQ(module.FlatFileName, "C:/flat2.txt");
                          find<QPushButton>("Command4")->click();
                      }}});
    find<QPushButton>("Command1")->click();
    EXPECT_EQ(module.StreamIndex, 2);
    EXPECT_EQ(text("Label5"), "2");
}

// A long walk: the hand-overs let the window paint only now and then, but the labels are set on
// every row, Stop is handled at the next hand-over and the walk ends after its current step.
class Form1LongWalkTest : public Form1Test {
protected:
    void SetUp() override
    {
        // The base SetUp writes the roster and clears old files; its three activities are then
        // replaced by the long list.
        Form1Test::SetUp();
        std::vector<boardfeed::ActivityRecord> rows;
        for (long long n = 0; n < kRows; ++n)
            rows.push_back(windowtest::problem(10000 + n, 101, "ACME"));
        windowtest::useActivities(rows);
    }
    // The activity number of a flat-file line " 1; 10042;...".
    static std::string numberIn(const std::string& line) { return line.substr(4, line.find(';', 4) - 4); }

    // Enough rows for a long walk, with the numbers 10000 to 12999.
    static constexpr long long kRows = 3000;
};

TEST_F(Form1LongWalkTest, TheLabelsShowTheLastRowOfTheWalk)
{
    form.show();
    std::string shownAtEnd;
    // With an interval of 0 the timer fires whenever events are handled. It waits for Running and
    // CycleDone together, which is the pause after a finished walk, reads the label and then stops
    // the run.
    QTimer stopAfterTheWalk;
    QObject::connect(&stopAfterTheWalk, &QTimer::timeout, [&] {
        if (module.Running && module.CycleDone) {
            shownAtEnd = text("Label1_0");
            find<QPushButton>("Command4")->click();
        }
    });
    stopAfterTheWalk.start(0);
    find<QPushButton>("Command1")->click();

    const Rows lines = windowtest::linesOf("flat1.txt");
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kRows));
    // Compared with the last line of the file and not with a fixed number, so the test does not
    // depend on the order in which the query returns the rows.
    EXPECT_EQ(shownAtEnd, numberIn(lines.back()));
    EXPECT_EQ(text("Label1_0"), numberIn(lines.back()));

    // The paints held back during the run come once it has ended: the screen shows the last row.
    QTest::qWait(100);
    for (const char* name : {"Label1_0", "Label1_1", "Label1_2"}) {
        QWidget* label = find(name);
        const QRect onScreen(label->mapTo(&form, QPoint(0, 0)), label->size());
        // Takes the label's area from what is really on the screen, whereas grab() below paints
        // the label anew. If a held-back paint never came, the two pictures would differ although
        // the label's text is right.
        const QImage shown = form.screen()->grabWindow(form.winId()).toImage().copy(onScreen);
        // Both pictures are brought to one format first, so that a different pixel layout does not
        // count as a difference.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
                  label->grab().toImage().convertToFormat(QImage::Format_RGB32))
            << name;
    }
}

TEST_F(Form1LongWalkTest, StopDuringTheWalkEndsItAfterTheCurrentStep)
{
    form.show();
    std::string shownAtStop;
    // One row is written before each hand-over, so 50 rows exist when Stop is pressed here.
    duringHandOvers({{50, [&] {
                          shownAtStop = text("Label1_0");
                          QTest::mouseClick(find<QPushButton>("Command4"), Qt::LeftButton);
                      }}});
    find<QPushButton>("Command1")->click();

    const Rows lines = windowtest::linesOf("flat1.txt");
    ASSERT_EQ(lines.size(), 51u) << "the row before each of the 50 hand-overs, and the one after the Stop";
    // Index 49 is the fiftieth row, the one showing when Stop was pressed. Index 50 is the row of
    // the step that was still finished, and the labels must end on it.
    EXPECT_EQ(shownAtStop, numberIn(lines[49]));
    EXPECT_EQ(text("Label1_0"), numberIn(lines[50]));
    // A stopped walk is still turned into packets, one for each row written so far.
    EXPECT_EQ(windowtest::packetRecords(), 51u);
    EXPECT_FALSE(visible("Command4"));
}

} // namespace

namespace {

// A long error, such as PostgreSQL's of three lines, fills the status strip's two lines and no
// more: the window and every other control keep their size and place, and the whole text is in
// the tooltip and for the screen reader.
TEST_F(Form1Test, AThreeLineErrorKeepsTheWindowAndItsControlsWhereTheyWere)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Lets the layout settle before the places are noted; otherwise a late first layout would look
    // like a shift caused by the error.
    QApplication::processEvents();
    const QSize windowSize = form.size();
    std::map<std::string, QRect> places;
    // Widgets without a name are left out because they could not be found again by name for the
    // comparison.
    for (QWidget* widget : form.findChildren<QWidget*>())
        if (!widget->objectName().isEmpty() && widget->isVisible())
            places[widget->objectName().toStdString()] = QRect(widget->mapTo(&form, QPoint()), widget->size());
    auto* strip = find<platform::StatusStrip>("Data1");

    const QString error = QStringLiteral(
        "Board stale since 08:30:15: Error 300: The activity database cannot be opened: connection to server at "
        "\"db.example.org\" (192.0.2.7), port 5432 failed: FATAL:  password authentication failed for user "
        "\"board\"\nconnection to server at \"db.example.org\" (192.0.2.7), port 5432 failed: FATAL:  no "
        "pg_hba.conf entry for host \"192.0.2.1\", user \"board\", database \"activity\", no encryption\n"
        "[unixODBC]could not connect to server (no good refresh yet)");
    // The second text is extra detail that goes into the tooltip and not into the strip's own
    // text.
    strip->setStatus(error, QStringLiteral("Packet file: C:/Wall.pak"));
    QApplication::processEvents();

    EXPECT_EQ(form.size(), windowSize);
    for (const auto& [name, place] : places) {
        const QWidget* widget = form.findChild<QWidget*>(QString::fromStdString(name));
        EXPECT_EQ(QRect(widget->mapTo(&form, QPoint()), widget->size()), place) << name;
    }
    const QStringList lines = strip->shownLines();
    // Must hold before the last line is read below.
    ASSERT_EQ(lines.size(), platform::StatusStrip::kLines);
    // The ellipsis character at the end tells the user that the text was cut and that there is
    // more in the tooltip.
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << lines.back().toStdString();
    // Each line is measured in the strip's own font, since a line wider than the contents would be
    // clipped without any sign of it.
    for (const QString& line : lines)
        EXPECT_LE(strip->fontMetrics().horizontalAdvance(line), strip->contentsRect().width()) << line.toStdString();
    EXPECT_EQ(strip->text(), error);
    EXPECT_EQ(strip->toolTip(), error + QStringLiteral("\nPacket file: C:/Wall.pak"));

    // A text that fits is shown whole.
    const QString shortStatus = QStringLiteral("Rows of the Start at 08:30:15 (0 s ago)");
    strip->setStatus(shortStatus, QString());
    // The short text may still be wrapped at a space, so the lines are joined with one before the
    // comparison.
    EXPECT_EQ(strip->shownLines().join(QLatin1Char(' ')), shortStatus);
    // With no detail given, the tooltip is the status alone, without an empty line after it, and
    // nothing of the earlier error is left.
    EXPECT_EQ(strip->toolTip(), shortStatus);
    EXPECT_EQ(form.size(), windowSize);
}

} // namespace
