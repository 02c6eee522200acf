// The "Data source" window: its controls, Test, OK and Cancel, and that no text it shows holds
// the password.
#include "boardfeed/windows/DataSourceDialog.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/OdbcDataSources.h"

#include "DataSourceTestSupport.h"
#include "Scripted.h"
#include "WindowTestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using boardfeed::DatabaseSettings;
using boardfeed::DataSourceDialog;
using datasourcetest::kOdbcSource;
using datasourcetest::kPassword;

// Works the dialog as a user does, finding controls by the text they show, typing into them and
// clicking, and then looks at the widgets, the settings file and the scripted credential store.
// The settings are written before a dialog is constructed, because it fills its fields from them
// at that point. The fixture's scripted store and message boxes take the place of the system's, so
// answers must be queued before the click that asks for them. The texts a user could see are
// gathered in one list, which is searched for the password.
template <typename Widget>
Widget* widgetNamed(QWidget& dialog, const QString& text)
{
    // The search goes through all levels of children and compares the raw text, with the ampersand
    // that marks the shortcut key: the button is found as "O&K", not as "OK".
    for (Widget* widget : dialog.findChildren<Widget*>())
        if (widget->text() == text)
            return widget;
    ADD_FAILURE() << "no control " << text.toStdString();
    return nullptr;
}

// The line edit that a form label belongs to.
QLineEdit* fieldOf(QWidget& dialog, const QString& labelText)
{
    // The field is reached through the label's buddy, the widget its shortcut key moves to. A
    // missing label, or a buddy that is no line edit, gives null.
    QLabel* label = widgetNamed<QLabel>(dialog, labelText);
    return label ? qobject_cast<QLineEdit*>(label->buddy()) : nullptr;
}

// Every text the window and its message boxes show to the user.
std::vector<std::string> textsShown(const QWidget& window)
{
    // findChildren leaves out the window itself, so its own title and tooltip are taken first.
    std::vector<QString> texts{window.windowTitle(), window.toolTip()};
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        texts.push_back(widget->toolTip());
        if (auto* label = qobject_cast<const QLabel*>(widget))
            texts.push_back(label->text());
        if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts.push_back(button->text());
        // Every entry of the list counts, not just the current one. The text typed into an
        // editable box is picked up below, since its inner line edit is a child widget too.
        if (auto* combo = qobject_cast<const QComboBox*>(widget))
            for (int item = 0; item < combo->count(); ++item)
                texts.push_back(combo->itemText(item));
        // A field in password mode is passed over, because text() returns the real password while
        // the screen shows only mask characters. With it in the list, the search for the password
        // would always succeed.
        if (auto* edit = qobject_cast<const QLineEdit*>(widget); edit && edit->echoMode() == QLineEdit::Normal)
            texts.push_back(edit->text());
    }
    std::vector<std::string> result;
    for (const QString& text : texts)
        result.push_back(text.toStdString());
    return result;
}

bool anyHolds(const std::vector<std::string>& texts, const std::string& part)
{
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& text) { return text.find(part) != std::string::npos; });
}

class DataSourceWindow : public ::testing::Test {
protected:
    void SetUp() override { datasourcetest::removeSettingsFile(); }
    void TearDown() override { datasourcetest::removeSettingsFile(); }

    // Members are built in this order and destroyed in reverse, so the scripted store and boxes
    // exist before the passwords object and outlast it.
    datasourcetest::ScriptedCredentialStore store;
    testsupport::ScriptedMessageBoxes boxes;
    boardfeed::StoredPasswords passwords;
};

TEST_F(DataSourceWindow, TheOdbcDataSourcesAreOfferedAndThePasswordIsMasked)
{
    // The data source has to be known to ODBC first; otherwise its absence from the dialog's list
    // further down would say nothing about the dialog.
    const std::vector<std::string> known = boardfeed::odbcDataSourceNames();
    EXPECT_NE(std::find(known.begin(), known.end(), kOdbcSource), known.end());

    datasourcetest::setDatabaseSettings("Activity", "ODBC;DATABASE=ops;DSN=Activity;UID=jo");
    // The store is keyed by the name of the data source, the DSN in the connect string.
    store.entries["Activity"] = kPassword;
    DataSourceDialog dialog(passwords);
    EXPECT_EQ(dialog.windowTitle(), "Data source");
    EXPECT_TRUE(widgetNamed<QRadioButton>(dialog, "&ODBC data source")->isChecked());

    auto* names = dialog.findChild<QComboBox*>();
    ASSERT_NE(names, nullptr);
    EXPECT_TRUE(names->isEditable());
    EXPECT_EQ(names->currentText(), "Activity");
    // findText returns -1 when no entry matches.
    EXPECT_NE(names->findText(QString::fromStdString(kOdbcSource)), -1);
    EXPECT_EQ(fieldOf(dialog, "Data&base name:")->text(), "ops");
    EXPECT_EQ(fieldOf(dialog, "&User:")->text(), "jo");

    QLineEdit* password = fieldOf(dialog, "&Password:");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // displayText is what the screen shows, so this checks the masking itself, which the list of
    // texts leaves out.
    EXPECT_EQ(password->displayText().toStdString().find(kPassword), std::string::npos);
    EXPECT_FALSE(anyHolds(textsShown(dialog), kPassword));

    // The embedded database has no data source, user or password.
    widgetNamed<QRadioButton>(dialog, "&Embedded SQLite database")->click();
    EXPECT_FALSE(names->isEnabled());
    EXPECT_FALSE(password->isEnabled());
    EXPECT_FALSE(fieldOf(dialog, "&User:")->isEnabled());
}

