#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

std::string freshFolder()
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder = fs::temp_directory_path() / ("wallboard-test-" + std::to_string(random() % 1000000000));
        if (fs::create_directory(folder))
            return folder.generic_string();
    }
    throw std::runtime_error("no fresh test folder could be made");
}

// Each test starts on empty drives, whatever the tests before it left there, so that a test
// program passes in any order as one process as well as one test at a time.
class EmptyDrivesPerTest : public ::testing::EmptyTestEventListener {
public:
    explicit EmptyDrivesPerTest(std::string drivesFolder) : drivesFolder_(std::move(drivesFolder)) {}

    void OnTestStart(const ::testing::TestInfo&) override
    {
        std::error_code ignored;
        fs::remove_all(drivesFolder_, ignored);
        fs::create_directories(fs::path(drivesFolder_) / "c");
    }

private:
    std::string drivesFolder_;
};

} // namespace

TestEnvironment& TestEnvironment::instance()
{
    static TestEnvironment environment;
    return environment;
}

TestEnvironment::~TestEnvironment()
{
    std::error_code ignored;
    if (!root_.empty())
        fs::remove_all(root_, ignored);
}

std::string TestEnvironment::drivesFolder() const { return root() + "/drives"; }

std::string TestEnvironment::nativeOnDrive(char drive, const std::string& relative) const
{
#ifdef _WIN32
    // Drive letters are real there: the programs' files are where their paths say.
    return std::string(1, drive) + ":/" + relative;
#else
    return drivesFolder() + '/' + drive + '/' + relative;
#endif
}

void TestEnvironment::prepare()
{
    root_ = freshFolder();
    for (const char* folder : {"drives/c", "home", "config"})
        fs::create_directories(fs::path(root_) / folder);
    setEnvironment("WALLBOARD_DRIVES", drivesFolder());
    setEnvironment("HOME", root() + "/home");
    setEnvironment("XDG_CONFIG_HOME", root() + "/config");
    setEnvironment("XDG_DATA_HOME", root() + "/home/.local/share");
    // No test reaches the desktop's session bus: a test that needs one starts its own.
    setEnvironment("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root() + "/no-session-bus");
    setEnvironment("XDG_STATE_HOME", root() + "/home/.local/state");
#ifndef _WIN32
    // On Windows the drives are the machine's own: they are never emptied.
    ::testing::UnitTest::GetInstance()->listeners().Append(new EmptyDrivesPerTest(drivesFolder()));
#endif
}

void setEnvironment(const std::string& name, const std::string& value)
{
#ifdef _WIN32
    _putenv_s(name.c_str(), value.c_str());
#else
    setenv(name.c_str(), value.c_str(), 1);
#endif
}

} // namespace testsupport
