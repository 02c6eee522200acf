#include "boardfeed/engine/log/LogHandler.h"

#include "platform/qt/RotatingLogFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QtGlobal>

#include <cstdio>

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
    return "info";
}

platform::RotatingLogFile& logFile()
{
    static platform::RotatingLogFile file(logFilePath(), kLogCapBytes, kKeptLogFiles);
    return file;
}

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' + levelName(type) +
                            ' ' + (context.category ? context.category : "default") + ": " + message.toUtf8() + '\n';
    // Qt's own threads log too: one line at a time.
    static QMutex oneAtATime;
    const QMutexLocker lock(&oneAtATime);
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
    logFile().write(line);
}

} // namespace

QString logFilePath()
{
#ifdef _WIN32
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
#else
    QString folder = qEnvironmentVariable("XDG_STATE_HOME");
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        folder = QDir::homePath() + QStringLiteral("/.local/state");
    folder += QStringLiteral("/wallboard");
#endif
    return QDir::cleanPath(folder + QStringLiteral("/boardfeed.log"));
}

void installLogHandler() { qInstallMessageHandler(&writeMessage); }

} // namespace boardfeed
