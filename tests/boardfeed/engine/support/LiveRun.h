#pragma once

#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/run/RunControl.h"

#include "LogCapture.h"
#include "QuietRunView.h"
#include "Scripted.h"

namespace enginetest {

// A run control with what it works with, as the main window gives them: the module, the query
// with the stored passwords and a view that follows the run; boxes are scripted and the log is
// captured. A test's fixture takes it in beside its own test base.
struct LiveRun {
    testsupport::ScriptedMessageBoxes boxes;
    LogCapture log;
    boardfeed::Module1 module;
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query{passwords};
    LiveRunView view;
    boardfeed::RunControl run{module, query, view};
};

} // namespace enginetest
