#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

// Numbers of the failures that the platform layer reports. Each kind of failure has its own
// number so that a caller (and a user reading an error box) can tell them apart.
enum class ErrorNumber : int16_t {
    FileNotFound = 101,
    FolderNotFound = 102,
    AccessDenied = 103,
    FileNumberNotOpen = 104,
    WrongFileMode = 105,
    ReadPastEnd = 106,
    DeviceError = 107,
    FileNumberInUse = 108,
    TooManyFiles = 109,
    BadFileName = 110,
    NotARegularFile = 111, // a folder, device, FIFO or socket where a file to read belongs
    FileTooLarge = 112,
    LineTooLong = 113,
    Stopped = 114,   // a long read given up because the program was asked to stop
    SuiteFile = 115, // a file to be written that is another file of the suite
    Overflow = 201,
    IndexOutOfRange = 202,
    DatabaseError = 301,
    ProgramStartFailed = 401,
};

// The one error type of the system: a number that fits 16 bits and a description a user understands.
class PlatformError : public std::runtime_error {
public:
    PlatformError(ErrorNumber number, const std::string& description) : std::runtime_error(description), number_(number)
    {
    }

    ErrorNumber number() const { return number_; }
    int16_t code() const { return static_cast<int16_t>(number_); }
    std::string description() const { return what(); }

private:
    ErrorNumber number_;
};

// How an error that reaches a handler is told to the user: "Error <number>: <description>".
inline std::string errorMessage(const PlatformError& failure)
{
    return "Error " + std::to_string(failure.code()) + ": " + failure.description();
}

} // namespace platform
