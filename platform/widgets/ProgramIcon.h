#pragma once

#include <QIcon>
#include <QString>

namespace platform {

// The icon of a program drawn for this suite, in every size the program's resources hold
// (":/icons/<n>x<n>/<id>.png"), for its windows and the desktop's task bar.
QIcon programIcon(const QString& id);

} // namespace platform
