// The password that opens the activity database: from the credential store, from a hand-written
// PWD= in the settings, or given for this run only; never asked of the store when not needed.
#include "boardfeed/engine/credentials/PasswordSource.h"

#include "DataSourceTestSupport.h"

#include <gtest/gtest.h>

namespace {

using boardfeed::StoredPasswords;
using datasourcetest::kPassword;
using datasourcetest::ScriptedCredentialStore;
using datasourcetest::settingsFor;

// StoredPasswords is never handed the store, yet it reads the entries set on this member, and the
// member notes the name of each read. That lets a test check both the password and whether the
// store was asked at all.
class StoredPasswordsTest : public ::testing::Test {
protected:
    void SetUp() override { datasourcetest::setDatabaseSettings("Activity", "ODBC;DATABASE=ops;DSN=Activity"); }
    void TearDown() override { datasourcetest::removeSettingsFile(); }
    ScriptedCredentialStore store;
};

TEST_F(StoredPasswordsTest, APasswordInTheStoreIsFoundUnderItsDataSource)
{
    store.entries["Activity"] = kPassword;
    EXPECT_EQ(StoredPasswords().passwordFor(settingsFor("Activity")).reveal(), kPassword);
    EXPECT_EQ(store.reads, std::vector<std::string>{"Activity"});
}

TEST_F(StoredPasswordsTest, AMissingEntryOrAnUnavailableStoreGivesNoPassword)
{
    store.entries["Other"] = kPassword;
    // The store has an entry, but under another data source, and that one must not be handed out.
    EXPECT_EQ(StoredPasswords().passwordFor(settingsFor("Activity")).reveal(), "");
    store.available = false;
    EXPECT_EQ(StoredPasswords().passwordFor(settingsFor("Other")).reveal(), "");
    // The unavailable store was asked as well and its read counted; its failure ends as an empty
    // password, not as an exception.
    EXPECT_EQ(store.reads.size(), 2u);
}

TEST_F(StoredPasswordsTest, APasswordForThisRunOnlyComesFirstForItsDataSourceOnly)
{
    // With the store unavailable, a password that does come back can only be the one given for
    // this run.
    store.available = false;
    StoredPasswords passwords;
    passwords.UseForThisRun("Activity", kPassword);
    EXPECT_EQ(passwords.passwordFor(settingsFor("Activity")).reveal(), kPassword);
    EXPECT_TRUE(store.reads.empty());
    EXPECT_EQ(passwords.passwordFor(settingsFor("Other")).reveal(), "");

    passwords.ForgetThisRun();
    EXPECT_EQ(passwords.passwordFor(settingsFor("Activity")).reveal(), "");
    // The last read before this was for "Other", so "Activity" at the end shows a new read after
    // the forgetting.
    EXPECT_EQ(store.reads.back(), "Activity") << "after ForgetThisRun the store is asked again";
}

TEST_F(StoredPasswordsTest, TheStoreIsNotAskedWhereNoStoredPasswordBelongs)
{
    store.entries["Activity"] = kPassword;
    // An entry under the empty name makes a wrong lookup visible: it would find a password instead
    // of nothing.
    store.entries[""] = kPassword;
    EXPECT_EQ(StoredPasswords().passwordFor(settingsFor("")).reveal(), "");

    // A hand-written PWD= brings its own password to the driver.
    datasourcetest::setDatabaseSettings("Activity", "ODBC;DATABASE=ops;DSN=Activity;PWD=handwritten");
    // The store does hold a password for "Activity", so the empty result comes from the settings
    // and not from a missing entry.
    EXPECT_EQ(StoredPasswords().passwordFor(settingsFor("Activity")).reveal(), "");

    // The embedded database has none.
    datasourcetest::setDatabaseSettings("Activity", "SQLite;DATABASE=C:/activity.sqlite");
    EXPECT_EQ(StoredPasswords().passwordFor(settingsFor("Activity")).reveal(), "");
    // Checked once at the end, this covers all three cases: an empty name, a PWD= in the settings
    // and the embedded database.
    EXPECT_TRUE(store.reads.empty());
}

} // namespace
