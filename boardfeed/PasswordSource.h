#pragma once

#include <string>

namespace boardfeed {

// Where the password of the activity database comes from. It never lives in the settings file,
// a log or a window; the credential store of the system will sit behind this.
class PasswordSource {
public:
    virtual ~PasswordSource() = default;
    virtual std::string passwordFor(const std::string& dataSourceName) const = 0;
};

// Until a credential store is connected, the database is opened without a password.
class NoPasswordSource : public PasswordSource {
public:
    std::string passwordFor(const std::string&) const override { return {}; }
};

} // namespace boardfeed
