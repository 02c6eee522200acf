// Creates the sample activity database and the sample roster that Boardfeed runs on, where
// they do not exist yet, and says what it created.
#include "SampleData.h"

#include "platform/core/PlatformError.h"
#include "platform/qt/ProgramCommandLine.h"

#include <QCoreApplication>

#include <iostream>

// Exit code 0 covers both newly created files and files that were there already; 1 reports a
// PlatformError, and a command line that ends the run brings its own code.
int main(int argc, char** argv)
{
    platform::ProgramCommandLine line(
        QStringLiteral("boardfeed-sample-data"), QStringLiteral(WALLBOARD_VERSION),
        QStringLiteral("Creates the sample activity database C:/activity.sqlite and the sample roster C:/Wall.ini "
                       "with three streams, where they do not exist yet, and says what it created."),
        QStringLiteral("[options]"));
    line.addFile(QStringLiteral("Created"), QStringLiteral("C:/activity.sqlite and C:/Wall.ini on the drives folder"));
    std::optional<platform::CommandLineEnd> end = line.parse(platform::argumentsOf(argc, argv));
    // The program takes options only. A leftover word becomes an end of the run like a parsing
    // mistake, unless parsing has ended the run already.
    if (!end && !line.parser().positionalArguments().isEmpty())
        end =
            line.mistake(QStringLiteral("Unexpected argument: '%1'.").arg(line.parser().positionalArguments().first()));
    if (end) {
        (end->isError ? std::cerr : std::cout) << end->text;
        return end->exitCode;
    }

    // Reached only once the command line is settled, so a run that ends with a text from it
    // creates no files.
    QCoreApplication application(argc, argv);
    try {
        const auto created = boardfeed::createSampleData();
        for (const std::string& line : created)
            std::cout << line << '\n';
        if (created.empty())
            std::cout << "The sample data exists already; nothing was created.\n";
    } catch (const platform::PlatformError& failure) {
        std::cerr << "boardfeed-sample-data: " << failure.description() << '\n';
        return 1;
    }
    return 0;
}
