/*
 * Collects one square PNG per side length, 16 to 256, into one QIcon.
 */
#include "ProgramIcon.h"

namespace platform {

QIcon programIcon(const QString& id)
{
    QIcon icon;
    for (const int side : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/%2.png").arg(side).arg(id));
    return icon;
}

} // namespace platform
