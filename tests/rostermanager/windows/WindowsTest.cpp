// The two windows: their controls as the user sees them, and the wiring of each control to the
// editor and the chooser, driven by clicks and keys on headless windows.
#include "rostermanager/core/Module1.h"
#include "rostermanager/windows/Form1.h"

#include "platform/widgets/FileListBoxes.h"

#include "CaseNames.h"
#include "EditorWindowTest.h"
#include "RosterManagerTestSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

namespace {

using namespace rostermanagertest;
using rostermanager::Form1;
using rostermanager::Module1;
using testsupport::TestEnvironment;

using testsupport::makeFolder;

using Form1Test = EditorWindowTest;

// One row of the table below: the object name that finds the control, and the texts it must show.
// A null caption skips the caption check, while an empty one demands an empty text.
struct ControlCase {
    const char* name;
    const char* caption; // nullptr: the control has none
    const char* toolTip;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ControlCase; failures then show the control's name.
void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

// Each row of the table runs as a test of its own, on a newly built fixture.
class Form1Controls : public Form1Test, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(Form1Controls, ShowCaptionAndToolTip)
{
    const ControlCase& c = GetParam();
    QWidget* widget = control<QWidget>(c.name);
    ASSERT_NE(widget, nullptr);
    // Reading the text as a property serves labels, buttons and text boxes alike, without a cast.
    // The "&" of a shortcut key is part of that text, so the table spells it out.
    if (c.caption) {
        EXPECT_EQ(widget->property("text").toString(), QString::fromLatin1(c.caption));
    }
    EXPECT_EQ(widget->toolTip(), QString::fromLatin1(c.toolTip));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Form1Controls,
    ::testing::Values(ControlCase{"Label1", "Roster Manager", ""},
                      ControlCase{"File1", nullptr, "Select the File name to write to ini file"},
                      ControlCase{"Drive1", nullptr, "Select the drive of File to write to ini file"},
                      ControlCase{"Dir1", nullptr, "Select the directory of File to write to ini file"},
                      ControlCase{"Label2", "&File Name", ""}, ControlCase{"Text1", " ", "Ini File Line"},
                      ControlCase{"Label3", "&Description", ""}, ControlCase{"Text3", "", "Ini Line Description"},
                      ControlCase{"Command1", "&Add file name to Ini Array", "Store above into array"},
                      ControlCase{"Command5", "&Change INI File", "Change the File or File Name of INI file"},
                      ControlCase{"Command3", "&Write INI File", "Write Array to Ini File"},
                      ControlCase{"Command4", "&Load from INI File", "Load array from the  content of the Ini file"},
                      ControlCase{"Command2", "&Exit", "Close this form"},
                      ControlCase{"Text2", "", "Ini  (Array) Line Number"}, ControlCase{"VScroll1", nullptr, ""}),
    [](const auto& info) { return testsupport::caseName(info.index, info.param.name); });

TEST_F(Form1Test, LooksAsTheEditorShould)
{
    EXPECT_EQ(form.windowTitle(), "Roster Manager");
    auto* banner = control<QLabel>("Label1");
    EXPECT_EQ(banner->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(banner->font().pointSize(), 18);
    EXPECT_TRUE(banner->font().bold());
    EXPECT_EQ(banner->alignment(), Qt::AlignCenter);
    for (const char* bold : {"Command1", "Command2"}) {
        EXPECT_EQ(control<QPushButton>(bold)->font().pointSize(), 12) << bold;
        EXPECT_TRUE(control<QPushButton>(bold)->font().bold()) << bold;
    }
    auto* lineNumber = control<QLineEdit>("Text2");
    EXPECT_EQ(lineNumber->palette().color(QPalette::Base), QColor(0x80, 0xFF, 0xFF));
    EXPECT_EQ(lineNumber->font().family(), "Times New Roman");
    EXPECT_EQ(lineNumber->font().pointSize(), 36);
    // Only the square shape is fixed here, not the size of the box.
    EXPECT_EQ(lineNumber->width(), lineNumber->height());
    auto* scrollBar = control<QScrollBar>("VScroll1");
    EXPECT_EQ(scrollBar->minimum(), 1);
    EXPECT_EQ(scrollBar->maximum(), 30);
    EXPECT_EQ(scrollBar->value(), 1);
}

TEST_F(Form1Test, TheScrollBarShowsItsLineAndAddStoresTheBoxesThere)
{
    // The bar starts at 1, so a single step moves it to 2, and both the line box and the module
    // must follow.
    control<QScrollBar>("VScroll1")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(text("Text2"), "2");
    EXPECT_EQ(module.RosterLines, 2);

    type("Text1", "C:/logs/flat.txt");
    type("Text3", "Flat");
    type("Text2", "7"); // changes nothing
    click("Command1");
    EXPECT_EQ(module.RosterTexts.at(2), "C:/logs/flat.txt");
    EXPECT_EQ(module.RosterDescriptions.at(2), "Flat");
    EXPECT_EQ(module.RosterLines, 2);
}

TEST_F(Form1Test, WriteAndLoadGoThroughTheCurrentRosterFile)
{
    // This path is on drive C of the test environment, so bytesOf("window.ini") below reads the
    // very file that the editor writes.
    module.CurrentRosterPath = "C:\\window.ini";
    type("Text1", "C:/logs/flat.txt");
    type("Text3", "Flat");
    click("Command3");
    // Command1 was not clicked, so writing has to store the boxes first. The description "Flat"
    // goes to the file as ";Flat".
    EXPECT_EQ(bytesOf("window.ini"), line(";Ini File =C:\\window.ini") + line(";Flat") + line("C:/logs/flat.txt"));

    // Spoils the box, so that finding the old text again proves that it came from the file.
    type("Text1", "changed");
    click("Command4");
    EXPECT_EQ(text("Text1"), "C:/logs/flat.txt");
    // The semicolon written before the description is kept on loading: "Flat" comes back as
    // ";Flat".
    EXPECT_EQ(text("Text3"), ";Flat");
    EXPECT_EQ(text("Text2"), "1");
}

TEST_F(Form1Test, ExitEndsTheProgramWithoutWriting)
{
    // On Windows the drives are not emptied between tests, and a my.ini left there would make the
    // last check fail.
    std::remove(onDrive("my.ini").c_str());
    type("Text1", "C:/unsaved.txt");
    // Has to be in place before the click, so that the end of the program arrives as an exception
    // that the test can catch.
    testsupport::CatchProgramEnd catchEnd;
    EXPECT_THROW(control<QPushButton>("Command2")->click(), testsupport::ProgramEnded);
    EXPECT_FALSE(existsOnDrive("my.ini"));
}

TEST_F(Form1Test, ClosingTheFrameEndsTheProgramAsExitDoes)
{
    testsupport::CatchProgramEnd catchEnd;
    QCloseEvent close;
    EXPECT_THROW(QApplication::sendEvent(&form, &close), testsupport::ProgramEnded);
    // A QCloseEvent starts out accepted, so this holds only if the form's handler refused the
    // event before the exception left it.
    EXPECT_FALSE(close.isAccepted());
}

TEST_F(Form1Test, ADriveChangeMovesTheDirectoryListAndTheFileListFollows)
{
    auto* drives = control<platform::DriveListBox>("Drive1");
    auto* dirs = control<platform::DirListBox>("Dir1");
    auto* files = control<platform::FileListBox>("File1");
    // Starts on drive C, so that choosing D below is a real change.
    drives->SetDrive("c:");
    dirs->SetPath("C:/");
    // The test environment prepares only drive C; an empty relative name makes the root folder of
    // D.
    makeFolder(TestEnvironment::instance().nativeOnDrive('d', ""));

    drives->SetDrive("d:");
    // Only the drive was set: the directory list follows it, and the file list follows the
    // directory list.
    EXPECT_EQ(dirs->Path(), "D:/");
    EXPECT_EQ(files->Path(), "D:/");
    EXPECT_TRUE(boxes.notices.empty());
}

TEST_F(Form1Test, ClickingAFilePutsItsPathAndNameIntoTheBoxes)
{
    makeFolder(onDrive("picked"));
    testsupport::writeBytes(onDrive("picked/flat.txt"), "x");
    auto* files = control<platform::FileListBox>("File1");
    control<platform::DirListBox>("Dir1")->SetPath("C:/picked");
    ASSERT_EQ(files->Path(), "C:/picked");

    // The row may appear some time after the path is set, and without it there is no item
    // rectangle to click on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return files->model()->rowCount(files->rootIndex()) == 1; }));
    const QModelIndex file = files->model()->index(0, 0, files->rootIndex());
    // Item views take mouse events on their viewport, and visualRect is given in the viewport's
    // coordinates.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(file).center());
    EXPECT_EQ(text("Text1"), "C:/picked/flat.txt");
    EXPECT_EQ(text("Text3"), "flat.txt");
    EXPECT_EQ(module.RosterTexts.at(1), ""); // stored only by Add or Write
}

TEST_F(Form1Test, AnUnreadableDriveIsReportedAndTheListsStayWhereTheyWere)
{
    auto* drives = control<platform::DriveListBox>("Drive1");
    auto* dirs = control<platform::DirListBox>("Dir1");
    auto* files = control<platform::FileListBox>("File1");
    dirs->SetPath("C:/");
    // A drive whose medium is gone: its place holds no folder.
    testsupport::writeBytes(TestEnvironment::instance().drivesFolder() + "/u", "");

    drives->SetDrive("u:");
    ASSERT_EQ(boxes.notices.size(), 1u);
    // Only the drive's path is looked for, so the rest of the message may change freely.
    EXPECT_NE(boxes.notices[0].find("U:/"), std::string::npos) << boxes.notices[0];
    // The drive list goes back to its former drive, so that the three lists still agree.
    EXPECT_EQ(drives->Drive(), "c:");
    EXPECT_EQ(dirs->Path(), "C:/");
    EXPECT_EQ(files->Path(), "C:/");

    type("Text1", "still usable");
    click("Command1");
    EXPECT_EQ(module.RosterTexts.at(1), "still usable");
}

TEST_F(Form1Test, AnErrorFromTheRosterIsShownAndTheWindowStaysUsable)
{
    putBytes("huge.ini", headedFileOf("C:\\huge.ini", 32768));
    module.CurrentRosterPath = "C:\\huge.ini";
    click("Command4");
    ASSERT_EQ(boxes.notices.size(), 1u);
    EXPECT_NE(boxes.notices[0].find("Overflow"), std::string::npos) << boxes.notices[0];

    // The file written next holds a single entry, which also shows that the failed load left no
    // lines behind to be written. The empty description becomes a bare ";".
    module.CurrentRosterPath = "C:\\after.ini";
    type("Text1", "after.txt");
    click("Command3");
    EXPECT_EQ(bytesOf("after.ini"), line(";Ini File =C:\\after.ini") + line(";") + line("after.txt"));
}

TEST_F(Form1Test, TheChooserPicksTheRosterFileAndKeepsItsStateBetweenShowings)
{
    // Scripted before the click, because the chooser asks for a file when it is first shown; an
    // empty script would count as cancel.
    dialog.choices.push_back("C:/chosen.ini");
    click("Command5");
    QWidget* chooser = chooserWindow();
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->windowTitle(), "Form2");
    EXPECT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(text("Text1", chooser), "C:/chosen.ini");

    click("Command1", chooser);
    EXPECT_EQ(module.CurrentRosterPath, "C:/chosen.ini");
    EXPECT_EQ(control<QLineEdit>("Text1", chooser)->palette().color(QPalette::Base), QColor(0, 0xFF, 0));

    type("Text1", "C:/typed.ini", chooser);
    click("Command3", chooser);
    EXPECT_EQ(bytesOf("typed.ini").substr(0, 26), line(";Ini File =C:/typed.ini"));
    // The typed path was written to, yet the path taken over by Command1 stays the current one.
    EXPECT_EQ(module.CurrentRosterPath, "C:/chosen.ini");

    click("Command2", chooser);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_TRUE(form.isVisible());

    click("Command5");
    // Still one request: the second showing opens no dialog and keeps the typed text and the green
    // ground. The pointer from the first showing is used again, so the chooser must be hidden, not
    // destroyed.
    EXPECT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(text("Text1", chooser), "C:/typed.ini");
    EXPECT_EQ(control<QLineEdit>("Text1", chooser)->palette().color(QPalette::Base), QColor(0, 0xFF, 0));
}

TEST_F(Form1Test, ClosingTheChoosersFrameReturnsToTheEditor)
{
    click("Command5");
    QWidget* chooser = chooserWindow();
    ASSERT_NE(chooser, nullptr);
    // No choice is scripted, so the dialog is cancelled and the box keeps the search pattern.
    EXPECT_EQ(text("Text1", chooser), "C:\\*.ini");

    // The chooser is asked for its visibility afterwards, so closing it must not delete it.
    chooser->close();
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_TRUE(form.isVisible());
}

TEST_F(Form1Test, TextBoxesHoldTextsOfAnyLength)
{
    // Longer than a text box holds by default.
    const std::string longText(40000, 'x');
    putBytes("long.ini", line(";Ini File =C:\\long.ini") + line(";long") + line(longText));
    module.CurrentRosterPath = "C:\\long.ini";
    click("Command4");
    // A QLineEdit cuts its text at 32767 characters unless told otherwise, so 40000 would come
    // back shorter.
    EXPECT_EQ(text("Text1").size(), longText.size());

    click("Command5");
    QWidget* chooser = chooserWindow();
    ASSERT_NE(chooser, nullptr);
    // Searches both windows for text boxes instead of naming them, so that a box added later is
    // checked too. The cast gives both list entries the same pointer type.
    for (QWidget* window : {static_cast<QWidget*>(&form), chooser})
        for (const QLineEdit* box : window->findChildren<QLineEdit*>())
            EXPECT_EQ(box->maxLength(), std::numeric_limits<int>::max()) << box->objectName().toStdString();
}

} // namespace
