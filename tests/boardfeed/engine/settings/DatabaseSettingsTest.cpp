// Boardfeed.conf: what is saved, what never is, and who may read it; and the connect string taken
// apart and put together again.
#include "boardfeed/engine/settings/DatabaseSettings.h"
#include "boardfeed/core/query/ConnectString.h"
#include "boardfeed/engine/settings/RunSettings.h"
#include "boardfeed/engine/settings/SettingsFile.h"
#include "boardfeed/engine/settings/SettingsReader.h"
#include "platform/core/PlatformError.h"

#include "CaseNames.h"
#include "DataSourceTestSupport.h"
#include "LogCapture.h"
#include "SpecialFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <vector>

#include <unistd.h>

namespace {

using boardfeed::DatabaseSettings;
using datasourcetest::kPassword;

// The mask drops the file type bits, which st_mode holds as well, so the result compares directly
// with values such as 0600.
mode_t permissionsOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 0777;
}

// Removes the settings file on both sides of a test: before, so that nothing saved earlier is
// read, and after, so that a file with odd rights or of an odd kind is not left to others.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override { datasourcetest::removeSettingsFile(); }
    void TearDown() override { datasourcetest::removeSettingsFile(); }
};

TEST_F(SettingsFile, SavedSettingsComeBackWithoutThePassword)
{
    // The password is given inside the connect string, the one place from which save() could carry
    // it into the file.
    const DatabaseSettings saved{"Activity", "ODBC;DATABASE=ops;DSN=Activity;UID=jo;PWD=" + kPassword};
    saved.save();

    const DatabaseSettings read = DatabaseSettings::read();
    EXPECT_EQ(read.DataSourceName, "Activity");
    EXPECT_EQ(read.ConnectString, "ODBC;DATABASE=ops;DSN=Activity;UID=jo");
    // Reading back would not show a password that is stored but dropped by read(), so the raw
    // bytes are searched too, for the value and for the key.
    const std::string bytes = datasourcetest::settingsFileBytes();
    EXPECT_NE(bytes.find("DSN=Activity"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find(kPassword), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("PWD"), std::string::npos) << bytes;
}

TEST_F(SettingsFile, TheEmbeddedDatabaseIsSavedWithoutADataSourceName)
{
    // Saved first so that the file already has a DataSourceName. The second save must take that
    // key out; leaving it would pair the old name with the embedded database.
    DatabaseSettings{"Activity", "ODBC;DSN=Activity"}.save();
    DatabaseSettings{"", "SQLite;DATABASE=C:/other.sqlite"}.save();

    const DatabaseSettings read = DatabaseSettings::read();
    EXPECT_EQ(read.DataSourceName, "");
    EXPECT_EQ(read.ConnectString, "SQLite;DATABASE=C:/other.sqlite");
    EXPECT_EQ(datasourcetest::settingsFileBytes().find("DataSourceName"), std::string::npos);
}

TEST_F(SettingsFile, ANewSettingsFileIsReadableByItsOwnerOnly)
{
    const QString folder = QFileInfo(QString::fromStdString(DatabaseSettings::fileName())).absolutePath();
    // Save has to create the folder and the file itself here, so the rights checked are those it
    // gives and not those of an earlier file.
    QDir(folder).removeRecursively();

    DatabaseSettings{"Activity", "ODBC;DSN=Activity"}.save();
    EXPECT_EQ(permissionsOf(DatabaseSettings::fileName()), 0600u);
}

TEST_F(SettingsFile, ANewSettingsFolderIsTheOwnersAloneWhateverTheUmask)
{
    const QString folder = QFileInfo(QString::fromStdString(DatabaseSettings::fileName())).absolutePath();
    QDir(folder).removeRecursively();

    // With a umask of 0 nothing is masked away, so the narrow rights can only come from the code
    // under test. The umask belongs to the process and is put back before the checks, so a failing
    // one cannot leave it changed.
    const mode_t previous = umask(0);
    DatabaseSettings{"Activity", "ODBC;DSN=Activity"}.save();
    umask(previous);
    EXPECT_EQ(permissionsOf(folder.toStdString()), 0700u);
    EXPECT_EQ(permissionsOf(DatabaseSettings::fileName()), 0600u);
}

TEST_F(SettingsFile, AnExistingFileReadableByOthersIsClosedOnSave)
{
    // Puts a password into the file, which save() itself would not do, to stand for a file written
    // by other means.
    datasourcetest::setDatabaseSettings("Activity", "ODBC;DSN=Activity;PWD=" + kPassword);
    ASSERT_EQ(chmod(DatabaseSettings::fileName().c_str(), 0644), 0);

    // Reading and saving without a change is enough: the rights go from 0644 to 0600 and the
    // password leaves the file.
    DatabaseSettings::read().save();
    EXPECT_EQ(permissionsOf(DatabaseSettings::fileName()), 0600u);
    EXPECT_EQ(datasourcetest::settingsFileBytes().find(kPassword), std::string::npos);
}

TEST_F(SettingsFile, ASettingsFileThatCannotBeWrittenIsAnError)
{
    const QString folder = QFileInfo(QString::fromStdString(DatabaseSettings::fileName())).absolutePath();
    QDir(folder).removeRecursively();
    // A file where the settings folder belongs.
    testsupport::writeBytes(folder.toStdString(), "not a folder");

    try {
        // The failure has to surface as an exception. A save that returned quietly reaches
        // ADD_FAILURE, since no other line would notice it.
        DatabaseSettings{"Activity", "ODBC;DSN=Activity"}.save();
        ADD_FAILURE() << "saved into a folder that is a file";
    } catch (const platform::PlatformError& failure) {
        EXPECT_EQ(failure.number(), platform::ErrorNumber::AccessDenied);
        EXPECT_NE(failure.description().find("Boardfeed.conf"), std::string::npos) << failure.description();
    }
    // The plain file must go, or the tests after this one could not create their settings folder
    // in its place.
    QFile::remove(folder);
}

// Three ways to learn the path have to agree. Other tests inspect or replace the file by
// DatabaseSettings::fileName() and would look at the wrong one if they differed.
TEST_F(SettingsFile, ThePathNamedIsTheOneTheSettingsLayerWrites)
{
    DatabaseSettings{"Activity", "ODBC;DSN=Activity"}.save();
    EXPECT_EQ(boardfeed::settingsFilePath(), boardfeed::openSettings()->fileName());
    EXPECT_EQ(DatabaseSettings::fileName(), boardfeed::settingsFilePath().toStdString());
}

class SettingsFileAsNode : public SettingsFile, public ::testing::WithParamInterface<testsupport::NodeKind> {};

// A settings file that is a FIFO would keep the program waiting at its first read: it is never
// opened, the defaults are used, the log says why, and a save is refused with the reason.
TEST_P(SettingsFileAsNode, IsNeitherReadNorWrittenAndStaysThatNode)
{
    const std::string path = DatabaseSettings::fileName();
    // The node is made inside the settings folder, which may not exist yet, as no save has come
    // before.
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    // An empty result means the node was made. A reason that lies in missing rights skips the
    // case; any other one fails it.
    const std::string made = testsupport::makeNode(GetParam(), path);
    if (testsupport::isRightsReason(made))
        GTEST_SKIP() << made;
    ASSERT_EQ(made, "");
    // Created after the node, so that the count of lines below starts with the read.
    enginetest::LogCapture log;

    EXPECT_EQ(DatabaseSettings::read().ConnectString, "SQLite;DATABASE=" + boardfeed::kDefaultActivityDatabase);
    const std::string said = "Error 111: Not a regular file: " + path + " (" + testsupport::nodeWords(GetParam()) + ")";
    ASSERT_EQ(log.lines().size(), 1u);
    // rfind with position 0 tests for a beginning: more text may follow the reason in the log
    // line, but none may come before it.
    EXPECT_EQ(log.lines().front().rfind(said, 0), 0u) << log.lines().front();

    // Two separate ways into the file: the whole database settings and a single value of the run
    // settings. Both must refuse. The lambdas have different types, so std::function is needed to
    // hold them in one list.
    for (const auto& save :
         std::vector<std::function<void()>>{[] {
                                                DatabaseSettings{"Activity", "ODBC;DSN=Activity"}.save();
                                            },
                                            [] { boardfeed::RunSettings::saveRequeryEachRefresh(true); }}) {
        try {
            save();
            ADD_FAILURE() << "saved into a node";
        } catch (const platform::PlatformError& failure) {
            // The message of the refused save is the very text the log gave for the read, path and
            // kind of node included.
            EXPECT_EQ(platform::errorMessage(failure), said);
        }
    }
    EXPECT_TRUE(testsupport::isNode(GetParam(), path));
    // Still the one line of the read: a refused save tells its caller by the exception and adds
    // nothing to the log.
    EXPECT_EQ(log.lines().size(), 1u) << "said once";
    ::unlink(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Nodes, SettingsFileAsNode,
                         ::testing::Values(testsupport::NodeKind::Fifo, testsupport::NodeKind::Device,
                                           testsupport::NodeKind::Socket),
                         [](const auto& info) { return std::string(testsupport::nodeName(info.param)); });

TEST(StoredPasswordKind, OnlyAnOdbcStringWithoutItsOwnPasswordTakesTheStoredOne)
{
    // The second pair of parentheses is needed: the macro would otherwise split its argument at
    // the comma between the braces. The cases show that the engine's name counts in any letter
    // case and that a PWD in the string, or the embedded database, rules the stored password out.
    EXPECT_TRUE((DatabaseSettings{"Activity", "ODBC;DATABASE=ops;DSN=Activity"}.takesStoredPassword()));
    EXPECT_TRUE((DatabaseSettings{"Activity", "odbc;DSN=Activity"}.takesStoredPassword()));
    EXPECT_FALSE((DatabaseSettings{"Activity", "ODBC;DSN=Activity;PWD=x"}.takesStoredPassword()));
    EXPECT_FALSE((DatabaseSettings{"", "SQLite;DATABASE=C:/activity.sqlite"}.takesStoredPassword()));
}

struct PasswordCase {
    std::string connectString;
    std::string withoutPassword;
    // Tells a missing key from an empty value: no PWD gives nullopt, while "PWD=" gives an empty
    // string.
    std::optional<std::string> password;
};

class ConnectStringPassword : public ::testing::TestWithParam<PasswordCase> {};

// The same string goes through both functions, since they have to agree on where the password
// begins and ends; if one ended it sooner, part of it would remain in the text shown or saved.
TEST_P(ConnectStringPassword, IsFoundAndTakenOut)
{
    EXPECT_EQ(boardfeed::withoutPassword(GetParam().connectString), GetParam().withoutPassword);
    EXPECT_EQ(boardfeed::ConnectString::parse(GetParam().connectString).value("PWD"), GetParam().password);
}

// Within braces a semicolon is part of the value and "}}" stands for one "}", so {a;b}};c} reads
// as a;b};c. Blanks around a key are ignored, while those around a bare value belong to it, as in
// " pass ". Braces that the rest of the string does not need are dropped when it is put together
// again: {Ops Driver} comes back as Ops Driver.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectStringPassword,
    ::testing::Values(PasswordCase{"ODBC;DATABASE=ops;DSN=Activity;PWD=pass", "ODBC;DATABASE=ops;DSN=Activity", "pass"},
                      PasswordCase{"ODBC;DATABASE=ops;DSN=Activity", "ODBC;DATABASE=ops;DSN=Activity", std::nullopt},
                      PasswordCase{"ODBC;PWD={a;b}};c};DSN=Activity", "ODBC;DSN=Activity", "a;b};c"},
                      PasswordCase{"ODBC;DSN=Activity; pwd = pass ;UID=jo", "ODBC;DSN=Activity;UID=jo", " pass "},
                      PasswordCase{"ODBC;DSN=Activity;PWD=", "ODBC;DSN=Activity", ""},
                      // A key between blanks or tabs is the same key.
                      PasswordCase{"ODBC;DSN=Activity;\tPWD=pass", "ODBC;DSN=Activity", "pass"},
                      PasswordCase{"ODBC;DSN=Activity; \t PWD \t=pass;UID=jo", "ODBC;DSN=Activity;UID=jo", "pass"},
                      PasswordCase{"ODBC;DSN=Activity;PWD=\t{a;b}", "ODBC;DSN=Activity", "a;b"},
                      PasswordCase{"ODBC;DRIVER={Ops Driver};SERVER=db;PWD=x", "ODBC;DRIVER=Ops Driver;SERVER=db",
                                   "x"}),
    [](const auto& info) { return testsupport::caseName(info.index, info.param.connectString); });

// `password` is the one known to the program, and `shown` the message after it was taken out; the
// two are independent, as a message may hold another password or none.
struct MessageCase {
    std::string message;
    std::string password;
    std::string shown;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.message; }

class MessageWithoutPassword : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageWithoutPassword, TakesItOutOnlyWhereItStandsAsAValue)
{
    EXPECT_EQ(boardfeed::withoutPasswordIn(GetParam().message, GetParam().password), GetParam().shown);
}

