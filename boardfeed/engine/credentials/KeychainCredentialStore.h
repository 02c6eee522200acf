#pragma once

#include "boardfeed/engine/credentials/CredentialStore.h"

namespace boardfeed {

// The system's credential store through the desktop's secret service, under the service
// kCredentialService; the program's main installs it.
class KeychainCredentialStore : public CredentialStore {
public:
    CredentialLookup read(const std::string& account) override;
    bool write(const std::string& account, const std::string& password, std::string& storeMessage) override;
};

} // namespace boardfeed
