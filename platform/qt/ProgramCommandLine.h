#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <optional>
#include <string>

namespace platform {

// How a program ends at its command line: the text to print (help and version to standard
// output, a mistake to standard error) and the exit code.
struct CommandLineEnd {
    int exitCode = 0;
    std::string text;
    bool isError = false;
};

// Exit code of a command line that cannot be understood.
constexpr int kWrongArguments = 2;

// What the command lines of both programs share: -h/--help and -v/--version, the toolkit's own
// options ("-platform offscreen", "-style fusion") accepted and left to the application object,
// and a usage line and messages that name the program. It is read before the application object
// exists, so that help, version and mistakes need no display.
class ProgramCommandLine {
public:
    // usage: what follows the program's name in the usage line, e.g. "[options] [roster-file]".
    ProgramCommandLine(QString program, QString version, const QString& description, const QString& usage);

    // Where the program adds its own options and arguments before parse().
    QCommandLineParser& parser() { return parser_; }

    // A file that the help names under "Files:", after the drives folder that every program uses.
    void addFile(const QString& what, const QString& where);

    // The end of the program when help, version (which win over a mistake beside them) or a
    // mistake ask for it; nothing when the program goes on.
    std::optional<CommandLineEnd> parse(const QStringList& arguments);

    // A mistake that the program finds in what parse() accepted.
    CommandLineEnd mistake(const QString& what) const;

private:
    QString program_;
    QString version_;
    QString usage_;
    QStringList files_;
    QCommandLineParser parser_;
    QCommandLineOption help_;
    QCommandLineOption versionOption_;
};

// The arguments as the program received them, its own path first.
QStringList argumentsOf(int argc, char** argv);

} // namespace platform
