// The yardstick of a run that keeps the packet file up to date: a program that sleeps on the
// notifications of the flat file's folder and converts the flat file into the packet file after
// every change, and does nothing else. A watch on the folder sees a file renamed over the flat
// file as well as one written in place.
//
//     notified_floor [FLAT_FILE]     (a drive path, C:/OpenProblems.txt unless given)
//
// It converts once at start, prints "ready" and runs until it is ended by a signal.
#include "boardfeed/core/Module1.h"

#include "platform/core/DriveMapping.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    boardfeed::Module1 module;
    module.SetFixedPaths();
    module.FlatFileName = argc > 1 ? argv[1] : "C:/OpenProblems.txt";
    const std::string flatFile = platform::toNativePath(module.FlatFileName);
    const std::size_t slash = flatFile.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : flatFile.substr(0, slash);
    const std::string name = flatFile.substr(slash + 1);

    const int notifications = inotify_init1(IN_CLOEXEC);
    if (notifications < 0 || inotify_add_watch(notifications, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        std::perror(folder.c_str());
        return 1;
    }
    module.ConvertFlatFile();
    std::puts("ready");
    std::fflush(stdout);

    alignas(inotify_event) char events[64 * 1024];
    for (;;) {
        const ssize_t length = read(notifications, events, sizeof events);
        if (length <= 0)
            return 1;
        // One conversion for everything that arrived at once: the flat file as it is now.
        bool changed = false;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            changed = changed || (event->len > 0 && name == event->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        if (changed)
            module.ConvertFlatFile();
    }
}