TEST_F(DataSourceWindow, TestWithAWrongPasswordShowsTheFailureAndNowhereThePassword)
{
    DataSourceDialog dialog(passwords);
    widgetNamed<QRadioButton>(dialog, "&ODBC data source")->click();
    // No data source has this name, so opening the database fails and the answer is a failure text
    // made while a password is in the field.
    dialog.findChild<QComboBox*>()->setCurrentText("NoSuchActivitySource");
    QTest::keyClicks(fieldOf(dialog, "Data&base name:"), "ops");
    QTest::keyClicks(fieldOf(dialog, "&User:"), "jo");
    QTest::keyClicks(fieldOf(dialog, "&Password:"), QString::fromStdString(kPassword));

    widgetNamed<QPushButton>(dialog, "&Test")->click();
    const std::vector<std::string> texts = textsShown(dialog);
    EXPECT_TRUE(anyHolds(texts, "Test failed: The activity database cannot be opened"));
    EXPECT_FALSE(anyHolds(texts, kPassword));
    // SetUp removed the settings file, so its absence here shows that Test saves nothing.
    EXPECT_FALSE(testsupport::fileExists(DatabaseSettings::fileName()));
}

TEST_F(DataSourceWindow, CancelChangesNothingAndOkSaves)
{
    datasourcetest::setDatabaseSettings("Activity", "ODBC;DATABASE=ops;DSN=Activity");
    // The raw bytes are kept, so a rewrite that changes just the order or the spacing would be
    // noticed as well.
    const std::string before = datasourcetest::settingsFileBytes();
    {
        // The inner block destroys the cancelled dialog before the next one is built, which then
        // starts from the unchanged file.
        DataSourceDialog dialog(passwords);
        fieldOf(dialog, "Data&base name:")->setText("other");
        QTest::keyClicks(fieldOf(dialog, "&Password:"), QString::fromStdString(kPassword));
        widgetNamed<QPushButton>(dialog, "&Cancel")->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(datasourcetest::settingsFileBytes(), before);
    // The password was typed before Cancel, yet nothing may have been written to the store.
    EXPECT_TRUE(store.writes.empty());

    DataSourceDialog dialog(passwords);
    fieldOf(dialog, "Data&base name:")->setText("other");
    QTest::keyClicks(fieldOf(dialog, "&Password:"), QString::fromStdString(kPassword));
    widgetNamed<QPushButton>(dialog, "O&K")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Only the DATABASE part changes, from ops to other, and the DSN is kept. The password is not
    // part of the connect string; it goes to the store under the DSN.
    EXPECT_EQ(DatabaseSettings::read().ConnectString, "ODBC;DATABASE=other;DSN=Activity");
    EXPECT_EQ(store.entries["Activity"], kPassword);
}

TEST_F(DataSourceWindow, WithoutAStoreTheWindowSaysSoAndAsksBeforeUsingThePasswordForThisRun)
{
    // The store has to be switched off before the dialog is constructed, since the notice is
    // expected as soon as it exists.
    store.available = false;
    datasourcetest::setDatabaseSettings("Activity", "ODBC;DSN=Activity");
    DataSourceDialog dialog(passwords);
    const std::vector<std::string> shown = textsShown(dialog);
    EXPECT_TRUE(anyHolds(shown, "The system's credential store is not available (No keychain service available)"));

    QTest::keyClicks(fieldOf(dialog, "&Password:"), QString::fromStdString(kPassword));
    // The question is asked while click() is still running, so the answer must be waiting by then.
    boxes.yesNoAnswers = {true};
    widgetNamed<QPushButton>(dialog, "O&K")->click();

    ASSERT_EQ(boxes.yesNoQuestions.size(), 1u);
    const std::string& question = boxes.yesNoQuestions[0].text;
    EXPECT_NE(question.find("Use the password for this run only?"), std::string::npos) << question;
    EXPECT_EQ(question.find(kPassword), std::string::npos);
    EXPECT_EQ(boxes.yesNoQuestions[0].title, "Data source");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The password is read back from the passwords object, which belongs to the fixture and not to
    // the dialog, so it remains available for the run after the dialog has closed.
    EXPECT_EQ(passwords.passwordFor(datasourcetest::settingsFor("Activity")).reveal(), kPassword);
    // An empty list: the password accepted for this run has not reached a file.
    EXPECT_EQ(datasourcetest::filesHolding(kPassword), std::vector<std::string>{});
}

TEST_F(DataSourceWindow, TabGoesFromTheEngineThroughTheFieldsToTheButtons)
{
    datasourcetest::setDatabaseSettings("Activity", "ODBC;DSN=Activity");
    DataSourceDialog dialog(passwords);
    std::vector<std::string> order = windowtest::tabOrder(dialog);
    // These are object names, in the order Tab visits them. The browse button is not among them;
    // it is disabled while the ODBC engine is chosen.
    EXPECT_EQ(order, (std::vector<std::string>{"odbcEngine", "dataSourceName", "databaseName", "user", "password",
                                               "requeryEachRefresh", "test", "ok", "cancel"}));
}

TEST_F(DataSourceWindow, EveryControlHasANameForAScreenReaderAndEachValueSaysWhatItIs)
{
    datasourcetest::setDatabaseSettings("Activity", "ODBC;DSN=Activity");
    DataSourceDialog dialog(passwords);
    dialog.show();
    // Each row gives a control's object name, then its accessible name and its description.
    testsupport::expectReaderTexts(
        dialog,
        {{"dataSourceName", {"", "The ODBC data source that holds the activity table"}},
         {"databaseName", {"Database name", "The database on the server, or the file of the embedded database"}},
         {"user", {"User", "The user name the driver logs in with"}},
         {"password", {"Password", "The password of the user, kept in the credential store"}},
         {"browse", {"Browse...", "Choose the file of the embedded database"}}});
    testsupport::expectFitsTheSmallScreens(dialog);
}

// The embedded database's file is chosen in the file-open dialog, which starts at the file named.
TEST_F(DataSourceWindow, BrowseChoosesTheEmbeddedDatabaseFile)
{
    datasourcetest::setDatabaseSettings("", "SQLite;DATABASE=C:/activity.sqlite");
    testsupport::ScriptedFileDialog files;
    // One answer for each opening of the dialog, in order: a chosen file, then nothing, which
    // stands for Cancel.
    files.choices = {"C:/other.sqlite", std::nullopt};
    DataSourceDialog dialog(passwords);
    auto* browse = widgetNamed<QPushButton>(dialog, "Bro&wse...");
    ASSERT_NE(browse, nullptr);
    EXPECT_TRUE(browse->isEnabled());
    browse->click();
    ASSERT_EQ(files.requests.size(), 1u);
    // The request carries the file from the settings, so the user starts from the one in use.
    EXPECT_EQ(files.requests[0].fileName, "C:/activity.sqlite");
    EXPECT_EQ(fieldOf(dialog, "Data&base name:")->text(), "C:/other.sqlite");
    browse->click(); // cancelled: the file stays
    EXPECT_EQ(fieldOf(dialog, "Data&base name:")->text(), "C:/other.sqlite");

    // setChecked changes the state without a click, so the browse button has to follow the state
    // of the engine's button and not the click on it.
    widgetNamed<QRadioButton>(dialog, "&ODBC data source")->setChecked(true);
    EXPECT_FALSE(browse->isEnabled()) << "a data source on a server is no file";
}

TEST_F(DataSourceWindow, EveryTextBoxTakesTextsOfAnyLength)
{
    DataSourceDialog dialog(passwords);
    windowtest::expectBoxesWithoutLimit(dialog);
}

TEST_F(DataSourceWindow, NoToTheQuestionKeepsTheDialogOpenAndSavesNothing)
{
    store.available = false;
    datasourcetest::setDatabaseSettings("Activity", "ODBC;DSN=Activity");
    const std::string before = datasourcetest::settingsFileBytes();
    DataSourceDialog dialog(passwords);
    QTest::keyClicks(fieldOf(dialog, "&Password:"), QString::fromStdString(kPassword));
    boxes.yesNoAnswers = {false};
    widgetNamed<QPushButton>(dialog, "O&K")->click();

    EXPECT_EQ(boxes.yesNoQuestions.size(), 1u);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The file is unchanged although OK was pressed: the question comes before anything is saved.
    EXPECT_EQ(datasourcetest::settingsFileBytes(), before);
}

TEST_F(DataSourceWindow, ARefusalIsShownInABoxTitledWithTheDialog)
{
    DataSourceDialog dialog(passwords);
    // ODBC is chosen and no data source is named, which OK must refuse. The refusal goes to the
    // scripted boxes, where both its text and its title can be checked.
    widgetNamed<QRadioButton>(dialog, "&ODBC data source")->click();
    widgetNamed<QPushButton>(dialog, "O&K")->click();

    ASSERT_EQ(boxes.notices.size(), 1u);
    EXPECT_EQ(boxes.notices[0], "Enter the name of the ODBC data source.");
    EXPECT_EQ(boxes.noticeTitles, std::vector<std::string>{"Data source"});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(DataSourceWindow, ChangingTheEngineClearsTheFieldsOfTheOther)
{
    // All four fields start filled, so each empty one after the change was really cleared.
    datasourcetest::setDatabaseSettings("Activity", "ODBC;DATABASE=ops;DSN=Activity;UID=jo");
    store.entries["Activity"] = kPassword;
    DataSourceDialog dialog(passwords);
    auto* names = dialog.findChild<QComboBox*>();

    widgetNamed<QRadioButton>(dialog, "&Embedded SQLite database")->click();
    // The database name is not left empty like the others: the embedded engine gets its default
    // file in place of "ops".
    EXPECT_EQ(fieldOf(dialog, "Data&base name:")->text(), "C:/activity.sqlite");
    EXPECT_EQ(names->currentText(), "");
    EXPECT_EQ(fieldOf(dialog, "&User:")->text(), "");
    EXPECT_EQ(fieldOf(dialog, "&Password:")->text(), "");

    // A file other than the default shows that a name the user typed is cleared too when the
    // engine changes back.
    fieldOf(dialog, "Data&base name:")->setText("C:/mine.sqlite");
    widgetNamed<QRadioButton>(dialog, "&ODBC data source")->click();
    EXPECT_EQ(fieldOf(dialog, "Data&base name:")->text(), "") << "a file name is no database on a server";
}

TEST_F(DataSourceWindow, AnEmptyEmbeddedFileIsTheDefaultFileAndShownAsSuch)
{
    // The engine is named but its file is empty; the dialog must show the default file instead of
    // an empty field.
    datasourcetest::setDatabaseSettings("", "SQLite;DATABASE=");
    DataSourceDialog dialog(passwords);
    QLineEdit* file = fieldOf(dialog, "Data&base name:");
    EXPECT_EQ(file->text(), "C:/activity.sqlite");

    file->clear();
    widgetNamed<QPushButton>(dialog, "O&K")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The default is written out in full, so the saved settings name the file although the field
    // was empty when OK was pressed.
    EXPECT_EQ(DatabaseSettings::read().ConnectString, "SQLite;DATABASE=C:/activity.sqlite");
}

TEST_F(DataSourceWindow, ALongAnswerOfTestScrollsAndAnyChangeOfAFieldClearsIt)
{
    DataSourceDialog dialog(passwords);
    widgetNamed<QRadioButton>(dialog, "&ODBC data source")->click();
    // A name of 3000 characters makes the failure answer far longer than the window has room for.
    dialog.findChild<QComboBox*>()->setCurrentText(QString(3000, QLatin1Char('x')));
    // Shown before the height is taken, because the layout gives the widgets their real sizes only
    // then.
    dialog.show();
    QLineEdit* database = fieldOf(dialog, "Data&base name:");
    const int fieldHeight = database->height();

    widgetNamed<QPushButton>(dialog, "&Test")->click();
    auto* answer = dialog.findChild<QLabel*>(QStringLiteral("testAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(answer->text().startsWith(QLatin1String("Test failed:"))) << answer->text().toStdString();
    // Layout changes are posted as events; until they are handled, the height would still be the
    // one from before the answer.
    QCoreApplication::processEvents();
    EXPECT_EQ(database->height(), fieldHeight) << "the fields keep their size";
    auto* area = dialog.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    // The answer lies inside the scroll area, and the area's height is capped at 120, so a long
    // text scrolls there instead of pressing the fields together.
    EXPECT_TRUE(area->isAncestorOf(answer));
    EXPECT_LE(area->height(), 120);
    EXPECT_TRUE(answer->wordWrap());

    // A single key is enough. The answer belonged to the values that were tested and would be
    // misleading beside changed ones.
    QTest::keyClicks(database, "o");
    EXPECT_EQ(answer->text(), "");
}

} // namespace
