#pragma once

#include "boardfeed/core/query/ConnectString.h"
#include "boardfeed/core/query/Password.h"
#include "boardfeed/engine/database/ActivityConnection.h"
#include "boardfeed/engine/database/ActivityEngines.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"

#include <memory>

namespace enginetest {

// The connection of the settings' engine, connected, on the caller's thread: what an open does
// first on its own thread.
inline std::unique_ptr<boardfeed::ActivityConnection> connected(const boardfeed::DatabaseSettings& settings,
                                                                const boardfeed::Password& password)
{
    auto connection =
        boardfeed::connectionFor(settings, boardfeed::ConnectString::parse(settings.ConnectString), password);
    connection->connect();
    return connection;
}

} // namespace enginetest
