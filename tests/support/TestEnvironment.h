#pragma once

#include <QTemporaryDir>

#include <string>

namespace testsupport {

// Every test binary runs in a fresh folder: the drives folder, the settings and the home of the
// user live there, so no test sees another's files or the user's own.
class TestEnvironment {
public:
    static TestEnvironment& instance();

    std::string root() const;
    std::string drivesFolder() const;
    // The native path of a file on a drive: nativeOnDrive('c', "Wall.ini").
    std::string nativeOnDrive(char drive, const std::string& relative) const;

    void prepare();

private:
    QTemporaryDir folder_;
};

} // namespace testsupport
