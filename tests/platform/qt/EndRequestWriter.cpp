// A program that writes a file through the file layer line by line from its event loop, as the
// continuous run does, until it is asked to end. It says "ready" once the file holds lines.
// With the argument "quit" it quits its application itself after a while.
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    platform::endProgramOnRequest(application);
    const bool quitItself = argc > 1 && std::strcmp(argv[1], "quit") == 0;

    auto& files = platform::SequentialFiles::instance();
    const int16_t fileNr = files.freeFile();
    files.openForOutput("C:/ending/board.pak", fileNr);
    int lines = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        files.print(fileNr, "line " + std::to_string(lines));
        if (++lines == kLinesBeforeReady) {
            std::puts("ready");
            std::fflush(stdout);
        }
        if (quitItself && lines == kLinesBeforeQuit)
            QCoreApplication::quit();
    });
    timer.start(1);
    QCoreApplication::exec();
    // Reached only when the program was not ended as Quit ends it: the file is still open.
    std::_Exit(3);
}
