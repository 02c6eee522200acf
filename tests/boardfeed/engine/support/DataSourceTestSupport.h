#pragma once

#include "boardfeed/engine/credentials/CredentialStore.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"
#include "boardfeed/sampledata/ActivityTableWriter.h"

#include "EngineTestSupport.h"

#include "FileHelpers.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>

#include <map>
#include <string>
#include <vector>

namespace datasourcetest {

// The settings as they are now, with the data source named `dataSourceName`: what a Start hands
// to the password source.
inline boardfeed::DatabaseSettings settingsFor(const std::string& dataSourceName)
{
    return {dataSourceName, boardfeed::DatabaseSettings::read().ConnectString};
}

// The password that the tests give; no text shown and no file written may hold it.
inline const std::string kPassword = "S3cret-pass";

// A credential store in memory, installed while it lives, that can play a desktop without one.
class ScriptedCredentialStore : public boardfeed::CredentialStore {
public:
    ScriptedCredentialStore() { boardfeed::setCredentialStore(this); }
    ~ScriptedCredentialStore() override { boardfeed::setCredentialStore(nullptr); }

    boardfeed::CredentialLookup read(const std::string& account) override
    {
        reads.push_back(account);
        if (!available)
            return {boardfeed::CredentialStatus::Unavailable, {}, unavailableMessage};
        const auto entry = entries.find(account);
        if (entry == entries.end())
            return {boardfeed::CredentialStatus::Missing, {}, {}};
        return {boardfeed::CredentialStatus::Found, entry->second, {}};
    }

    bool write(const std::string& account, const std::string& password, std::string& storeMessage) override
    {
        writes.push_back(account);
        if (!available) {
            storeMessage = unavailableMessage;
            return false;
        }
        entries[account] = password;
        return true;
    }

    bool available = true;
    std::string unavailableMessage = "No keychain service available";
    std::map<std::string, std::string> entries;
    std::vector<std::string> reads;
    std::vector<std::string> writes;
};

using enginetest::onDrive;
using enginetest::setDatabaseSettings;

inline void removeSettingsFile()
{
    enginetest::clearDatabaseSettings();
    QFile::remove(QString::fromStdString(boardfeed::DatabaseSettings::fileName()));
}

inline std::string settingsFileBytes() { return testsupport::readBytes(boardfeed::DatabaseSettings::fileName()); }

// Every file under the test's folder (settings, home, drives) that holds the text.
inline std::vector<std::string> filesHolding(const std::string& text)
{
    std::vector<std::string> holding;
    QDirIterator files(QString::fromStdString(testsupport::TestEnvironment::instance().root()),
                       QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const std::string path = files.next().toStdString();
        if (testsupport::readBytes(path).find(text) != std::string::npos)
            holding.push_back(path);
    }
    return holding;
}

// An open problem of severity 1 that the activity statement returns.
inline boardfeed::ActivityRecord openProblem(long long number)
{
    return {number, 101, std::string("ACME"),    boardfeed::actDtBefore(QDateTime::currentDateTime(), 90),
            {},     {},  std::string("PROBLEM"), std::string("OPENED")};
}

// The user data source of the ODBC driver manager that the tests use: the SQLite ODBC driver on
// the file C:/odbc-source.sqlite.
inline const std::string kOdbcSource = "ActivityTest";
inline std::string odbcSourceFile() { return onDrive("odbc-source.sqlite"); }

} // namespace datasourcetest
