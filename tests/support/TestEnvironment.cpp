#include "TestEnvironment.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdlib>

namespace testsupport {

TestEnvironment& TestEnvironment::instance()
{
    static TestEnvironment environment;
    return environment;
}

std::string TestEnvironment::root() const { return folder_.path().toStdString(); }

std::string TestEnvironment::drivesFolder() const { return root() + "/drives"; }

std::string TestEnvironment::nativeOnDrive(char drive, const std::string& relative) const
{
    return drivesFolder() + '/' + drive + '/' + relative;
}

void TestEnvironment::prepare()
{
    QDir(folder_.path()).mkpath(QStringLiteral("drives/c"));
    QDir(folder_.path()).mkpath(QStringLiteral("home"));
    QDir(folder_.path()).mkpath(QStringLiteral("config"));
    qputenv("WALLBOARD_DRIVES", QByteArray::fromStdString(drivesFolder()));
    qputenv("HOME", QByteArray::fromStdString(root() + "/home"));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(root() + "/config"));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(root() + "/home/.local/share"));
}

} // namespace testsupport
