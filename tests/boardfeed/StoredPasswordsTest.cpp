// The password that opens the activity database: from the credential store, from a hand-written
// PWD= in the settings, or given for this run only; never asked of the store when not needed.
#include "boardfeed/Module1.h"
#include "boardfeed/PasswordSource.h"

#include "DataSourceTestSupport.h"

#include <gtest/gtest.h>

namespace {

using boardfeed::StoredPasswords;
using datasourcetest::kPassword;
using datasourcetest::ScriptedCredentialStore;

class StoredPasswordsTest : public ::testing::Test {
protected:
    void SetUp() override { datasourcetest::setDatabaseSettings("Activity", "ODBC;DATABASE=ops;DSN=Activity"); }
    void TearDown() override { datasourcetest::removeSettingsFile(); }
    ScriptedCredentialStore store;
};

TEST_F(StoredPasswordsTest, APasswordInTheStoreIsFoundUnderItsDataSource)
{
    store.entries["Activity"] = kPassword;
    EXPECT_EQ(StoredPasswords().passwordFor("Activity"), kPassword);
    EXPECT_EQ(store.reads, std::vector<std::string>{"Activity"});
    // The program's module asks the same store.
    boardfeed::Module1 module;
    EXPECT_EQ(module.Passwords->passwordFor("Activity"), kPassword);
}

TEST_F(StoredPasswordsTest, AMissingEntryOrAnUnavailableStoreGivesNoPassword)
{
    store.entries["Other"] = kPassword;
    EXPECT_EQ(StoredPasswords().passwordFor("Activity"), "");
    store.available = false;
    EXPECT_EQ(StoredPasswords().passwordFor("Other"), "");
    EXPECT_EQ(store.reads.size(), 2u);
}

TEST_F(StoredPasswordsTest, APasswordForThisRunOnlyComesFirstForItsDataSourceOnly)
{
    store.available = false;
    const StoredPasswords passwords("Activity", kPassword);
    EXPECT_EQ(passwords.passwordFor("Activity"), kPassword);
    EXPECT_TRUE(store.reads.empty());
    EXPECT_EQ(passwords.passwordFor("Other"), "");
}

TEST_F(StoredPasswordsTest, TheStoreIsNotAskedWhereNoStoredPasswordBelongs)
{
    store.entries["Activity"] = kPassword;
    store.entries[""] = kPassword;
    EXPECT_EQ(StoredPasswords().passwordFor(""), "");

    // A hand-written PWD= brings its own password to the driver.
    datasourcetest::setDatabaseSettings("Activity", "ODBC;DATABASE=ops;DSN=Activity;PWD=handwritten");
    EXPECT_EQ(StoredPasswords().passwordFor("Activity"), "");

    // The embedded database has none.
    datasourcetest::setDatabaseSettings("Activity", "SQLite;DATABASE=C:/activity.sqlite");
    EXPECT_EQ(StoredPasswords().passwordFor("Activity"), "");
    EXPECT_TRUE(store.reads.empty());
}

} // namespace
