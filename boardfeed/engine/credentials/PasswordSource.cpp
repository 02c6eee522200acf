#include "boardfeed/engine/credentials/PasswordSource.h"

#include "boardfeed/core/query/ConnectString.h"
#include "boardfeed/engine/credentials/CredentialStore.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"

#include <utility>

namespace boardfeed {

void StoredPasswords::UseForThisRun(std::string dataSourceName, std::string password)
{
    thisRunOnlyChosen_.insert(dataSourceName);
    thisRun_ = ThisRun{std::move(dataSourceName), std::move(password)};
}

Password PasswordSource::passwordFor(const DatabaseSettings& settings) const
{
    return passwordFor(settings, ConnectString::parse(settings.ConnectString));
}

Password StoredPasswords::passwordFor(const DatabaseSettings& settings, const ConnectString& parsed) const
{
    // A hand-written PWD= already brings its password to the driver; a second one from the
    // store would contradict it.
    const std::string& dataSourceName = settings.DataSourceName;
    if (dataSourceName.empty() || !takesStoredPassword(parsed))
        return {};
    if (thisRun_ && thisRun_->dataSourceName == dataSourceName)
        return Password(thisRun_->password);
    // Missing or unavailable: the database is opened without a password and says what it
    // thinks of that; the data source dialog tells the user about an unavailable store.
    const CredentialLookup lookup = credentialStore().read(dataSourceName);
    return lookup.status == CredentialStatus::Found ? Password(lookup.password) : Password();
}

} // namespace boardfeed
