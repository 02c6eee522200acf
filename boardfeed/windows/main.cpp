// Boardfeed: runs the activity query on a timer, writes the open problems into the flat file of
// the current stream and encodes it into the packet file the wall board reads.
#include "BoardDesktop.h"
#include "Form1.h"

#include "boardfeed/core/Module1.h"
#include "boardfeed/core/board/BoardName.h"
#include "boardfeed/core/packet/PacketLayout.h"
#include "boardfeed/core/sign/PacketListing.h"
#include "boardfeed/engine/credentials/KeychainCredentialStore.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/log/LogHandler.h"
#include "boardfeed/engine/log/ProgramStartLine.h"
#include "boardfeed/engine/run/BoardLock.h"
#include "boardfeed/engine/run/ServiceNotifier.h"
#include "boardfeed/engine/status/BoardStatusListing.h"
#include "boardfeed/windows/CommandLine.h"
#include "platform/core/ProcessLock.h"
#include "platform/core/ProgramControl.h"
#include "platform/qt/DisplayCheck.h"
#include "platform/qt/ProgramCommandLine.h"
#include "platform/qt/ProgramEndRequests.h"
#include "platform/qt/ProgramStart.h"
#include "platform/widgets/ContrastStyle.h"
#include "platform/widgets/DesktopSeams.h"
#include "platform/widgets/ProgramIcon.h"

#include <QApplication>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

int main(int argc, char** argv)
{
    // Read before the window system is reached: help, version, mistakes and the packet inspector
    // need no display.
    const boardfeed::CommandLine commandLine = boardfeed::readCommandLine(platform::argumentsOf(argc, argv));
    if (commandLine.outcome == boardfeed::CommandLine::Outcome::Exit) {
        std::fputs(commandLine.text.c_str(), commandLine.textIsError ? stderr : stdout);
        return commandLine.exitCode;
    }
    // Before any file is named: each board has files of its own.
    boardfeed::board::setCurrent(commandLine.board);
    if (commandLine.outcome == boardfeed::CommandLine::Outcome::ShowPacket)
        return boardfeed::showPacketFile(commandLine.text, std::cout, std::cerr);
    if (commandLine.outcome == boardfeed::CommandLine::Outcome::Status)
        return boardfeed::printBoardStatus(commandLine.board, std::cout, std::cerr);
    // Only the window is left: without a display the toolkit would abort with a list of plugins.
    if (!platform::hasDisplay(platform::argumentsOf(argc, argv))) {
        std::fputs("Boardfeed: no display: set DISPLAY, or use QT_QPA_PLATFORM=offscreen with --start\n", stderr);
        return platform::kNoDisplayExitCode;
    }

    // A run started at once is refused before it writes anything of the board another one feeds.
    if (commandLine.options.start && !commandLine.options.singleShot) {
        const std::string packetPath = boardfeed::packet::kPacketFilePath;
        platform::ProcessLock lock = platform::ProcessLock::take(boardfeed::boardlock::lockFileOf(packetPath));
        if (lock.outcome() == platform::ProcessLock::Outcome::HeldByAnother) {
            std::cerr << "Boardfeed: Start refused: " << boardfeed::boardlock::refusalOf(lock, packetPath)
                      << " - the program ends\n";
            return EXIT_FAILURE;
        }
        if (lock.held())
            boardfeed::boardlock::keepForTheRun(std::move(lock));
    }

    // Named before anything can be logged: the log file's folder may follow the name.
    QApplication::setApplicationName(QStringLiteral("Boardfeed"));
    // The windows' class (X) and application id (Wayland) match the menu entry (StartupWMClass=).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.wallboard.Boardfeed"));
    boardfeed::installLogHandler();
    QApplication application(argc, argv);
    boardfeed::logProgramStart(BOARDFEED_VERSION);
    QApplication::setWindowIcon(platform::programIcon(QStringLiteral("org.wallboard.Boardfeed")));
    platform::useContrastStyle();
    platform::endProgramOnRequest(application); // signals and the end of the session end it as Quit

    // The real seams behind the logic: boxes and the file dialog, the credential store and the
    // start of the text editor.
    const platform::DesktopSeams desktop;
    platform::setProgramStarter(&platform::startWatched);
    boardfeed::KeychainCredentialStore credentials;
    boardfeed::setCredentialStore(&credentials);

    boardfeed::Module1 module;
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query(passwords);
    boardfeed::Form1 form(module, query, passwords);
    // Before the run: the desktop's session bus is reached here, not while a run waits on it.
    boardfeed::BoardDesktop boardDesktop(form);
    boardfeed::ServiceNotifier service;
    form.Health().Follow([&service, &boardDesktop](const boardfeed::BoardHealth& health) {
        service.Follow(health);
        if (health.Changed())
            boardDesktop.follow(health.State(), health.Reason(), health.Since());
    });
    form.show();
    // Queued: the run starts from the event loop, once the window is loaded and shown.
    QMetaObject::invokeMethod(
        &form, [&form, &commandLine] { form.ApplyCommandLine(commandLine.options); }, Qt::QueuedConnection);
    return QApplication::exec();
}
