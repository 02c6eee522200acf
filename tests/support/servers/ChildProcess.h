#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// Who a child process runs as: the tests' own user, or, when the tests run as root, the
// unprivileged user that owns the servers' folders.
struct ProcessUser {
    uid_t uid;
    gid_t gid;
};

// The user the servers run as: "nobody" when this process is root, otherwise this process's own.
ProcessUser serverUser();

// Starts a program (argv[0] is its path) as that user, with stdin from inputFile (an empty input
// for "") and its output appended to outputFile. It is killed when this process ends, also by a crash, so no server of
// a test outlives it. Throws std::runtime_error when it cannot be started.
pid_t startProcess(const std::vector<std::string>& argv, const ProcessUser& user, const std::string& outputFile,
                   const std::string& inputFile = "");

// Runs a program as that user to its end, with stdin from inputFile ("" for none) and its output
// in outputFile, and returns that output; throws std::runtime_error with it when the program does
// not exit with 0.
std::string runProcess(const std::vector<std::string>& argv, const ProcessUser& user, const std::string& inputFile,
                       const std::string& outputFile);

// This process's own user.
ProcessUser ownUser();

// True while the process has not ended; an ended child is reaped.
bool processAlive(pid_t pid);

// Sends the signal, waits up to a while for the process to end, and kills it when it does not.
void endProcess(pid_t pid, int signal);

// The process and its children, as /proc lists them.
std::vector<pid_t> processWithChildren(pid_t pid);

// The state letter of a process as /proc gives it: 'T' while a signal holds it stopped.
char processState(pid_t pid);

// SIGSTOP or SIGCONT to the process and its children; returns once every one of them is stopped
// or running again.
void suspendWithChildren(pid_t pid);
void resumeWithChildren(pid_t pid);

} // namespace testsupport
