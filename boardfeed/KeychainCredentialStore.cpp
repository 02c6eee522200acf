#include "CredentialStore.h"

#include "platform/QtText.h"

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

class KeychainCredentialStore : public CredentialStore {
public:
    CredentialLookup read(const std::string& account) override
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

    bool write(const std::string& account, const std::string& password, std::string& storeMessage) override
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
};

CredentialStore* installed = nullptr;

} // namespace

CredentialStore& credentialStore()
{
    static KeychainCredentialStore real;
    return installed ? *installed : real;
}

void setCredentialStore(CredentialStore* store) { installed = store; }

} // namespace boardfeed
