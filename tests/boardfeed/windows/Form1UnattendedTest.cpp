// The main window run from the command line: the options set its controls and start a run that
// no one attends, a failing start is tried again at every tick, and the Data1 strip tells how
// the run is doing.
#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/windows/CommandLine.h"
#include "boardfeed/windows/Form1.h"

#include "platform/core/SequentialFiles.h"
#include "platform/widgets/WindowLook.h"

#include "Scripted.h"
#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using windowtest::bytesOf;
using windowtest::control;
using Rows = std::vector<std::string>;

// Each test gets a fresh form, and the disk is prepared between the form's construction and its
// show. A refreshing run goes on inside ApplyCommandLine until Stop is pressed, so a test calls
// stopWhen before it and reads the result after it.
class Form1UnattendedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        windowtest::clearDatabaseSettings();
        windowtest::writeRoster({{"C:/flat1.txt", ";First"}, {"C:/flat2.txt", ";Second"}, {"C:/flat3.txt", ";Third"}});
        windowtest::useActivities(windowtest::threeProblems());
        // The stop conditions take the existence of these files as the sign that the run has
        // written. A Wall.pak left by an earlier test would meet them at the first poll.
        for (const char* name : {"flat1.txt", "flat2.txt", "Wall.pak"})
            testsupport::removeOnDrive(name);
        form.show();
    }
    // The file table is a singleton that outlives the test, so a file left open here would still
    // be open in the next one.
    void TearDown() override { platform::SequentialFiles::instance().closeAll(); }

    template <typename Control = QWidget>
    Control* find(const char* name)
    {
        return control<Control>(form, name);
    }
    QLabel* data1() { return find<QLabel>("Data1"); }
    // Asks whether the control would show within the form, so the answer depends on the control's
    // own state and not on whether the form itself is on screen.
    bool visible(const char* name) { return find(name)->isVisibleTo(&form); }

    // Presses Stop as soon as the condition holds, checked from within the run's hand-overs.
    void stopWhen(std::function<bool()> condition)
    {
        // Kept in a member because the timer calls it after this method has returned. Call it once
        // per test, since each call adds another connection to poll.
        stopCondition = std::move(condition);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            // After 10 seconds Stop is pressed even if the condition never held, so a run that
            // writes nothing ends in failed expectations instead of hanging the test.
            if (stopCondition() || sincePoll.elapsed() > 10000) {
                // Stopped before the click, so that events handled during the click cannot press
                // Stop a second time.
                poll.stop();
                find<QPushButton>("Command4")->click();
            }
        });
        sincePoll.start();
        poll.start(5);
    }

    testsupport::ScriptedMessageBoxes boxes;
    boardfeed::Module1 module;
    // The order of these members matters: query holds on to passwords, and form is built from all
    // three, so they must be constructed before it and destroyed after it.
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query{passwords};
    boardfeed::Form1 form{module, query, passwords};
    QTimer poll;
    QElapsedTimer sincePoll;
    std::function<bool()> stopCondition;
};

TEST_F(Form1UnattendedTest, StartWithStreamTwoRunsThatStreamAndTheStripTellsTheRefresh)
{
    EXPECT_EQ(data1()->text(), "Data1") << "before the first run";
    boardfeed::CommandLineOptions options;
    options.start = true;
    options.stream = 2;
    // Waits for both files, because the checks below read the rows of one and the records of the
    // other.
    stopWhen([this] { return testsupport::existsOnDrive("flat2.txt") && testsupport::existsOnDrive("Wall.pak"); });
    form.ApplyCommandLine(options);

    EXPECT_EQ(find<QLabel>("Label5")->text(), "2");
    // The order counts as well as the content: 300 comes before 200, and 500 follows last. The
    // same three rows give three packet records.
    EXPECT_EQ(windowtest::rowsOf("flat2.txt"), (Rows{" 1; 300", " 1; 200", " 7; 500"}));
    EXPECT_EQ(windowtest::packetRecords(), 3u);
    // A time follows this prefix and changes with each run, so only the fixed start is compared.
    // The tooltip repeats the whole strip text as its first line and ends with the packet file's
    // path.
    EXPECT_TRUE(data1()->text().startsWith("Rows of the Start at ")) << data1()->text().toStdString();
    EXPECT_TRUE(data1()->toolTip().startsWith(data1()->text() + QStringLiteral("\n3 rows, written ")))
        << data1()->toolTip().toStdString();
    EXPECT_TRUE(data1()->toolTip().endsWith(QString::fromStdString("Packet file: " + testsupport::onDrive("Wall.pak"))))
        << data1()->toolTip().toStdString();
    EXPECT_FALSE(visible("Command4"));
    EXPECT_TRUE(boxes.notices.empty());
}

