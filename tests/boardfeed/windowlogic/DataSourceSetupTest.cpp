// The data source dialog's logic: loading the settings, Test, OK (settings into Boardfeed.conf,
// password into the credential store) and the desktop without a credential store.
#include "boardfeed/windowlogic/DataSourceSetup.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/settings/RunSettings.h"

#include "CaseNames.h"
#include "DataSourceTestSupport.h"

#include <gtest/gtest.h>

namespace {

using boardfeed::DatabaseEngine;
using boardfeed::DatabaseSettings;
using boardfeed::DataSourceSetup;
using datasourcetest::kOdbcSource;
using datasourcetest::kPassword;
using Outcome = DataSourceSetup::Outcome;

// GoogleTest builds a new fixture for each test, so the scripted store and the run's passwords
// start afresh each time. What outlives a test is on disk: the settings file and the databases,
// which is why SetUp and TearDown deal with files.
class DataSourceSetupTest : public ::testing::Test {
protected:
    // Removing the settings before the test as well as after it gives a start from the defaults
    // even when an earlier run ended before its TearDown.
    void SetUp() override { datasourcetest::removeSettingsFile(); }
    void TearDown() override
    {
        datasourcetest::removeSettingsFile();
        // QFile::remove returns false for a file that does not exist and the result is ignored, so
        // tests that create no database pass through here too.
        QFile::remove(QString::fromStdString(datasourcetest::odbcSourceFile()));
        QFile::remove(QString::fromStdString(datasourcetest::onDrive("activity.sqlite")));
    }
    // Writes exactly one open problem, which is the "1 row" that Test reports for the ODBC source
    // further down.
    static void fillOdbcSource()
    {
        boardfeed::createActivityDatabase("C:/odbc-source.sqlite", {datasourcetest::openProblem(1)});
    }
    // The fields of the test data source with a password, as the user would type them.
    static void enterOdbcSource(DataSourceSetup& setup, const std::string& dataSourceName)
    {
        // The user is left as the setup loaded it. Tests that expect a UID in the connect string
        // or a login set fields.user themselves after this call.
        setup.fields.engine = DatabaseEngine::Odbc;
        setup.fields.dataSourceName = dataSourceName;
        setup.fields.databaseName = datasourcetest::odbcSourceFile();
        setup.fields.password = kPassword;
    }

