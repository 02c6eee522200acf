/*
 * Turns the board's health into metrics text and puts it at the path given to Aim, logging a
 * failure when its reason differs from the last one told.
 */
#include "boardfeed/engine/run/HealthFile.h"

#include "boardfeed/engine/log/RunLog.h"
#include "boardfeed/engine/run/HealthMetrics.h"

#include "platform/core/OutputFile.h"
#include "platform/qt/QtText.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace boardfeed {

using platform::toQt;

void HealthFile::Aim(const std::string& path, const std::string& board, const std::string& packetFile)
{
    path_ = path;
    board_ = board;
    packetFile_ = packetFile;
}

void HealthFile::Write(const BoardHealth& health)
{
    if (path_.empty())
        return;
    const QFileInfo target(toQt(path_));
    // A missing target passes, since the first write creates it.
    if (target.exists() && !target.isFile()) {
        fail("it is no regular file");
        return;
    }
    QDir().mkpath(target.absolutePath());
    platform::OutputFile file(platform::Durability::Cheap);
    int error = file.open(path_);
    if (error == 0)
        error = file.append(healthMetrics(health, board_, packetFile_));
    // Each step runs only while error is 0, so the text is finished only after a complete append,
    // and the first error is the one reported.
    if (error == 0)
        error = file.finish();
    if (error != 0) {
        fail(std::strerror(error));
        return;
    }
    // After a success the same reason counts as new again.
    toldFailure_.clear();
}

void HealthFile::fail(const std::string& why)
{
    if (why == toldFailure_)
        return;
    toldFailure_ = why;
    qCWarning(boardfeedLog).noquote() << "The health file" << toQt(path_) << "is not written:" << toQt(why);
}

} // namespace boardfeed
