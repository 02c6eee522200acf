#pragma once

#include <optional>
#include <string>

namespace boardfeed {

// Where the password of the activity database comes from when the database is opened. It never
// lives in the settings file, a log or a window.
class PasswordSource {
public:
    virtual ~PasswordSource() = default;
    virtual std::string passwordFor(const std::string& dataSourceName) const = 0;
};

// The program's passwords: the system's credential store, one entry per data source, and a
// password that the user chose to use for this run only because no store was available. Only an
// ODBC connect string without a PWD= of its own takes a password from here; the embedded
// database needs none, and the store is not asked for it.
class StoredPasswords : public PasswordSource {
public:
    StoredPasswords() = default;
    // Uses `password` for `dataSourceName` until the program ends, before asking the store.
    StoredPasswords(std::string dataSourceName, std::string password);

    std::string passwordFor(const std::string& dataSourceName) const override;

private:
    struct ThisRun {
        std::string dataSourceName;
        std::string password;
    };
    std::optional<ThisRun> thisRun_;
};

} // namespace boardfeed
