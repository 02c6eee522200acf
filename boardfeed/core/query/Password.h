#pragma once

#include "boardfeed/core/query/ConnectString.h"

#include <string>
#include <utility>

namespace boardfeed {

// A password on its way to the database driver, kept apart from every other text so that it is
// never passed where a name or a message belongs: its characters come out only through
// reveal(), for the driver, and masked() takes it out of any message.
class Password {
public:
    Password() = default;
    explicit Password(std::string secret) : secret_(std::move(secret)) {}

    bool empty() const { return secret_.empty(); }
    const std::string& reveal() const { return secret_; }
    std::string masked(const std::string& message) const { return withoutPasswordIn(message, secret_); }

private:
    std::string secret_;
};

} // namespace boardfeed