TEST_F(Form1UnattendedTest, SingleShotAndSevTwoSetTheirControlsBeforeTheStart)
{
    boardfeed::CommandLineOptions options;
    options.start = true;
    options.singleShot = true;
    options.severityTwo = true;
    // No stopWhen is needed here: a single-shot run ends by itself and the call returns.
    form.ApplyCommandLine(options);

    EXPECT_TRUE(find<QRadioButton>("Option1")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("Check1")->isChecked());
    const std::vector<std::string> lines = windowtest::linesOf("flat1.txt");
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the line begins with "; ".
    EXPECT_EQ(lines[0].rfind("; ", 0), 0u) << lines[0];
    EXPECT_FALSE(testsupport::existsOnDrive("Wall.pak"));
    EXPECT_EQ(module.SeverityTwoClause, "'2',");
}

// The interval moves the slider, and through it the timer and the caption, as the user's move
// does; the run started then refreshes at that interval.
TEST_F(Form1UnattendedTest, TheIntervalMovesTheSliderBeforeTheStart)
{
    auto* slider = find<QSlider>("Slider1");
    EXPECT_EQ(slider->value(), 30000) << "the load's";
    // A QSlider cuts a value outside its range to the nearest end, so these limits must match
    // those of the options, or a permitted interval would be changed without notice.
    EXPECT_EQ(slider->minimum(), boardfeed::CommandLineOptions::kShortestIntervalMs);
    EXPECT_EQ(slider->maximum(), boardfeed::CommandLineOptions::kLongestIntervalMs);
    boardfeed::CommandLineOptions options;
    options.intervalMs = 2500;
    options.start = true;
    // Starts at 0, which no poll would read from a timer set to 2500, so a run that was never
    // polled fails the check. The reference stays good because the run ends before this test does.
    int intervalDuringTheRun = 0;
    stopWhen([this, &intervalDuringTheRun] {
        intervalDuringTheRun = find<QTimer>("Timer1")->interval();
        return testsupport::existsOnDrive("Wall.pak");
    });
    form.ApplyCommandLine(options);

    EXPECT_EQ(intervalDuringTheRun, 2500);
    EXPECT_EQ(slider->value(), 2500);
    EXPECT_EQ(find<QTimer>("Timer1")->interval(), 2500);
    EXPECT_EQ(find<QLabel>("Label6")->text(), "2500");
}

TEST_F(Form1UnattendedTest, OptionsWithoutStartOnlySetTheControls)
{
    boardfeed::CommandLineOptions options;
    options.stream = 3;
    options.singleShot = true;
    form.ApplyCommandLine(options);

    EXPECT_EQ(find<QLabel>("Label5")->text(), "3");
    EXPECT_TRUE(find<QRadioButton>("Option1")->isChecked());
    EXPECT_FALSE(testsupport::existsOnDrive("flat3.txt"));
    EXPECT_EQ(data1()->text(), "Data1");
}

TEST_F(Form1UnattendedTest, AFailingStartIsTriedAgainAtEveryTickWithoutABox)
{
    // SetUp has just created this database; removing it is what makes the start fail.
    testsupport::removeOnDrive("activity.sqlite");
    boardfeed::CommandLineOptions options;
    options.start = true;
    // No stopWhen here either: after a failed start the call returns and the form waits for its
    // next tick, with Stop still on show.
    form.ApplyCommandLine(options);

    EXPECT_TRUE(boxes.notices.empty());
    EXPECT_TRUE(visible("Command4")) << "Stop can end the waiting";
    EXPECT_TRUE(data1()->text().startsWith("Board stale since ")) << data1()->text().toStdString();
    EXPECT_TRUE(data1()->text().contains("C:/activity.sqlite")) << data1()->text().toStdString();
    EXPECT_TRUE(data1()->text().endsWith("(no good refresh yet)")) << data1()->text().toStdString();
    EXPECT_EQ(form.windowTitle().toStdString(), "Board stale - C:/flat1.txt");
    // The style sheet is searched for the colour as text in the form #rrggbb, worked out from the
    // form's own palette so that the check holds under any theme.
    EXPECT_TRUE(data1()->styleSheet().contains(platform::failureColour(form.palette()).name()))
        << data1()->styleSheet().toStdString();

    windowtest::useActivities(windowtest::threeProblems());
    // Armed only now, because this is the first start that can succeed and keep running until
    // Stop.
    stopWhen([] { return testsupport::existsOnDrive("Wall.pak"); });
    // Fires the tick by hand, so the test need not wait for the interval to pass. The events
    // processed next let anything the tick has queued run before the checks.
    QMetaObject::invokeMethod(find<QTimer>("Timer1"), "timeout");
    QCoreApplication::processEvents();

    EXPECT_EQ(windowtest::rowsOf("flat1.txt"), (Rows{" 1; 300", " 1; 200", " 7; 500"}));
    EXPECT_TRUE(data1()->text().startsWith("Rows of the Start at ")) << data1()->text().toStdString();
    EXPECT_EQ(form.windowTitle().toStdString(), "C:/flat1.txt") << "the live board's title has no fault mark";
    // Recovery has to undo both marks of the fault, the title and the colour; an empty style sheet
    // shows that the colour is gone.
    EXPECT_TRUE(data1()->styleSheet().isEmpty());
    EXPECT_TRUE(boxes.notices.empty());
}

} // namespace
