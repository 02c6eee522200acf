/*
 * Defines the logging category that Boardfeed's messages are filed under.
 */
#include "boardfeed/engine/log/RunLog.h"

Q_LOGGING_CATEGORY(boardfeedLog, "wallboard.boardfeed")
