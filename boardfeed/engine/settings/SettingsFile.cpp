#include "boardfeed/engine/settings/SettingsFile.h"

#include "boardfeed/core/board/BoardName.h"
#include "boardfeed/engine/log/RunLog.h"

#include "platform/core/PlatformError.h"
#include "platform/core/RegularFile.h"
#include "platform/qt/QtText.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>

namespace boardfeed {

namespace {

const QString kOrganisation = QStringLiteral("wallboard");
// Boardfeed, or Boardfeed-NAME for the board NAME.
QString application() { return QStringLiteral("Boardfeed") + platform::toQt(board::fileSuffix()); }

// Said once a reason, not at every read of a setting; an empty one is a usable file again.
void tell(const std::string& message)
{
    static QMutex guard;
    static std::string told;
    const QMutexLocker lock(&guard);
    if (message == told)
        return;
    told = message;
    if (!message.empty())
        qCWarning(boardfeedLog).noquote()
            << platform::toQt(message) << "- the settings are taken as their defaults and nothing is saved there";
}

} // namespace

QString settingsFilePath()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Where the settings layer puts the file of an organisation and a program for the user.
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
                           kOrganisation + QLatin1Char('/') + application() + QStringLiteral(".conf"));
#else
    return {};
#endif
}

void checkSettingsFile()
{
    const QString path = settingsFilePath();
    if (!path.isEmpty())
        platform::checkRegularOrMissing(platform::fromQt(path), platform::fromQt(QDir::toNativeSeparators(path)));
}

std::unique_ptr<QSettings> openSettings()
{
    try {
        checkSettingsFile();
    } catch (const platform::PlatformError& failure) {
        tell(platform::errorMessage(failure));
        // Named by no file: it reads nothing and writes nothing.
        return std::make_unique<QSettings>(QString(), QSettings::IniFormat);
    }
    tell({});
    return std::make_unique<QSettings>(kOrganisation, application());
}

} // namespace boardfeed
