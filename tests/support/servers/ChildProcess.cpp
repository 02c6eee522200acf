/*
 * Starts, pauses and ends the programs a test needs, as children of this process. startProcess and
 * runProcess share spawn, which prepares everything the child needs before fork and leaves the
 * change of user and the exec to execAs. runProcess waits for the end itself, while the caller of
 * startProcess keeps the pid for processAlive or endProcess. Nothing about a child is stored here:
 * its state is read each time from waitpid or /proc.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testsupport {

namespace {

std::string commandText(const std::vector<std::string>& argv)
{
    std::string text;
    for (const std::string& argument : argv)
        text += (text.empty() ? "" : " ") + argument;
    return text;
}

// Empty for a file that cannot be read, such as the /proc entry of a process that just ended.
std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text;
    char buffer[4096];
    try {
        // The last read usually falls short and fails, yet gcount still has its bytes: 5000 bytes
        // come as 4096 and then 904.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
            text.append(buffer, static_cast<std::size_t>(in.gcount()));
    } catch (const std::exception&) {
        return {};
    }
    return text;
}

// In the child between fork and exec: only calls that are safe there.
[[noreturn]] void execAs(const std::vector<char*>& argv, const ProcessUser& user, pid_t parent, int input, int output)
{
    // The groups go first: after setuid the child would no longer have the right to change them.
    if (getuid() != user.uid && (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0))
        _exit(126);
    // Set after the user changes, which clears it; a parent already gone ends the child at once.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal comes only for a parent that dies after prctl; one that died before it
    // shows as a changed parent id.
    if (getppid() != parent)
        _exit(125);
    // The copies made by dup2 lack close-on-exec, so they outlive execv while the originals close.
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the parent.
    _exit(127);
}

// An input that ends at once: the read end of a pipe whose write end is closed, so that no
// device of the system is named.
int emptyInput()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    close(ends[1]);
    return ends[0];
}

pid_t spawn(const std::vector<std::string>& argv, const ProcessUser& user, const std::string& inputFile,
            const std::string& outputFile)
{
    // Opened before the child changes user, so that user needs no rights of its own to these
    // files.
    const int input = inputFile.empty() ? emptyInput() : open(inputFile.c_str(), O_RDONLY | O_CLOEXEC);
    const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (input < 0 || output < 0) {
        close(input);
        close(output);
        throw std::runtime_error("cannot open the files of " + commandText(argv));
    }
    // Built before fork because the child must not allocate memory. The pointers lead into these
    // strings, which must stay unchanged until execv.
    std::vector<std::string> arguments = argv;
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0)
        execAs(pointers, user, parent, input, output);
    close(input);
    close(output);
    // Checked after the closes, so a failed fork leaves no descriptor open.
    if (child < 0)
        throw std::runtime_error("cannot start " + commandText(argv));
    return child;
}

} // namespace

ProcessUser ownUser() { return {geteuid(), getegid()}; }

ProcessUser serverUser()
{
    if (geteuid() != 0)
        return ownUser();
    const passwd* nobody = getpwnam("nobody");
    if (!nobody)
        throw std::runtime_error("the tests run as root and there is no user nobody to run the servers as");
    return {nobody->pw_uid, nobody->pw_gid};
}

pid_t startProcess(const std::vector<std::string>& argv, const ProcessUser& user, const std::string& outputFile,
                   const std::string& inputFile)
{
    return spawn(argv, user, inputFile, outputFile);
}

std::string runProcess(const std::vector<std::string>& argv, const ProcessUser& user, const std::string& inputFile,
                       const std::string& outputFile)
{
    // spawn appends, so text left by an earlier run would otherwise be returned as part of this
    // one's.
    std::filesystem::remove(outputFile);
    const pid_t child = spawn(argv, user, inputFile, outputFile);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const std::string output = fileText(outputFile);
    // Death by a signal counts as failure too. Of a long output the message keeps the end: of 4000
    // bytes, those from 2500 on.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(commandText(argv) + " failed: " +
                                 (output.size() > 1500 ? "..." + output.substr(output.size() - 1500) : output));
    return output;
}

bool processAlive(pid_t pid)
{
    int status = 0;
    // waitpid gives 0 for a child still running or stopped, its pid once it has ended, and -1 for
    // a process that is no child or was already reaped.
    return pid > 0 && waitpid(pid, &status, WNOHANG) == 0;
}

void endProcess(pid_t pid, int signal)
{
    if (pid <= 0)
        return;              // kill would reach a whole process group
    resumeWithChildren(pid); // a hung server would never see the signal
    kill(pid, signal);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (processAlive(pid)) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

namespace {

// The text after "pid (command) ", which may hold blanks and parentheses itself.
std::string statFields(pid_t pid)
{
    const std::string stat = fileText("/proc/" + std::to_string(pid) + "/stat");
    // Searched from the right: "12 (a) b) S 1" leaves " S 1".
    const auto end = stat.rfind(')');
    return end == std::string::npos ? std::string() : stat.substr(end + 1);
}

void signalAndWait(pid_t pid, int signal, bool stopped)
{
    const std::vector<pid_t> processes = processWithChildren(pid);
    for (const pid_t process : processes)
        kill(process, signal);
    // One limit for all processes together; when it passes, the wait ends without an error.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A process that ended meanwhile ('?') is waited for no longer.
    for (const pid_t process : processes)
        for (char state = processState(process);
             state != '?' && (state == 'T') != stopped && std::chrono::steady_clock::now() < deadline;
             state = processState(process))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

char processState(pid_t pid)
{
    std::istringstream fields(statFields(pid));
    // Stays '?' when there is no stat text, since a failed extraction leaves the variable alone.
    char state = '?';
    fields >> state;
    return state;
}

void suspendWithChildren(pid_t pid) { signalAndWait(pid, SIGSTOP, true); }

void resumeWithChildren(pid_t pid) { signalAndWait(pid, SIGCONT, false); }

std::vector<pid_t> processWithChildren(pid_t pid)
{
    std::vector<pid_t> processes{pid};
    std::error_code unreadable;
    // Only direct children are found, not their children. If /proc cannot be opened the loop is
    // empty and the list holds just the given pid.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", unreadable)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::istringstream fields(statFields(static_cast<pid_t>(std::stol(name))));
        char state = 0;
        pid_t parent = 0;
        // State and parent id are the first two fields after the command. A process that ended
        // since the listing has no fields and is passed over.
        if (fields >> state >> parent && parent == pid)
            processes.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return processes;
}

} // namespace testsupport
