#include "tests/cli/CliProcess.h"

#include "tests/cli/JsonShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_set>

extern char** environ;

#ifndef TORVANEL_CLI
#error "TORVANEL_CLI must name the torvanel-cli binary"
#endif

namespace {

// Whether a run with these arguments answers in JSON lines: --json or -j
// among the options (before "--"), and neither the help nor the version.
bool AnswersInJson(const std::vector<std::string>& args)
{
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--")
            break;
        if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            const std::string name = a.substr(2, a.find('=') - 2);
            for (const char* other : { "help", "version" })
                if (std::string(other).compare(0, name.size(), name) == 0)
                    return false;
            json = json || (name.size() >= 2 && std::string("json").compare(0, name.size(), name) == 0);
            continue;
        }
        if (a.size() < 2 || a[0] != '-')
            continue;
        for (std::size_t k = 1; k < a.size(); ++k) {
            if (a[k] == 'h' || a[k] == 'V')
                return false;
            if (a[k] == 'j')
                json = true;
            if (a[k] == 'r' || a[k] == 's' || a[k] == 'J') {
                i += k + 1 == a.size() ? 1 : 0; // its argument is the next one
                break;
            }
        }
    }
    return json;
}

// Every line of a JSON run read by a real JSON parser, with every key the
// documentation names, of its type. A line already found good is not read
// again: the runs of --jobs compare hundreds of thousands of the same few
// lines, which the sanitizer build would otherwise parse for minutes.
void CheckJsonLines(const std::vector<std::string>& args, const std::string& out)
{
    if (!AnswersInJson(args))
        return;
    static std::unordered_set<std::string> good;
    constexpr std::size_t kMostKept = 100000;
    for (std::size_t begin = 0; begin < out.size();) {
        const std::size_t end = std::min(out.find('\n', begin), out.size());
        const std::string line = out.substr(begin, end - begin);
        begin = end + 1;
        if (good.contains(line))
            continue;
        const std::string problem = JsonLineProblem(line);
        if (!problem.empty())
            ADD_FAILURE() << "a JSON line of torvanel-cli is not as documented: " << problem;
        else if (good.size() < kMostKept)
            good.insert(line);
    }
}

struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe MakePipe()
{
    // Close-on-exec keeps the parent's ends out of the child, which would otherwise hold its own
    // input open and never see its end. The dup2 copies made in Spawn lose the flag and survive.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    return { fds[0], fds[1] };
}

// The test's own environment without the language variables, then env.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& env)
{
    std::vector<std::string> result;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // The whole name is compared: "LANG=ja" gives "LANG" and is dropped, while a variable such
        // as LANGUAGE stays.
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "LC_ALL" && name != "LC_MESSAGES" && name != "LANG")
            result.push_back(entry);
    }
    result.insert(result.end(), env.begin(), env.end());
    return result;
}

int Spawn(const std::vector<std::string>& args, Pipe in, Pipe out, Pipe err, const CliRun& run = {})
{
    std::vector<char*> argv;
    std::string program = TORVANEL_CLI;
    argv.push_back(program.data());
    // argv and envp hold bare pointers into program, copies and environment, so these strings must
    // not change or go away before execve.
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = ChildEnvironment(run.env);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    int stdout_file = -1;
    if (!run.stdout_path.empty()) {
        stdout_file = open(run.stdout_path.c_str(), O_WRONLY | O_CLOEXEC);
        if (stdout_file < 0)
            throw std::runtime_error("cannot open " + run.stdout_path);
    }
    int stdin_file = -1;
    if (!run.stdin_path.empty()) {
        stdin_file = open(run.stdin_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (stdin_file < 0)
            throw std::runtime_error("cannot open " + run.stdin_path);
    }
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(stdin_file >= 0 ? stdin_file : in.read, 0);
        dup2(stdout_file >= 0 ? stdout_file : out.write, 1);
        dup2(err.write, 2);
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails; _exit skips the exit handlers and buffers copied from
        // the test process.
        _exit(127);
    }
    // While the parent held these write ends, its reads would never reach end of file.
    close(in.read);
    close(out.write);
    close(err.write);
    for (int fd : { stdout_file, stdin_file })
        if (fd >= 0)
            close(fd);
    return pid;
}

