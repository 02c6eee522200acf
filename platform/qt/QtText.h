#pragma once

#include <QString>

#include <string>

namespace platform {

// The logic holds texts as 8-bit strings of the system code page; windows convert at their edge.
inline QString toQt(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string fromQt(const QString& text) { return text.toLocal8Bit().toStdString(); }

} // namespace platform