    // Declared before passwords, so it is constructed first and destroyed last. Its keys are data
    // source names, and reads and writes record the calls, which lets a test prove that the store
    // was left alone.
    datasourcetest::ScriptedCredentialStore store;
    // Shared by the setups of one test. A password accepted for this run only lives here, so a
    // second DataSourceSetup built on the same object finds it although neither the store nor a
    // file holds it.
    boardfeed::StoredPasswords passwords;
};

TEST_F(DataSourceSetupTest, WithoutSettingsTheEmbeddedDatabaseIsShownAndTestCountsItsRows)
{
    boardfeed::createActivityDatabase(boardfeed::kDefaultActivityDatabase,
                                      {datasourcetest::openProblem(1), datasourcetest::openProblem(2)});
    // The constructor loads the fields, so settings and store entries have to be in place before
    // this line. With no settings file the fields take the defaults.
    DataSourceSetup setup(passwords);
    EXPECT_EQ(setup.fields.engine, DatabaseEngine::Sqlite);
    EXPECT_EQ(setup.fields.databaseName, boardfeed::kDefaultActivityDatabase);
    EXPECT_EQ(setup.connectString(), "SQLite;DATABASE=C:/activity.sqlite");
    EXPECT_EQ(setup.test(), "Test passed: the activity statement returned 2 rows.");
    // An embedded database has no password to look up, so neither loading nor testing may ask the
    // store.
    EXPECT_TRUE(store.reads.empty());

    // test() works on the fields as they stand now, not on what was loaded: the same setup that
    // just counted 2 rows must now fail on the new path.
    setup.fields.databaseName = "C:/missing.sqlite";
    const std::string answer = setup.test();
    // rfind(text, 0) can match only at position 0, so comparing with 0 means "begins with". The
    // file's name may stand anywhere after that.
    EXPECT_EQ(answer.rfind("Test failed: ", 0), 0u) << answer;
    EXPECT_NE(answer.find("C:/missing.sqlite"), std::string::npos) << answer;
}

TEST_F(DataSourceSetupTest, AnEmbeddedDatabaseWithoutAFileIsTheDefaultOne)
{
    // DATABASE= is present but has no value, which must load like a missing one.
    datasourcetest::setDatabaseSettings("", "SQLite;DATABASE=");
    DataSourceSetup setup(passwords);
    EXPECT_EQ(setup.fields.databaseName, boardfeed::kDefaultActivityDatabase); // shown as text

    // Emptied after loading, so the default put in by the constructor is gone and has to be
    // applied again when the connect string is built. The saved settings then name the file
    // outright and not an empty DATABASE=.
    setup.fields.databaseName.clear();
    EXPECT_EQ(setup.connectString(), "SQLite;DATABASE=C:/activity.sqlite");
    EXPECT_EQ(setup.ok().outcome, DataSourceSetup::Outcome::Saved);
    EXPECT_EQ(boardfeed::DatabaseSettings::read().ConnectString, "SQLite;DATABASE=C:/activity.sqlite");
}

TEST_F(DataSourceSetupTest, AnOdbcSourceIsLoadedWithItsStoredPasswordAndItsOtherFieldsKept)
{
    // The string carries parts the dialog has to keep as they are: Timeout=5 and DRIVER={x;y},
    // whose semicolon inside the braces must not end the value. The rebuilt string has to equal
    // this one, order included.
    datasourcetest::setDatabaseSettings("Activity", "ODBC;DATABASE=ops;DSN=Activity;UID=jo;Timeout=5;DRIVER={x;y}");
    store.entries["Activity"] = kPassword;

    DataSourceSetup setup(passwords);
    EXPECT_EQ(setup.fields.engine, DatabaseEngine::Odbc);
    EXPECT_EQ(setup.fields.dataSourceName, "Activity");
    EXPECT_EQ(setup.fields.databaseName, "ops");
    EXPECT_EQ(setup.fields.user, "jo");
    EXPECT_EQ(setup.fields.password, kPassword);
    EXPECT_EQ(setup.storeNotice(), "");
    EXPECT_EQ(setup.connectString(), "ODBC;DATABASE=ops;DSN=Activity;UID=jo;Timeout=5;DRIVER={x;y}");

    // OK with nothing changed saves the settings and leaves the store alone.
    EXPECT_EQ(setup.ok().outcome, Outcome::Saved);
    // The password in the field is the one that came from the store, so OK has nothing new to
    // write. A write here would mean that an unchanged password is stored again on each OK.
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(DatabaseSettings::read().ConnectString, setup.connectString());
}

TEST_F(DataSourceSetupTest, OkPutsThePasswordIntoTheStoreAndNeverIntoAFile)
{
    DataSourceSetup setup(passwords);
    enterOdbcSource(setup, kOdbcSource);
    setup.fields.user = "jo";
    const DataSourceSetup::OkAnswer answer = setup.ok();
    EXPECT_EQ(answer.outcome, Outcome::Saved) << answer.message;

    // The password is filed under the data source name, the same key that passwordFor looks up
    // below.
    EXPECT_EQ(store.entries[kOdbcSource], kPassword);
    const DatabaseSettings saved = DatabaseSettings::read();
    EXPECT_EQ(saved.DataSourceName, kOdbcSource);
    // The saved string is built from the fields in the order DATABASE, DSN, UID. It has no PWD
    // part, as the password went to the store.
    EXPECT_EQ(saved.ConnectString,
              "ODBC;DATABASE=" + datasourcetest::odbcSourceFile() + ";DSN=" + kOdbcSource + ";UID=jo");
    // filesHolding gives the names of files in which the password is found, so a failure prints
    // where it leaked instead of a bare false.
    EXPECT_EQ(datasourcetest::filesHolding(kPassword), std::vector<std::string>{});
    // The next Start gets it from the store.
    EXPECT_EQ(passwords.passwordFor(datasourcetest::settingsFor(kOdbcSource)).reveal(), kPassword);
}

TEST_F(DataSourceSetupTest, AHandWrittenPasswordKeepsWorkingUntilOkMovesItToTheStore)
{
    fillOdbcSource();
    datasourcetest::setDatabaseSettings(kOdbcSource, "ODBC;DATABASE=" + datasourcetest::odbcSourceFile() +
                                                         ";DSN=" + kOdbcSource + ";PWD=" + kPassword);
    // The data source opens with it, and the store is not asked.
    boardfeed::ActivityQuery query(passwords);
    // Opened from the settings as read from the file: PWD= in the connect string is enough, and it
    // comes before the store, whose list of reads stays empty.
    query.OpenActivityQuery("", boardfeed::DatabaseSettings::read());
    EXPECT_TRUE(query.HasCurrentRow());
    EXPECT_TRUE(store.reads.empty());

    DataSourceSetup setup(passwords);
    EXPECT_EQ(setup.fields.password, kPassword);
    // Nothing was typed, yet this OK must write to the store, unlike the unchanged OK of a
    // password that was loaded from there. What counts is that the password came from the file.
    EXPECT_EQ(setup.ok().outcome, Outcome::Saved);
    EXPECT_EQ(store.entries[kOdbcSource], kPassword);
    // The key itself has to be gone, not just its value: a PWD= left behind with nothing after it
    // would fail here.
    EXPECT_EQ(datasourcetest::settingsFileBytes().find("PWD"), std::string::npos);
    EXPECT_EQ(datasourcetest::filesHolding(kPassword), std::vector<std::string>{});
    EXPECT_EQ(passwords.passwordFor(datasourcetest::settingsFor(kOdbcSource)).reveal(), kPassword);
}

TEST_F(DataSourceSetupTest, WithoutAStoreAHandWrittenPasswordIsToldToLeaveTheFile)
{
    store.available = false;
    // The password is in the settings file already, so the answer must also tell that it will be
    // taken out of there. The message may be shown on screen, hence the check that it does not
    // quote the password.
    datasourcetest::setDatabaseSettings("Activity", "ODBC;DSN=Activity;PWD=" + kPassword);
    DataSourceSetup setup(passwords);
    const auto answer = setup.ok();
    EXPECT_EQ(answer.outcome, Outcome::StoreUnavailable);
    EXPECT_NE(answer.message.find("taken out of it"), std::string::npos) << answer.message;
    EXPECT_EQ(answer.message.find(kPassword), std::string::npos) << answer.message;
}

TEST_F(DataSourceSetupTest, WithoutAStoreTheDialogSaysSoAndThePasswordServesThisRunOnly)
{
    store.available = false;
    datasourcetest::setDatabaseSettings("Activity", "ODBC;DSN=Activity");
    // Taken before the setup exists, so the comparison below covers loading the dialog as well as
    // the refused OK.
    const std::string before = datasourcetest::settingsFileBytes();

    DataSourceSetup setup(passwords);
    EXPECT_NE(setup.storeNotice().find("credential store is not available (No keychain service available)"),
              std::string::npos)
        << setup.storeNotice();
    EXPECT_NE(setup.storeNotice().find("this run only"), std::string::npos) << setup.storeNotice();

    enterOdbcSource(setup, kOdbcSource);
    // OK without a store takes two steps. ok() saves nothing and returns the question as its
    // message; okForThisRunOnly() is the user's yes, which saves the settings and keeps the
    // password in passwords.
    const DataSourceSetup::OkAnswer refused = setup.ok();
    EXPECT_EQ(refused.outcome, Outcome::StoreUnavailable);
    EXPECT_NE(refused.message.find("this run only?"), std::string::npos) << refused.message;
    EXPECT_EQ(refused.message.find(kPassword), std::string::npos);
    EXPECT_EQ(datasourcetest::settingsFileBytes(), before) << "nothing is saved before the user answers";

    EXPECT_EQ(setup.okForThisRunOnly().outcome, Outcome::Saved);
    EXPECT_EQ(DatabaseSettings::read().DataSourceName, kOdbcSource);
    // The password comes from the memory of this run: the checks that follow show that no file
    // holds it and that the store has no entry.
    EXPECT_EQ(passwords.passwordFor(datasourcetest::settingsFor(kOdbcSource)).reveal(), kPassword);
    EXPECT_EQ(datasourcetest::filesHolding(kPassword), std::vector<std::string>{});
    EXPECT_TRUE(store.entries.empty());

    // Opened again in the same run, the dialog shows the password of this run.
    EXPECT_EQ(DataSourceSetup(passwords).fields.password, kPassword);
}

TEST_F(DataSourceSetupTest, ClearingAStoredPasswordClearsItInTheStore)
{
    datasourcetest::setDatabaseSettings("Activity", "ODBC;DSN=Activity");
    store.entries["Activity"] = kPassword;
    DataSourceSetup setup(passwords);
    // An emptied field is a change like any other, so OK has to carry it to the store. Were it
    // taken for "nothing typed", the old password would come back with the next loading.
    setup.fields.password.clear();
    EXPECT_EQ(setup.ok().outcome, Outcome::Saved);
    EXPECT_EQ(store.entries["Activity"], "");
}

// One set of fields that OK must refuse. An empty handWritten means that the dialog opens without
// settings.
struct MissingInput {
    DatabaseEngine engine;
    std::string dataSourceName;
    std::string databaseName;
    std::string password;
    std::string handWritten; // the settings before the dialog opens
    // A part of the expected refusal, searched for within the whole message. It also gives the
    // case its name in the test output.
    std::string message;
};

TEST_F(DataSourceSetupTest, TheRequerySettingIsLoadedAndSavedWithTheOthersOnlyByOk)
{
    DataSourceSetup setup(passwords);
    EXPECT_FALSE(setup.fields.requeryEachRefresh) << "off by default";
    setup.fields.requeryEachRefresh = true;
    // Reads the saved settings anew, so it sees what is stored and not the field just changed.
    EXPECT_FALSE(boardfeed::RunSettings::read().RequeryEachRefresh) << "nothing is saved before OK";
    ASSERT_EQ(setup.ok().outcome, Outcome::Saved);
    EXPECT_TRUE(boardfeed::RunSettings::read().RequeryEachRefresh);
    EXPECT_TRUE(DataSourceSetup(passwords).fields.requeryEachRefresh) << "loaded again";

    // Starts from the saved value true and changes two things at once: the flag to false and the
    // engine to one that lacks a name. The refusal has to come before the first setting is
    // written, or the flag would already be false when OK gives up.
    DataSourceSetup refused(passwords);
    refused.fields.requeryEachRefresh = false;
    refused.fields.engine = DatabaseEngine::Odbc; // without a data source name: refused
    ASSERT_EQ(refused.ok().outcome, Outcome::Refused);
    EXPECT_TRUE(boardfeed::RunSettings::read().RequeryEachRefresh) << "a refused OK saves nothing";
}

// The base fixture is a plain Test, so the parameter comes in through WithParamInterface. This way
// the TEST_F and TEST_P tests share one fixture.
class DataSourceSetupRefuses : public DataSourceSetupTest, public ::testing::WithParamInterface<MissingInput> {};

TEST_P(DataSourceSetupRefuses, IncompleteFieldsAndSavesNothing)
{
    if (!GetParam().handWritten.empty())
        datasourcetest::setDatabaseSettings("", GetParam().handWritten);
    // The order matters: the hand-written settings go in first, then the bytes are noted, then the
    // setup loads. Noted any earlier, the bytes would differ because of the test's own writing.
    const std::string before = datasourcetest::settingsFileBytes();
    DataSourceSetup setup(passwords);
    setup.fields.engine = GetParam().engine;
    setup.fields.dataSourceName = GetParam().dataSourceName;
    setup.fields.databaseName = GetParam().databaseName;
    setup.fields.password = GetParam().password;

    const DataSourceSetup::OkAnswer answer = setup.ok();
    EXPECT_EQ(answer.outcome, Outcome::Refused);
    EXPECT_NE(answer.message.find(GetParam().message), std::string::npos) << answer.message;
    EXPECT_EQ(datasourcetest::settingsFileBytes(), before);
    EXPECT_TRUE(store.writes.empty());
}

// The second case reaches the password check because DRIVER= is loaded from handWritten and kept.
// Without it the missing data source name would be refused first, with the message of the first
// case.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataSourceSetupRefuses,
    // An embedded database without a file is the default one (AnEmbeddedDatabaseWithoutAFileIsTheDefaultOne).
    ::testing::Values(MissingInput{DatabaseEngine::Odbc, "", "ops", "", "", "name of the ODBC data source"},
                      // A hand-written DRIVER= needs no data source, but a password needs a name to be kept under.
                      MissingInput{DatabaseEngine::Odbc, "", "ops", kPassword, "ODBC;DRIVER=SQLite3",
                                   "kept under the name of its data source"}),
    [](const auto& info) { return testsupport::caseName(info.index, info.param.message); });