int Wait(int pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

CliResult RunCli(const std::vector<std::string>& args, const std::string& input, const CliRun& run)
{
    std::signal(SIGPIPE, SIG_IGN);
    const Pipe in = MakePipe(), out = MakePipe(), err = MakePipe();
    const int pid = Spawn(args, in, out, err, run);
    CliResult result;
    std::size_t written = 0;
    int in_fd = in.write;
    // Writes take what the pipe has room for and never wait: a program that
    // writes its answers before it reads on must find them read meanwhile.
    fcntl(in_fd, F_SETFL, fcntl(in_fd, F_GETFL) | O_NONBLOCK);
    if (input.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    int out_fd = out.read, err_fd = err.read;
    char buffer[65536];
    while (out_fd >= 0 || err_fd >= 0) {
        pollfd fds[3] = { { in_fd, POLLOUT, 0 }, { out_fd, POLLIN, 0 }, { err_fd, POLLIN, 0 } };
        if (poll(fds, 3, 30000) <= 0)
            break; // a hung program shows as missing output
        if (in_fd >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(in_fd, input.data() + written, std::min<std::size_t>(input.size() - written, 65536));
            if (n > 0)
                written += static_cast<std::size_t>(n);
            if ((n < 0 && errno != EAGAIN) || written == input.size()) {
                close(in_fd);
                in_fd = -1;
            }
        }
        for (int i = 1; i <= 2; ++i) {
            int& fd = i == 1 ? out_fd : err_fd;
            if (fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = read(fd, buffer, sizeof buffer);
                if (n > 0) {
                    (i == 1 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
                } else {
                    close(fd);
                    fd = -1;
                }
            }
        }
    }
    for (int fd : { in_fd, out_fd, err_fd })
        if (fd >= 0)
            close(fd);
    result.status = Wait(pid);
    CheckJsonLines(args, result.out);
    return result;
}

CliSession::CliSession(const std::vector<std::string>& args)
{
    std::signal(SIGPIPE, SIG_IGN);
    const Pipe in = MakePipe(), out = MakePipe(), err = MakePipe();
    m_pid = Spawn(args, in, out, err);
    m_err = err.read; // kept open, unread: the few refusals fit in the pipe
    m_in = in.write;
    m_out = out.read;
    m_json = AnswersInJson(args);
}

CliSession::~CliSession()
{
    if (m_pid > 0) {
        // m_pid is still set only when Finish was not called, as after a failed assertion. The
        // kill comes first so that the wait in Finish ends.
        kill(m_pid, SIGKILL);
        Finish();
    }
}

void CliSession::Write(const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(m_in, text.data() + done, text.size() - done);
        if (n <= 0)
            throw std::runtime_error("write to torvanel-cli failed");
        done += static_cast<std::size_t>(n);
    }
}

std::string CliSession::ReadLine(int timeout_ms, bool& timed_out)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    timed_out = false;
    for (;;) {
        const std::size_t newline = m_buffered.find('\n');
        if (newline != std::string::npos) {
            std::string line = m_buffered.substr(0, newline);
            m_buffered.erase(0, newline + 1);
            if (m_json)
                CheckJsonLines({ "--json" }, line);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd fd { m_out, POLLIN, 0 };
        if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) {
            timed_out = true;
            return {};
        }
        char buffer[4096];
        const ssize_t n = read(m_out, buffer, sizeof buffer);
        if (n <= 0) {
            timed_out = true;
            return {};
        }
        m_buffered.append(buffer, static_cast<std::size_t>(n));
    }
}

int CliSession::Finish()
{
    // Closing the input comes first: it is the end of file that lets the program finish.
    if (m_in >= 0)
        close(m_in);
    m_in = -1;
    if (m_out >= 0) {
        // Drain what is left so that the program never writes into a closed pipe.
        char buffer[4096];
        pollfd fd { m_out, POLLIN, 0 };
        while (poll(&fd, 1, 10000) > 0 && read(m_out, buffer, sizeof buffer) > 0) { }
        close(m_out);
    }
    m_out = -1;
    const int status = Wait(m_pid);
    m_pid = -1;
    if (m_err >= 0)
        close(m_err);
    m_err = -1;
    return status;
}
