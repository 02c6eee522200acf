// A program that writes a file through the file layer line by line until it is asked to end. It
// says "ready" once the file holds lines. Its argument tells how it writes and how it is asked:
// "signal" writes from its event loop and waits for a signal; "quit" quits its application
// itself after a while; "quit-during-run" writes from inside one handler that hands over to the
// event loop after each line, as the continuous run does, and quits from inside it.
#include "platform/core/SequentialFiles.h"
#include "platform/qt/ProgramEndRequests.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kLinesBeforeReady = 100;
constexpr int kLinesBeforeQuit = 200;
constexpr int kLinesOfALongestRun = 100000;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    platform::endProgramOnRequest(application);
    const std::string how = argc > 1 ? argv[1] : "signal";

    auto& files = platform::SequentialFiles::instance();
    const int16_t fileNr = files.freeFile();
    files.openForOutput("C:/ending/board.pak", fileNr);
    int lines = 0;
    const auto printLine = [&] {
        files.print(fileNr, "line " + std::to_string(lines));
        if (++lines == kLinesBeforeReady) {
            std::puts("ready");
            std::fflush(stdout);
        }
        if (how != "signal" && lines == kLinesBeforeQuit)
            QCoreApplication::quit();
    };
    QTimer timer;
    if (how == "quit-during-run") {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            while (lines < kLinesOfALongestRun) {
                printLine();
                QCoreApplication::processEvents();
            }
            // A run goes on until it is stopped: one that got here was not ended by the quit.
            std::_Exit(3);
        });
    } else {
        QObject::connect(&timer, &QTimer::timeout, printLine);
    }
    timer.start(1);
    QCoreApplication::exec();
    // Reached only when the program was not ended as Quit ends it: the file is still open.
    std::_Exit(3);
}
