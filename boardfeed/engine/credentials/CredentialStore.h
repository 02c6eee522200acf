#pragma once

#include <string>

namespace boardfeed {

// What the system's credential store answered.
enum class CredentialStatus { Found, Missing, Unavailable };

struct CredentialLookup {
    CredentialStatus status = CredentialStatus::Missing;
    std::string password;     // when Found
    std::string storeMessage; // when Unavailable: the store's own words, for the user
};

// The system's credential store, where the database password lives instead of the settings
// file. The program's main installs the desktop's secret service; tests install a scripted one.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual CredentialLookup read(const std::string& account) = 0;
    // True when stored; false when the store is unavailable (storeMessage says why).
    virtual bool write(const std::string& account, const std::string& password, std::string& storeMessage) = 0;
};

// Why the store is unavailable, for the user: its own words, or "no credential store is running"
// where they say nothing (no text, or a bare "Unknown error", as a desktop without a secret
// service gives).
std::string unavailableReason(const std::string& storeMessage);

// Passwords are kept under this service name, one entry per data source.
inline constexpr const char* kCredentialService = "wallboard-boardfeed";

CredentialStore& credentialStore();
// Installs the store to use from now on (the program's main: the system's store); nullptr removes it.
void setCredentialStore(CredentialStore* store);

} // namespace boardfeed