// A match counts only where no letter or digit adjoins it: Sesame42 goes from "C:/Sesame42.sqlite"
// but stays in "Sesame42x". What follows PWD= goes even if it is not the known password, as with
// "PWD=other" and "e". The mask is eight asterisks for a password of any length, so it does not
// tell how long the password was. An empty password must match nowhere.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageWithoutPassword,
    ::testing::Values(
        // A short password inside words leaves them alone; standing alone it goes.
        MessageCase{"The activity database cannot be opened", "e", "The activity database cannot be opened"},
        MessageCase{"The activity database e cannot be opened", "e", "The activity database ******** cannot be opened"},
        MessageCase{"Login failed for 'Sesame42'.", "Sesame42", "Login failed for '********'."},
        MessageCase{"C:/Sesame42.sqlite does not exist", "Sesame42", "C:/********.sqlite does not exist"},
        MessageCase{"User Sesame42x unknown", "Sesame42", "User Sesame42x unknown"},
        // The value of PWD=, with and without braces, whatever it holds.
        MessageCase{"[driver] DSN=Activity;PWD=Sesame42;UID=jo", "Sesame42",
                    "[driver] DSN=Activity;PWD=********;UID=jo"},
        MessageCase{"DSN=Activity;PWD={a;b}}c};UID=jo", "a;b}c", "DSN=Activity;PWD=********;UID=jo"},
        MessageCase{"DSN=Activity;\tpwd = x y failed", "x y", "DSN=Activity;\tpwd = ******** failed"},
        MessageCase{"connect 'DSN=A;PWD=other' failed", "e", "connect 'DSN=A;PWD=********' failed"},
        // A message without it is shown as it is.
        MessageCase{"no such table: activity", "Sesame42", "no such table: activity"},
        MessageCase{"no such table: activity", "", "no such table: activity"}),
    [](const auto& info) { return testsupport::caseName(info.index, info.param.message); });

