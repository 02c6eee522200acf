#pragma once

#include <QLoggingCategory>

// The one logging category of Boardfeed: what its runs do, for whoever looks after the machine.
Q_DECLARE_LOGGING_CATEGORY(boardfeedLog)
