/*
 * Turns the saved data source settings into editable fields and back again. The constructor splits
 * the connect string into shown fields, fields kept aside and a password, and remembers what it
 * loaded so that a later save can tell whether the password changed. The test and the save both
 * check for missing input first and build the connect string from the same fields. On saving, the
 * password goes to the credential store before the settings are written, so an unavailable store
 * leaves the settings as they were until the user has chosen.
 */
#include "boardfeed/windowlogic/DataSourceSetup.h"

#include "boardfeed/engine/credentials/CredentialStore.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityConnection.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/database/ActivityRows.h"
#include "boardfeed/engine/database/PendingQuery.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"
#include "boardfeed/engine/settings/RunSettings.h"

#include "platform/core/PlatformError.h"

#include <QString>

namespace boardfeed {

namespace {

std::string rowsText(long long count)
{
    if (count == 0)
        return "no rows";
    return std::to_string(count) + (count == 1 ? " row" : " rows");
}

} // namespace

DataSourceSetup::DataSourceSetup(StoredPasswords& passwords) : passwords_(passwords)
{
    fields.requeryEachRefresh = RunSettings::read().RequeryEachRefresh;
    const DatabaseSettings settings = DatabaseSettings::read();
    const ConnectString parsed = ConnectString::parse(settings.ConnectString);
    // The embedded database needs no password, so loading ends here: the credential store is not
    // asked, and no fields are kept aside.
    if (parsed.namedEngine() == DatabaseEngine::Sqlite) {
        fields.engine = DatabaseEngine::Sqlite;
        fields.databaseName = parsed.value("DATABASE").value_or("");
        if (fields.databaseName.empty())
            fields.databaseName = kDefaultActivityDatabase;
        return;
    }

    // Anything else is shown as an ODBC data source: the one engine besides the embedded one.
    fields.engine = DatabaseEngine::Odbc;
    // The setting of its own wins; the DSN inside the connect string counts only when that setting
    // is empty.
    fields.dataSourceName =
        settings.DataSourceName.empty() ? parsed.value("DSN").value_or("") : settings.DataSourceName;
    fields.databaseName = parsed.value("DATABASE").value_or("");
    fields.user = parsed.value("UID").value_or("");
    // Fields the dialog does not show, such as a PORT, are kept so that saving does not lose them.
    // The four removed here have fields of their own: connectString() would otherwise write the
    // first three twice and put the password back into the settings file.
    keptFields_ = parsed;
    for (const char* shown : {"DATABASE", "DSN", "UID", "PWD"})
        keptFields_.remove(shown);
    loadedDataSourceName_ = fields.dataSourceName;

    // A password in the connect string wins and the store is not asked. As loadedFromStore_ stays
    // false, ok() moves a password found here into the store.
    if (const auto handWritten = parsed.value("PWD")) {
        fields.password = *handWritten;
        loadedFromSettings_ = true;
    } else if (!fields.dataSourceName.empty()) {
        // A lookup that is neither Found nor Unavailable leaves the password empty and gives no
        // notice.
        const CredentialLookup lookup = credentialStore().read(fields.dataSourceName);
        if (lookup.status == CredentialStatus::Found) {
            fields.password = lookup.password;
            loadedFromStore_ = true;
        } else if (lookup.status == CredentialStatus::Unavailable) {
            storeNotice_ = "The system's credential store is not available (" + unavailableReason(lookup.storeMessage) +
                           "). To keep the password for later runs, start Boardfeed in a desktop session with a "
                           "running secret service, such as GNOME Keyring or KWallet. A password entered here can "
                           "be used for this run only; it is never written to a file.";
            // loadedFromStore_ stays false here as well, so ok() tries the store again with a
            // password that is not empty.
            fields.password = passwords_.passwordFor({fields.dataSourceName, settings.ConnectString}).reveal();
        }
    }
    // Together with loadedDataSourceName_ this is what passwordNeedsStoring() compares against, so
    // it is taken after every branch has set the password.
    loadedPassword_ = fields.password;
}

std::string DataSourceSetup::connectString() const
{
    // An embedded database without a file name is the default one.
    if (fields.engine == DatabaseEngine::Sqlite)
        return ConnectString{
            "SQLite", {{"DATABASE", fields.databaseName.empty() ? kDefaultActivityDatabase : fields.databaseName}}}
            .text();

    ConnectString built{"ODBC", {}};
    if (!fields.databaseName.empty())
        built.fields.push_back({"DATABASE", fields.databaseName});
    if (!fields.dataSourceName.empty())
        built.fields.push_back({"DSN", fields.dataSourceName});
    if (!fields.user.empty())
        built.fields.push_back({"UID", fields.user});
    // The kept fields follow the shown ones in the order they were loaded.
    built.fields.insert(built.fields.end(), keptFields_.fields.begin(), keptFields_.fields.end());
    return built.text();
}

// Gives the sentence to show the user, or an empty string when nothing is missing. Only ok()
// passes true, since a test uses the password without keeping it.
std::string DataSourceSetup::missingInput(bool keepingPassword) const
{
    if (fields.engine == DatabaseEngine::Sqlite)
        return {};
    // Without a data source name the kept fields may still describe the connection, for instance
    // by a DRIVER, so the name is asked for only when there are none.
    if (fields.dataSourceName.empty() && keptFields_.fields.empty())
        return "Enter the name of the ODBC data source.";
    // The name is the key of the password in the store; without it there would be nothing to file
    // the password under.
    if (keepingPassword && fields.dataSourceName.empty() && !fields.password.empty())
        return "The password is kept under the name of its data source: enter the name of the ODBC data source.";
    return {};
}

std::string DataSourceSetup::test(const PendingQuery::WhileWaiting& whileWaiting) const
{
    const std::string missing = missingInput(false);
    if (!missing.empty())
        return missing;

    const bool odbc = fields.engine == DatabaseEngine::Odbc;
    // This is a local copy: the fields replace its data source and connect string for the test,
    // and nothing is written back.
    DatabaseSettings settings = DatabaseSettings::read(); // its time limits
    // Cleared for the embedded engine, so that the name of a saved ODBC source does not go along
    // with a SQLite connect string.
    settings.DataSourceName = odbc ? fields.dataSourceName : std::string();
    settings.ConnectString = connectString();
    try {
        // Counting the rows reads no column. A test given up is cancelled when it goes.
        const auto pending = PendingQuery::start(
            settings, ConnectString::parse(settings.ConnectString), Password(odbc ? fields.password : std::string()),
            [](const ActivityConnection& connection) { return ActivityQuery::StatementFor(connection, ""); }, {});
        std::optional<PendingQuery::Answer> answer = pending->await(settings, whileWaiting);
        if (!answer)
            return "Test given up.";
        // Thrown here so that a failure the database answers with and one raised while starting
        // end in the same message below.
        if (answer->failure)
            throw *answer->failure;
        long long count = 0;
        for (auto& rows = *answer->rows; !rows.eof(); rows.moveNext())
            ++count;
        return "Test passed: the activity statement returned " + rowsText(count) + ".";
    } catch (const platform::PlatformError& failure) {
        return "Test failed: " + failure.description();
    }
}

// Decides whether ok() has to write to the credential store, so that an unchanged password causes
// no write and no question about an unavailable store.
bool DataSourceSetup::passwordNeedsStoring() const
{
    if (fields.engine != DatabaseEngine::Odbc || fields.dataSourceName.empty())
        return false;
    if (fields.password.empty())
        return loadedFromStore_; // clearing the field clears the stored password
    // Only a password that came from the store, unchanged and under the same name, is left alone.
    // If the name goes from SALES to STOCK with the same password, it is written again, because
    // the store has nothing from this dialog under STOCK.
    return !(loadedFromStore_ && fields.password == loadedPassword_ && fields.dataSourceName == loadedDataSourceName_);
}

DataSourceSetup::OkAnswer DataSourceSetup::save()
{
    const DatabaseSettings settings{fields.engine == DatabaseEngine::Odbc ? fields.dataSourceName : std::string(),
                                    connectString()};
    try {
        settings.save();
        RunSettings::saveRequeryEachRefresh(fields.requeryEachRefresh);
    } catch (const platform::PlatformError& failure) {
        // The failure becomes an answer instead of leaving as an exception, so callers need only
        // look at the outcome.
        return {Outcome::Refused, failure.description()};
    }
    return {Outcome::Saved, {}};
}

DataSourceSetup::OkAnswer DataSourceSetup::ok()
{
    const std::string missing = missingInput(true);
    if (!missing.empty())
        return {Outcome::Refused, missing};

    // Kept in a variable because it is needed again after saving, to decide whether the passwords
    // of this run are forgotten.
    const bool storing = passwordNeedsStoring();
    if (storing) {
        std::string storeMessage;
        if (!credentialStore().write(fields.dataSourceName, fields.password, storeMessage)) {
            // Asked once a run for each data source: the answer stands for the rest of the run.
            if (passwords_.ThisRunOnlyChosen(fields.dataSourceName))
                return okForThisRunOnly();
            // Returns before save(), so no setting has changed while the user is asked; a yes goes
            // on in okForThisRunOnly(). The sentence about Boardfeed.conf holds because the
            // connect string saved then carries no PWD.
            return {Outcome::StoreUnavailable,
                    "The system's credential store is not available (" + unavailableReason(storeMessage) +
                        "), so the password cannot be kept for later runs: for that, start Boardfeed in a desktop "
                        "session with a running secret service, such as GNOME Keyring or KWallet. It is never "
                        "written to a file." +
                        (loadedFromSettings_ ? " The password written in Boardfeed.conf is taken out of it: enter "
                                               "it again at the next start."
                                             : "") +
                        "\n\nUse the password for this run only?"};
        }
    }
    OkAnswer answer = save();
    // From now on the stored password counts, not one given earlier for this run only.
    if (answer.outcome == Outcome::Saved && storing)
        passwords_.ForgetThisRun();
    return answer;
}

// Reached by the user's yes, or straight from ok() when that choice was already made for this data
// source.
DataSourceSetup::OkAnswer DataSourceSetup::okForThisRunOnly()
{
    OkAnswer answer = save();
    // The password is handed over only once the settings are saved; a refused save leaves the
    // passwords of this run as they were.
    if (answer.outcome == Outcome::Saved)
        passwords_.UseForThisRun(fields.dataSourceName, fields.password);
    return answer;
}

} // namespace boardfeed