TEST(ConnectStringText, ValuesThatHoldSemicolonsOrBracesGoBackInBraces)
{
    // One value for each reason to need braces, and one plain: "ops;old" would end at its
    // semicolon, "A}B" needs its brace doubled to {A}}B}, and "jo" stays bare.
    const boardfeed::ConnectString built{"ODBC", {{"DATABASE", "ops;old"}, {"DSN", "A}B"}, {"UID", "jo"}}};
    EXPECT_EQ(built.text(), "ODBC;DATABASE={ops;old};DSN={A}}B};UID=jo");

    // Parsing the text just built closes the circle: whatever text() puts in braces, parse() must
    // give back unchanged. The lower-case "database" shows that keys are found in any letter case.
    const auto parsed = boardfeed::ConnectString::parse(built.text());
    EXPECT_EQ(parsed.engine, "ODBC");
    EXPECT_EQ(parsed.value("database"), "ops;old");
    EXPECT_EQ(parsed.value("DSN"), "A}B");
    EXPECT_EQ(parsed.value("PWD"), std::nullopt);
}

} // namespace

namespace {

// The numbers of the settings file: a whole number within its range counts; one outside it, or no
// whole number, is the default and is named as such; a missing or empty one is the default
// without a word. Values written as the file holds them, past 32 and past 64 bits too.
struct NumberCase {
    // Must be one of the names in the map that the test builds; a new setting needs an entry there
    // as well.
    const char* key;
    // Kept as text because some cases lie past what any integer type here can hold.
    const char* written;
    long long read;
    const char* said; // what the reader names, "" for nothing
};

void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.key << '=' << c.written; }