TEST_F(DataSourceSetupTest, TestShowsWhatAnOdbcSourceAnswersToTheStatement)
{
    fillOdbcSource();
    DataSourceSetup setup(passwords);
    enterOdbcSource(setup, kOdbcSource);
    EXPECT_EQ(setup.test(), "Test passed: the activity statement returned 1 row.");

    // SQLite takes a file of zero bytes for a valid database with no tables. The open therefore
    // succeeds and the statement is what fails, which gives "The activity query failed" and not
    // "cannot be opened".
    testsupport::writeBytes(datasourcetest::odbcSourceFile(), ""); // a database without the table
    const std::string answer = setup.test();
    EXPECT_EQ(answer.rfind("Test failed: The activity query failed: ", 0), 0u) << answer;
    EXPECT_NE(answer.find("no such table"), std::string::npos) << answer;
    EXPECT_EQ(answer.find(kPassword), std::string::npos) << answer;
    EXPECT_TRUE(store.writes.empty()) << "Test keeps nothing";
    EXPECT_FALSE(testsupport::fileExists(DatabaseSettings::fileName())) << "Test keeps nothing";
}

TEST_F(DataSourceSetupTest, AFailedOpenWithAPasswordTellsTheFailureWithoutThePassword)
{
    DataSourceSetup setup(passwords);
    // No data source of this name is set up, so the failure comes from the open itself, with a
    // user and a password in play. The message may carry the driver's text but not the password.
    enterOdbcSource(setup, "NoSuchActivitySource");
    setup.fields.user = "jo";
    const std::string answer = setup.test();
    EXPECT_EQ(answer.rfind("Test failed: The activity database cannot be opened", 0), 0u) << answer;
    EXPECT_EQ(answer.find(kPassword), std::string::npos) << answer;
}

} // namespace

