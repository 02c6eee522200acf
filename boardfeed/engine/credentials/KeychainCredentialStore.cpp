#include "boardfeed/engine/credentials/KeychainCredentialStore.h"

#include "platform/qt/QtText.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace boardfeed {

namespace {

// Runs a credential job to its end. The jobs answer through the event loop, so a short local
// loop waits for them; the store itself may ask the user to unlock it meanwhile.
void runToEnd(QKeychain::Job& job)
{
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.start();
    // A store that is not there may answer before start() returns.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents); // no click runs inside the caller meanwhile
}

} // namespace

CredentialLookup KeychainCredentialStore::read(const std::string& account)
{
    QKeychain::ReadPasswordJob job(QString::fromLatin1(kCredentialService));
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(platform::toQt(account));
    runToEnd(job);

    CredentialLookup lookup;
    switch (job.error()) {
    case QKeychain::NoError:
        lookup.status = CredentialStatus::Found;
        lookup.password = platform::fromQt(job.textData());
        break;
    case QKeychain::EntryNotFound:
        lookup.status = CredentialStatus::Missing;
        break;
    default:
        lookup.status = CredentialStatus::Unavailable;
        lookup.storeMessage = platform::fromQt(job.errorString());
        break;
    }
    return lookup;
}

bool KeychainCredentialStore::write(const std::string& account, const std::string& password, std::string& storeMessage)
{
    QKeychain::WritePasswordJob job(QString::fromLatin1(kCredentialService));
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(platform::toQt(account));
    job.setTextData(platform::toQt(password));
    runToEnd(job);
    if (job.error() == QKeychain::NoError)
        return true;
    storeMessage = platform::fromQt(job.errorString());
    return false;
}

} // namespace boardfeed
