#pragma once

#include "boardfeed/core/query/Password.h"

#include <optional>
#include <set>
#include <string>

namespace boardfeed {

struct ConnectString;
struct DatabaseSettings;

// Where the password of the activity database comes from when the database is opened. It never
// lives in the settings file, a log or a window.
class PasswordSource {
public:
    virtual ~PasswordSource() = default;
    // The password for the data source of the settings; empty where none belongs. parsed is the
    // settings' connect string, already taken apart.
    virtual Password passwordFor(const DatabaseSettings& settings, const ConnectString& parsed) const = 0;
    // The same, the connect string taken apart here.
    Password passwordFor(const DatabaseSettings& settings) const;
};

// The program's passwords: the system's credential store, one entry per data source, and a
// password that the user chose to use for this run only because no store was available. Only an
// ODBC connect string without a PWD= of its own takes a password from here; the embedded
// database needs none, and the store is not asked for it.
class StoredPasswords : public PasswordSource {
public:
    using PasswordSource::passwordFor;
    Password passwordFor(const DatabaseSettings& settings, const ConnectString& parsed) const override;

    // Uses `password` for `dataSourceName` until the program ends, before asking the store.
    void UseForThisRun(std::string dataSourceName, std::string password);
    // Whether the user chose, in this run, to use a password of `dataSourceName` for this run
    // only: the question is not asked again for it.
    bool ThisRunOnlyChosen(const std::string& dataSourceName) const
    {
        return thisRunOnlyChosen_.count(dataSourceName) != 0;
    }
    // From now on the credential store counts again, not a password given for this run only.
    void ForgetThisRun() { thisRun_.reset(); }

private:
    struct ThisRun {
        std::string dataSourceName;
        std::string password;
    };
    std::optional<ThisRun> thisRun_;
    std::set<std::string> thisRunOnlyChosen_;
};

} // namespace boardfeed