namespace {

// Without a store the question comes once a run for each data source, and its reason is the
// store's own message, or that no store is running where the message says nothing.
TEST_F(DataSourceSetupTest, WithoutAStoreTheQuestionComesOnceARunForEachDataSource)
{
    store.available = false;
    const struct {
        const char* message;
        const char* reason;
    } reasons[] = {{"Unknown error", "(no credential store is running)"},
                   {"", "(no credential store is running)"},
                   {"The name org.freedesktop.secrets was not provided", "(The name org.freedesktop.secrets was not "
                                                                         "provided)"}};
    // Each round ends with the question unanswered, since okForThisRunOnly() is not called. That
    // is why the same data source "Activity" is asked about three times: asking does not count as
    // an answer.
    for (const auto& r : reasons) {
        SCOPED_TRACE(r.message);
        store.unavailableMessage = r.message;
        datasourcetest::setDatabaseSettings("Activity", "ODBC;DSN=Activity");
        DataSourceSetup setup(passwords);
        EXPECT_NE(setup.storeNotice().find(std::string("credential store is not available ") + r.reason),
                  std::string::npos)
            << setup.storeNotice();
        enterOdbcSource(setup, "Activity");
        const DataSourceSetup::OkAnswer asked = setup.ok();
        EXPECT_EQ(asked.outcome, Outcome::StoreUnavailable);
        EXPECT_NE(asked.message.find(std::string("credential store is not available ") + r.reason), std::string::npos)
            << asked.message;
    }

    DataSourceSetup first(passwords);
    enterOdbcSource(first, kOdbcSource);
    ASSERT_EQ(first.ok().outcome, Outcome::StoreUnavailable);
    ASSERT_EQ(first.okForThisRunOnly().outcome, Outcome::Saved);

    // The dialog opened again in the same run, a new password for the same data source: no question.
    DataSourceSetup again(passwords);
    // The new setup loads kOdbcSource from the settings that okForThisRunOnly() saved. The yes
    // given to the first dialog holds for that name, not for the password, so a different password
    // goes through with a plain OK and replaces the old one for this run.
    again.fields.password = "another secret";
    EXPECT_EQ(again.ok().outcome, Outcome::Saved);
    EXPECT_EQ(passwords.passwordFor(datasourcetest::settingsFor(kOdbcSource)).reveal(), "another secret");
    EXPECT_EQ(datasourcetest::filesHolding("another secret"), std::vector<std::string>{});

    // Another data source is asked about in its turn.
    DataSourceSetup other(passwords);
    // The agreement was given for kOdbcSource alone, so a new name brings the question back.
    enterOdbcSource(other, "Other");
    EXPECT_EQ(other.ok().outcome, Outcome::StoreUnavailable);
}

} // namespace
