/*
 * Holds the threads of database work in two lists under one mutex: weak references to work under
 * way, and threads kept with their work when a cancel did not end them. Asking for the count or
 * the names also joins the kept threads that have ended. The end of the program cancels the
 * tracked work and waits for it. Joining and waiting happen with the mutex released, so other
 * callers are not held up.
 */
#include "boardfeed/engine/database/QueryThreads.h"

#include "boardfeed/engine/log/RunLog.h"

#include "platform/qt/QtText.h"

#include <algorithm>

namespace boardfeed {

QueryThreads& QueryThreads::instance()
{
    static QueryThreads* const threads = new QueryThreads; // never destroyed, see above
    return *threads;
}

// programEnd_ is the last member declared, so the mutex and both lists exist before endAll can be
// called.
QueryThreads::QueryThreads() : programEnd_([this] { endAll(); }) {}

void QueryThreads::track(const std::shared_ptr<QueryWork>& work)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    underWay_.erase(std::remove_if(underWay_.begin(), underWay_.end(),
                                   [](const std::weak_ptr<QueryWork>& w) { return w.expired(); }),
                    underWay_.end());
    underWay_.push_back(work);
}

void QueryThreads::linger(std::thread thread, std::shared_ptr<QueryWork> work, std::string name)
{
    qCWarning(boardfeedLog).noquote() << "Database: the driver has not ended the cancelled work of"
                                      << platform::toQt(name) << "yet; it is left to end on its own";
    const std::lock_guard<std::mutex> lock(mutex_);
    lingering_.push_back({std::move(thread), std::move(work), std::move(name)});
}

std::size_t QueryThreads::lingering() { return lingeringNames().size(); }

std::vector<std::string> QueryThreads::lingeringNames()
{
    std::vector<Lingering> ended;
    std::vector<std::string> names;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (auto kept = lingering_.begin(); kept != lingering_.end();) {
            // A wait of zero only asks, so nothing blocks under the mutex.
            if (kept->work->waitUntilEnded(std::chrono::steady_clock::duration::zero())) {
                ended.push_back(std::move(*kept));
                kept = lingering_.erase(kept);
            } else {
                names.push_back(kept->name);
                ++kept;
            }
        }
    }
    for (Lingering& gone : ended) {
        gone.thread.join();
        qCInfo(boardfeedLog).noquote() << "Database: the cancelled work of" << platform::toQt(gone.name) << "has ended";
    }
    return names;
}

void QueryThreads::endAll()
{
    // Strong references keep each work alive once the mutex is released.
    std::vector<std::shared_ptr<QueryWork>> works;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (const std::weak_ptr<QueryWork>& tracked : underWay_)
            if (std::shared_ptr<QueryWork> work = tracked.lock())
                works.push_back(std::move(work));
    }
    // All are cancelled before the first wait, so that they end side by side.
    for (const auto& work : works)
        work->cancel();
    // One deadline for all: if the first work takes 300 ms of the 500, the rest share 200.
    const auto until = std::chrono::steady_clock::now() + kProgramEndWait;
    for (const auto& work : works)
        work->waitUntilEnded(
            std::max(until - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero()));
}

} // namespace boardfeed
