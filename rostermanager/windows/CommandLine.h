#pragma once

#include <QStringList>

#include <string>

namespace rostermanager {

// What the command line asks for: the editor on a roster file, or a text to print and an exit
// code to end with.
struct CommandLineResult {
    bool runEditor = false;
    // The roster file that is current when the editor loads.
    std::string rosterPath;
    // The help text or the version line (exit code 0), or what was wrong (exit code 2).
    std::string message;
    int exitCode = 0;
};

// RosterManager's command line: --help, --version and an optional roster file. It is read before
// the application object exists, so that --help and --version need no display.
class CommandLine {
public:
    explicit CommandLine(QString version);

    // arguments as the program received them, the program's own path first.
    CommandLineResult parse(const QStringList& arguments) const;

private:
    QString version_;
};

} // namespace rostermanager
