#include "boardfeed/engine/credentials/CredentialStore.h"

#include "platform/core/InstalledSeam.h"

namespace boardfeed {

namespace {

platform::InstalledSeam<CredentialStore> installed("credential store is");

} // namespace

CredentialStore& credentialStore() { return installed.get(); }

void setCredentialStore(CredentialStore* store) { installed.set(store); }

std::string unavailableReason(const std::string& storeMessage)
{
    const auto first = storeMessage.find_first_not_of(" \t\r\n");
    const auto last = storeMessage.find_last_not_of(" \t\r\n.");
    const std::string said = first == std::string::npos || last == std::string::npos || last < first
                                 ? std::string()
                                 : storeMessage.substr(first, last - first + 1);
    if (said.empty() || said == "Unknown error" || said == "unknown error")
        return "no credential store is running";
    return said;
}

} // namespace boardfeed
