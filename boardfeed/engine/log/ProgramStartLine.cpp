/*
 * Writes a single info message that identifies the running program and its configuration. The
 * settings are read afresh for it, and the message goes through Boardfeed's logging category.
 */
#include "boardfeed/engine/log/ProgramStartLine.h"

#include "boardfeed/core/query/ConnectString.h"
#include "boardfeed/engine/log/RunLog.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"

#include "platform/core/DriveMapping.h"
#include "platform/qt/QtText.h"

#include <QCoreApplication>

namespace boardfeed {

using platform::toQt;

void logProgramStart(const std::string& version)
{
    const DatabaseSettings database = DatabaseSettings::read();
    // Only the engine is taken from the parsed connect string, so its other fields stay out of the
    // log.
    std::string source = ConnectString::parse(database.ConnectString).engine;
    if (!database.DataSourceName.empty())
        source += ", data source name " + database.DataSourceName;
    // noquote keeps Qt from putting quotation marks around the texts.
    qCInfo(boardfeedLog).noquote() << "Program start: Boardfeed" << toQt(version) << "- process"
                                   << QCoreApplication::applicationPid() << "- settings file"
                                   << toQt(DatabaseSettings::fileName()) << "- drives folder"
                                   << toQt(platform::drivesFolder()) << "- data source engine" << toQt(source);
}

} // namespace boardfeed
