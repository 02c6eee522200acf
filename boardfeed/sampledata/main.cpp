// Creates the sample activity database and the sample roster that Boardfeed runs on, where
// they do not exist yet, and says what it created.
#include "SampleData.h"

#include "platform/core/PlatformError.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char** argv)
{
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
