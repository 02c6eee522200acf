/*
 * Turns Qt's log messages into lines for standard error and a rotating file, and works out where
 * the log and health files lie. Installing sets the file first and the handler second, so the
 * first message handled already finds its file. One mutex guards writing, replacing the file and
 * setting its heading.
 */
#include "boardfeed/engine/log/LogHandler.h"

#include "boardfeed/engine/log/RunLog.h"

#include "platform/qt/RotatingLogFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QtGlobal>

#include <cstdio>
#include <memory>

namespace boardfeed {

namespace {

constexpr qint64 kLogCapBytes = 1024 * 1024;
constexpr int kKeptLogFiles = 3;

const char* levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    // Reached only by a value outside the cases above, which keeps the line printable.
    return "info";
}

struct LogFile {
    QMutex oneAtATime; // Qt's own threads log too: one line at a time
    std::unique_ptr<platform::RotatingLogFile> file;
};

LogFile& logFile()
{
    static LogFile log;
    return log;
}

QByteArray lineOf(QtMsgType type, const char* category, const QString& message)
{
    return QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' + levelName(type) + ' ' +
           (category ? category : "default") + ": " + message.toUtf8() + '\n';
}

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Built before locking to keep the lock short; lines of two threads may therefore land
    // slightly out of time order.
    const QByteArray line = lineOf(type, context.category, message);
    LogFile& log = logFile();
    // QMutex is not recursive by default: code run under this lock must not log through Qt, or it
    // would wait for itself.
    const QMutexLocker lock(&log.oneAtATime);
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    // Flushed at once, as Qt ends the program after a fatal message.
    std::fflush(stderr);
    if (log.file)
        log.file->write(line);
}

} // namespace

namespace {

// The folder of the program's state files: the log and the health file.
QString stateFolder()
{
#ifdef _WIN32
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
#else
    QString folder = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative path counts as unset, since it would change with the working directory.
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        folder = QDir::homePath() + QStringLiteral("/.local/state");
    folder += QStringLiteral("/wallboard");
#endif
    return folder;
}

} // namespace

QString logFilePath() { return QDir::cleanPath(stateFolder() + QStringLiteral("/boardfeed.log")); }

std::string boardName() { return "default"; }

QString defaultHealthFilePath() { return QDir::cleanPath(stateFolder() + QStringLiteral("/boardfeed.prom")); }

void installLogHandler() { installLogHandler(logFilePath(), kLogCapBytes, kKeptLogFiles); }

void installLogHandler(const QString& path, qint64 capBytes, int keptFiles)
{
    LogFile& log = logFile();
    {
        const QMutexLocker lock(&log.oneAtATime);
        // A file from an earlier call is destroyed here, under the lock, so no message can be
        // writing to it.
        log.file = std::make_unique<platform::RotatingLogFile>(path, capBytes, keptFiles);
    }
    qInstallMessageHandler(&writeMessage);
}

void keepAtTopOfLogFiles(const QString& message)
{
    // An empty message must give no bytes at all; lineOf would still add the time and level.
    const QByteArray line =
        message.isEmpty() ? QByteArray() : lineOf(QtWarningMsg, boardfeedLog().categoryName(), message);
    LogFile& log = logFile();
    const QMutexLocker lock(&log.oneAtATime);
    // Without an installed file the heading is dropped, not kept for later.
    if (log.file)
        log.file->setHeading(line);
}

} // namespace boardfeed
