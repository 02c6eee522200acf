// Asked from outside to end, a program ends as Quit does: its open file is closed whole and no
// temporary file is left. The writer is a child program, ended while it writes; the quit of the
// application is how the end of the desktop session reaches a program.
#include "FileHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct EndRequest {
    const char* name;
    const char* how; // what the writer is told: how it writes and how it is asked to end
    int signal;      // 0: the writer quits its application itself
};

void PrintTo(const EndRequest& r, std::ostream* out) { *out << r.name; }

class ProgramEndRequests : public ::testing::TestWithParam<EndRequest> {};

// Starts the writer with its output on a pipe; gives its process and the pipe's reading end.
pid_t startWriter(const EndRequest& request, int& output)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::execl(END_REQUEST_WRITER, END_REQUEST_WRITER, request.how, nullptr);
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    output = pipeEnds[0];
    return child;
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

TEST_P(ProgramEndRequests, EndTheProgramWithItsFileWholeAndNoTemporaryFileLeft)
{
    const EndRequest& request = GetParam();
    const std::string folder = testsupport::onDrive("ending");
    fs::remove_all(folder);
    testsupport::makeFolder(folder);

    int output = -1;
    const pid_t writer = startWriter(request, output);
    ASSERT_GT(writer, 0);
    char ready[6] = {};
    ASSERT_EQ(::read(output, ready, 6), 6);
    ASSERT_EQ(std::string(ready, 6), "ready\n");
    if (request.signal != 0)
        ::kill(writer, request.signal);
    int status = 0;
    ::waitpid(writer, &status, 0);
    readAll(output);
    ::close(output);

    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"board.pak"});

    const std::string content = testsupport::readBytes(folder + "/board.pak");
    std::string expected;
    for (int n = 0; expected.size() < content.size(); ++n)
        expected += "line " + std::to_string(n) + "\r\n";
    EXPECT_EQ(content, expected);
    EXPECT_GE(std::count(content.begin(), content.end(), '\n'), 100); // the lines before "ready"
}

INSTANTIATE_TEST_SUITE_P(Requests, ProgramEndRequests,
                         ::testing::Values(EndRequest{"Terminate", "signal", SIGTERM},
                                           EndRequest{"Interrupt", "signal", SIGINT},
                                           EndRequest{"HangUp", "signal", SIGHUP},
                                           EndRequest{"QuitOfTheApplication", "quit", 0},
                                           EndRequest{"QuitDuringARun", "quit-during-run", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
