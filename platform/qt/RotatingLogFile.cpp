/*
 * Appends lines to a log file, moving it aside when the next one would not fit. Each write goes
 * through open(), which checks the path unless the file is already open. When the file is full,
 * rotate() closes and renames it, and a second open() starts a new one at the same path.
 */
#include "platform/qt/RotatingLogFile.h"

#include "platform/core/PlatformError.h"
#include "platform/core/RegularFile.h"
#include "platform/qt/QtText.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <utility>

namespace platform {

RotatingLogFile::RotatingLogFile(QString path, qint64 capBytes, int keptFiles)
    : path_(std::move(path)), capBytes_(capBytes), keptFiles_(keptFiles), file_(path_)
{
}

bool RotatingLogFile::open()
{
    if (file_.isOpen())
        return true;
    try {
        // A FIFO would keep every line of the program waiting for its reader.
        checkRegularOrMissing(fromQt(path_), fromQt(QDir::toNativeSeparators(path_)));
    } catch (const PlatformError& failure) {
        // Said where the lines still go: the log itself cannot hold it.
        const std::string message = errorMessage(failure) + " - the log file gets no lines\n";
        if (message != refused_) {
            refused_ = message;
            std::fwrite(message.data(), 1, message.size(), stderr);
            std::fflush(stderr);
        }
        return false;
    }
    refused_.clear();
    QDir().mkpath(QFileInfo(path_).absolutePath());
    return file_.open(QIODevice::WriteOnly | QIODevice::Append);
}

void RotatingLogFile::rotate()
{
    // open() returns early while the file is open, so without this close it would not start a new
    // one.
    file_.close();
    const auto numbered = [this](int n) { return path_ + QLatin1Char('.') + QString::number(n); };
    QFile::remove(numbered(keptFiles_));
    // Highest number first, so that each target name is free: with 3 kept, .2 becomes .3, then .1
    // becomes .2.
    for (int n = keptFiles_ - 1; n >= 1; --n)
        QFile::rename(numbered(n), numbered(n + 1));
    if (keptFiles_ > 0)
        QFile::rename(path_, numbered(1));
    else
        QFile::remove(path_);
}

void RotatingLogFile::write(const QByteArray& line)
{
    if (!open())
        return;
    // An empty file takes even a line longer than the cap, since rotating would make no more room.
    if (file_.size() > 0 && file_.size() + line.size() > capBytes_) {
        rotate();
        if (!open())
            return;
        file_.write(heading_);
    }
    file_.write(line);
    file_.flush();
}

} // namespace platform
