// Boardfeed: runs the activity query on a timer, writes the open problems into the flat file of
// the current stream and encodes it into the packet file the wall board reads.
#include "Form1.h"

#include "boardfeed/core/Module1.h"
#include "boardfeed/core/PacketListing.h"
#include "boardfeed/engine/credentials/KeychainCredentialStore.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/log/LogHandler.h"
#include "boardfeed/engine/log/ProgramStartLine.h"
#include "boardfeed/engine/run/ServiceNotifier.h"
#include "boardfeed/windows/CommandLine.h"
#include "platform/core/ProgramControl.h"
#include "platform/qt/ProgramCommandLine.h"
#include "platform/qt/ProgramEndRequests.h"
#include "platform/qt/ProgramStart.h"
#include "platform/widgets/DesktopSeams.h"
#include "platform/widgets/ProgramIcon.h"

#include <QApplication>
#include <QMetaObject>

#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
    // Read before the window system is reached: help, version, mistakes and the packet inspector
    // need no display.
    const boardfeed::CommandLine commandLine = boardfeed::readCommandLine(platform::argumentsOf(argc, argv));
    if (commandLine.outcome == boardfeed::CommandLine::Outcome::Exit) {
        std::fputs(commandLine.text.c_str(), commandLine.textIsError ? stderr : stdout);
        return commandLine.exitCode;
    }
    if (commandLine.outcome == boardfeed::CommandLine::Outcome::ShowPacket)
        return boardfeed::showPacketFile(commandLine.text, std::cout, std::cerr);

    // Named before anything can be logged: the log file's folder may follow the name.
    QApplication::setApplicationName(QStringLiteral("Boardfeed"));
    boardfeed::installLogHandler();
    QApplication application(argc, argv);
    boardfeed::logProgramStart(BOARDFEED_VERSION);
    QApplication::setWindowIcon(platform::programIcon(QStringLiteral("org.wallboard.Boardfeed")));
    platform::endProgramOnRequest(application); // signals and the end of the session end it as Quit

    // The real seams behind the logic: boxes and the file dialog, the credential store and the
    // start of the text editor.
    const platform::DesktopSeams desktop;
    platform::setProgramStarter(&platform::startDetached);
    boardfeed::KeychainCredentialStore credentials;
    boardfeed::setCredentialStore(&credentials);

    boardfeed::Module1 module;
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query(passwords);
    boardfeed::Form1 form(module, query, passwords);
    boardfeed::ServiceNotifier service;
    form.Health().Follow([&service](const boardfeed::BoardHealth& health) { service.Follow(health); });
    form.show();
    // Queued: the run starts from the event loop, once the window is loaded and shown.
    QMetaObject::invokeMethod(
        &form, [&form, &commandLine] { form.ApplyCommandLine(commandLine.options); }, Qt::QueuedConnection);
    return QApplication::exec();
}
