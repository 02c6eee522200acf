/*
 * Keeps the one credential store the whole program shares; it has to be installed before
 * credentialStore is first used.
 */
#include "boardfeed/engine/credentials/CredentialStore.h"

#include "platform/core/InstalledSeam.h"

namespace boardfeed {

namespace {

platform::InstalledSeam<CredentialStore> installed("credential store is");

} // namespace

CredentialStore& credentialStore() { return installed.get(); }

void setCredentialStore(CredentialStore* store) { installed.set(store); }

} // namespace boardfeed
