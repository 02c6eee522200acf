#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>
#include <utility>

namespace platform {

// A log file that never grows past its cap: before a line would take it over, the file becomes
// <name>.1, an earlier <name>.1 becomes <name>.2 and so on, and the oldest beyond the number
// kept goes away. A file that cannot be written loses its lines; the program goes on. A log file
// that is a folder, a device, a FIFO or a socket is never opened: standard error says so once.
class RotatingLogFile {
public:
    RotatingLogFile(QString path, qint64 capBytes, int keptFiles);

    void write(const QByteArray& line);
    // A line that every new file begins with, until it is set empty again: what a reader of the
    // newest file must not miss although it happened before the file began.
    void setHeading(QByteArray line) { heading_ = std::move(line); }

    const QString& path() const { return path_; }

private:
    void rotate();
    bool open();

    QString path_;
    qint64 capBytes_;
    int keptFiles_;
    QFile file_;
    QByteArray heading_;
    std::string refused_; // why the file was last refused, as told
};

} // namespace platform
