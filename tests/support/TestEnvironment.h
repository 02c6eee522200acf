#pragma once

#include <string>

namespace testsupport {

// Every test binary runs in a fresh folder: the drives folder, the settings and the home of the
// user live there, so no test sees another's files or the user's own. The drives are emptied
// before each test; the folder goes away when the binary ends.
class TestEnvironment {
public:
    static TestEnvironment& instance();
    ~TestEnvironment();

    std::string root() const { return root_; }
    std::string drivesFolder() const;
    // The native path of a file on a drive: nativeOnDrive('c', "Wall.ini"). On Windows that is
    // the drive itself, outside the fresh folder.
    std::string nativeOnDrive(char drive, const std::string& relative) const;

    void prepare();

private:
    TestEnvironment() = default;
    std::string root_;
};

// Sets an environment variable of this process.
void setEnvironment(const std::string& name, const std::string& value);

} // namespace testsupport
