/*
 * Keeps a non-owning pointer to the credential store in use; asking for it before one is set
 * throws std::logic_error.
 */
#include "CredentialStore.h"

#include <stdexcept>

namespace boardfeed {

namespace {

CredentialStore* installed = nullptr;

} // namespace

CredentialStore& credentialStore()
{
    if (installed == nullptr)
        throw std::logic_error("no credential store is installed");
    return *installed;
}

void setCredentialStore(CredentialStore* store) { installed = store; }

} // namespace boardfeed
