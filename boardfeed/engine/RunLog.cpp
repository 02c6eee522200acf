/*
 * Defines the logging category through which the engine's messages are filtered.
 */
#include "RunLog.h"

Q_LOGGING_CATEGORY(boardfeedLog, "wallboard.boardfeed")