class NumberSettings : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberSettings, AreReadWithinTheirRangeAndOtherwiseTheDefaultIsNamed)
{
    const NumberCase& c = GetParam();
    {
        // The inner block lets go of this settings object before the file is opened again, so that
        // the reader starts from an object of its own. Clearing first leaves the case's key as the
        // only one.
        const auto file = boardfeed::openSettings();
        file->clear();
        file->setValue(QString::fromLatin1(c.key), QString::fromLatin1(c.written));
    }
    const auto file = boardfeed::openSettings();
    // One reader serves both reads and gathers the problems of both. As only one key is written
    // and the missing ones are silent, the list holds one entry or none.
    boardfeed::SettingsReader reader(*file);
    const boardfeed::DatabaseSettings database = boardfeed::DatabaseSettings::read(reader);
    const boardfeed::RunSettings run = boardfeed::RunSettings::read(reader);
    // All five numbers are collected so that a single test body can serve every key; the case then
    // picks its own by name. The byte limits are converted to the signed type in which the cases
    // give their expectation.
    const std::map<std::string, long long> read{
        {"LoginTimeoutSeconds", database.LoginTimeoutSeconds},
        {"QueryTimeoutSeconds", database.QueryTimeoutSeconds},
        {"PassIntervalMs", run.PassIntervalMs},
        {"MaxFlatFileBytes", static_cast<long long>(run.ReadLimits.MaxFileBytes)},
        {"MaxFlatFileLineBytes", static_cast<long long>(run.ReadLimits.MaxLineBytes)}};
    EXPECT_EQ(read.at(c.key), c.read);
    // Compares the whole list, so a problem named twice, or one named for another setting, fails
    // the case too.
    EXPECT_EQ(reader.problems(), *c.said ? std::vector<std::string>{c.said} : std::vector<std::string>{});
    boardfeed::openSettings()->clear();
}

