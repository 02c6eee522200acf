#include "boardfeed/engine/settings/DatabaseSettings.h"

#include "boardfeed/core/query/ConnectString.h"
#include "boardfeed/engine/settings/SettingsFile.h"
#include "boardfeed/engine/settings/SettingsReader.h"

#include "platform/core/PlatformError.h"
#include "platform/qt/QtText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace boardfeed {

namespace {

const QString kDataSourceNameKey = QStringLiteral("DataSourceName");
const QString kConnectStringKey = QStringLiteral("ConnectString");
constexpr int kLongestTimeoutSeconds = 3600;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFolder = kOwnerOnly | QFileDevice::ExeOwner;

[[noreturn]] void cannotWrite(const QString& file)
{
    throw platform::PlatformError(platform::ErrorNumber::AccessDenied,
                                  "The settings file " + platform::fromQt(QDir::toNativeSeparators(file)) +
                                      " cannot be written");
}

// Every missing folder on the way to the settings file is made for its owner alone, whatever the
// umask: made with no more than the owner's rights (the umask can only take some away), then
// given exactly those. Folders that exist stay as their user made them.
bool makeOwnerOnlyFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent == folder || !makeOwnerOnlyFolder(parent))
        return false;
    return QDir().mkdir(folder, kOwnerOnlyFolder) && QFile::setPermissions(folder, kOwnerOnlyFolder);
}

// The file is made before the settings are written into it, so that it never exists readable
// by others, not even for a moment; the settings layer keeps the permissions of the file it
// replaces.
void prepareOwnerOnlyFile(const QString& file)
{
    if (!makeOwnerOnlyFolder(QFileInfo(file).absolutePath()))
        cannotWrite(file);
    if (!QFileInfo::exists(file)) {
        QFile created(file);
        if (!created.open(QIODevice::WriteOnly, kOwnerOnly))
            cannotWrite(file);
    }
    if (!QFile::setPermissions(file, kOwnerOnly))
        cannotWrite(file);
}

} // namespace

std::string DatabaseSettings::fileName()
{
    const QString path = settingsFilePath();
    return platform::fromQt(QDir::toNativeSeparators(path.isEmpty() ? openSettings()->fileName() : path));
}

DatabaseSettings DatabaseSettings::read()
{
    const auto file = openSettings();
    SettingsReader reader(*file);
    return read(reader);
}

DatabaseSettings DatabaseSettings::read(SettingsReader& settings)
{
    DatabaseSettings result;
    result.DataSourceName = platform::fromQt(settings.file().value(kDataSourceNameKey).toString());
    result.ConnectString = platform::fromQt(settings.file().value(kConnectStringKey).toString());
    settings.number("LoginTimeoutSeconds", result.LoginTimeoutSeconds, 1, kLongestTimeoutSeconds);
    settings.number("QueryTimeoutSeconds", result.QueryTimeoutSeconds, 1, kLongestTimeoutSeconds);

    if (result.ConnectString.empty())
        result.ConnectString = result.DataSourceName.empty() ? "SQLite;DATABASE=" + kDefaultActivityDatabase : "ODBC;";
    return result;
}

void DatabaseSettings::save() const
{
    checkSettingsFile();
    const auto settings = openSettings();
    prepareOwnerOnlyFile(settings->fileName());

    if (DataSourceName.empty())
        settings->remove(kDataSourceNameKey);
    else
        settings->setValue(kDataSourceNameKey, platform::toQt(DataSourceName));
    settings->setValue(kConnectStringKey, platform::toQt(withoutPassword(ConnectString)));
    settings->sync();
    if (settings->status() != QSettings::NoError)
        cannotWrite(settings->fileName());
}

bool DatabaseSettings::takesStoredPassword() const
{
    return boardfeed::takesStoredPassword(ConnectString::parse(ConnectString));
}

} // namespace boardfeed
