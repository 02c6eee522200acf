#pragma once

#include "platform/core/ProgramControl.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace boardfeed {

// One piece of database work on a thread of its own, as the registry of such threads sees it.
class QueryWork {
public:
    virtual ~QueryWork() = default;
    // From any thread: the work ends as soon as its driver lets it.
    virtual void cancel() = 0;
    // Waits, at most for the time given, until the work's thread is about to return.
    virtual bool waitUntilEnded(std::chrono::steady_clock::duration longest) = 0;
};

// Every thread of database work of the program. A thread whose driver call ignores the cancel
// is kept here, counted and named in the log, until it ends on its own: it is joined by the next
// look at the count, never detached, and it does not hold up a later open. When the program ends
// (Quit, a signal, the end of the session), all work still under way is cancelled and the
// program waits up to kProgramEndWait for it; a thread still inside its driver then ends with
// the process. The registry is never destroyed, so that no thread it holds is taken down before
// the process ends.
class QueryThreads {
public:
    static QueryThreads& instance();

    // At most this many cancelled threads may still be inside their drivers before a further
    // open is refused: a server that hangs would otherwise gather one per Start.
    static constexpr std::size_t kMostLingering = 2;
    static constexpr std::chrono::milliseconds kProgramEndWait{500};

    // Work under way, for the program's end; it is forgotten once it is gone.
    void track(const std::shared_ptr<QueryWork>& work);
    // A cancelled work whose thread has not ended: kept until it does.
    void linger(std::thread thread, std::shared_ptr<QueryWork> work, std::string name);
    // How many kept threads have not ended yet; those that have are joined now.
    std::size_t lingering();
    // The names of those, as the log names them.
    std::vector<std::string> lingeringNames();

private:
    QueryThreads();
    void endAll();

    struct Lingering {
        std::thread thread;
        std::shared_ptr<QueryWork> work;
        std::string name;
    };

    std::mutex mutex_;
    std::vector<std::weak_ptr<QueryWork>> underWay_;
    std::vector<Lingering> lingering_;
    platform::AtProgramEnd programEnd_;
};

} // namespace boardfeed
