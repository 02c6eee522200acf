/*
 * Builds a new SQLite activity database from a list of records. The table is filled in a ".part"
 * file beside the target, which gets its final name only once everything is committed and closed,
 * so a failure never leaves a half-filled database under that name. Failures are raised as
 * PlatformError with the number DatabaseError.
 */
#include "ActivityTableWriter.h"

#include "platform/core/DriveMapping.h"
#include "platform/core/PlatformError.h"
#include "platform/qt/QtText.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace boardfeed {

namespace {

[[noreturn]] void fail(const std::string& what)
{
    throw platform::PlatformError(platform::ErrorNumber::DatabaseError, what);
}

// An absent value becomes a null that still carries its column type, so it is stored as SQL NULL
// rather than as 0 or an empty text.
QVariant valueOf(const std::optional<long long>& value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::LongLong));
}

QVariant valueOf(const std::optional<std::string>& value)
{
    return value ? QVariant(platform::toQt(*value)) : QVariant(QMetaType(QMetaType::QString));
}

// Nothing is rolled back when a step throws; the caller deletes the whole partial file instead.
void fill(QSqlDatabase& database, const std::vector<ActivityRecord>& records)
{
    QSqlQuery query(database);
    if (!query.exec(platform::toQt(kActivityTableDefinition)))
        fail("The activity table cannot be created: " + platform::fromQt(query.lastError().text()));
    if (!database.transaction())
        fail("The activity database cannot be written: " + platform::fromQt(database.lastError().text()));
    // The statement names no columns, so the eight bindings below must follow the column order of
    // the table definition.
    if (!query.prepare(QStringLiteral("INSERT INTO activity VALUES (?, ?, ?, ?, ?, ?, ?, ?)")))
        fail("The activity rows cannot be stored: " + platform::fromQt(query.lastError().text()));
    for (const ActivityRecord& record : records) {
        query.bindValue(0, valueOf(record.activityNum));
        query.bindValue(1, valueOf(record.severityId));
        query.bindValue(2, valueOf(record.clientId));
        query.bindValue(3, valueOf(record.actDt));
        query.bindValue(4, valueOf(record.referTo));
        query.bindValue(5, valueOf(record.workGroupId));
        query.bindValue(6, valueOf(record.activityTypeId));
        query.bindValue(7, valueOf(record.statusId));
        if (!query.exec())
            fail("An activity row cannot be stored: " + platform::fromQt(query.lastError().text()));
    }
    if (!database.commit())
        fail("The activity database cannot be written: " + platform::fromQt(database.lastError().text()));
}

} // namespace

std::string actDtBefore(const QDateTime& now, long long seconds)
{
    // The subtraction crosses midnight correctly: 60 seconds before 00:00:30 is 23:59:30 of the
    // previous day.
    return platform::fromQt(now.addSecs(-seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void createActivityDatabase(const std::string& drivePath, const std::vector<ActivityRecord>& records)
{
    platform::createDriveFolderFor(drivePath);
    const QString target = platform::toQt(platform::toNativePath(drivePath));
    if (QFile::exists(target))
        fail("The activity database " + drivePath + " exists already");
    const QString partial = target + QStringLiteral(".part");
    // A partial file left by an interrupted run would already contain the table, so it is removed
    // first.
    QFile::remove(partial);

    const QString connectionName = QStringLiteral("boardfeed-sample-data");
    try {
        {
            // The inner block destroys the database handle before removeDatabase is called, as Qt
            // requires that no handle to the connection remains; on an exception, unwinding does
            // the same before the catch block.
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
            database.setDatabaseName(partial);
            if (!database.open())
                fail("The activity database " + drivePath +
                     " cannot be created: " + platform::fromQt(database.lastError().text()));
            fill(database, records);
            database.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
    } catch (...) {
        QSqlDatabase::removeDatabase(connectionName);
        QFile::remove(partial);
        throw;
    }
    // QFile::rename does not overwrite, so a target that has appeared since the check above is
    // kept and the call fails.
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        fail("The activity database " + drivePath + " cannot be put in place");
    }
}

} // namespace boardfeed