// 1048576, the default for a line; 64 times this is 67108864, the default for the file. The cases
// use it for the value and spell the number out in the message.
constexpr long long kMiB = 1LL << 20;

// The edges are tried from both sides where they matter: 3600 counts and 3601 does not.
// 18446744073709551616 is 2 to the power of 64 and would become 0 if it wrapped around; it must be
// called outside the range, as must -99999999999999999999, and neither may pass for "not a whole
// number". A leading plus is accepted, but a fraction, a comma, a lone minus and a hexadecimal
// form are not.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberSettings,
    ::testing::Values(
        NumberCase{"LoginTimeoutSeconds", "3", 3, ""}, NumberCase{"LoginTimeoutSeconds", "3600", 3600, ""},
        NumberCase{"LoginTimeoutSeconds", "", 15, ""},
        NumberCase{"LoginTimeoutSeconds", "0", 15, "LoginTimeoutSeconds=0 is outside 1 to 3600; 15 is used"},
        NumberCase{"LoginTimeoutSeconds", "3601", 15, "LoginTimeoutSeconds=3601 is outside 1 to 3600; 15 is used"},
        NumberCase{"LoginTimeoutSeconds", "3000000000", 15,
                   "LoginTimeoutSeconds=3000000000 is outside 1 to 3600; 15 is used"},
        NumberCase{"QueryTimeoutSeconds", "2", 2, ""},
        NumberCase{"QueryTimeoutSeconds", "-7", 60, "QueryTimeoutSeconds=-7 is outside 1 to 3600; 60 is used"},
        NumberCase{"QueryTimeoutSeconds", "soon", 60,
                   "QueryTimeoutSeconds=soon is not a whole number from 1 to 3600; 60 is used"},
        NumberCase{"QueryTimeoutSeconds", "2.5", 60,
                   "QueryTimeoutSeconds=2.5 is not a whole number from 1 to 3600; 60 is used"},
        NumberCase{"QueryTimeoutSeconds", "-", 60,
                   "QueryTimeoutSeconds=- is not a whole number from 1 to 3600; 60 is used"},
        NumberCase{"PassIntervalMs", "0", 0, ""}, NumberCase{"PassIntervalMs", "+60000", 60000, ""},
        NumberCase{"PassIntervalMs", "-5", 20, "PassIntervalMs=-5 is outside 0 to 60000; 20 is used"},
        NumberCase{"PassIntervalMs", "99999999999", 20, "PassIntervalMs=99999999999 is outside 0 to 60000; 20 is used"},
        NumberCase{"PassIntervalMs", "-99999999999999999999", 20,
                   "PassIntervalMs=-99999999999999999999 is outside 0 to 60000; 20 is used"},
        NumberCase{"PassIntervalMs", "1,5", 20, "PassIntervalMs=1,5 is not a whole number from 0 to 60000; 20 is used"},
        NumberCase{"MaxFlatFileBytes", "4096", 4096, ""},
        NumberCase{"MaxFlatFileBytes", "9223372036854775807", 9223372036854775807LL, ""},
        NumberCase{"MaxFlatFileBytes", "-1", 64 * kMiB,
                   "MaxFlatFileBytes=-1 is outside 1 to 9223372036854775807; 67108864 is used"},
        NumberCase{"MaxFlatFileBytes", "18446744073709551616", 64 * kMiB,
                   "MaxFlatFileBytes=18446744073709551616 is outside 1 to 9223372036854775807; 67108864 is used"},
        NumberCase{"MaxFlatFileLineBytes", "100", 100, ""},
        NumberCase{"MaxFlatFileLineBytes", "1073741825", kMiB,
                   "MaxFlatFileLineBytes=1073741825 is outside 1 to 1073741824; 1048576 is used"},
        NumberCase{"MaxFlatFileLineBytes", "0x100", kMiB,
                   "MaxFlatFileLineBytes=0x100 is not a whole number from 1 to 1073741824; 1048576 is used"}),
    [](const auto& info) {
        // The index keeps the names apart, as GoogleTest requires, even if two values come out
        // alike once made fit for a test name.
        return testsupport::caseName(info.index, std::string(info.param.key) + "_" + info.param.written);
    });

TEST(NumberSettingsText, AValueWrittenAtLengthIsNamedByItsBeginning)
{
    const auto file = boardfeed::openSettings();
    file->clear();
    // A hundred digits: far past 64 bits, yet still a whole number, so the reason has to be the
    // range.
    file->setValue(QStringLiteral("PassIntervalMs"), QString(100, QLatin1Char('7')));
    boardfeed::SettingsReader reader(*file);
    EXPECT_EQ(boardfeed::RunSettings::read(reader).PassIntervalMs, 20);
    // The value is cut to its first 40 characters and marked with "...", which keeps a damaged
    // settings file from flooding the strip and the log; the name, the range and the default stay
    // whole.
    EXPECT_EQ(reader.problems(), std::vector<std::string>{"PassIntervalMs=" + std::string(40, '7') +
                                                          "... is outside 0 to 60000; 20 is used"});
    file->clear();
}

} // namespace
