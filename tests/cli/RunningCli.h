#pragma once

// A torvanel-cli run for the tests of its input loop: pipes it reads and
// writes that the test drives without blocking, signals, its count of reads.

#include "tests/cli/JsonShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

#ifndef TORVANEL_CLI
#error "TORVANEL_CLI must name the torvanel-cli binary"
#endif

namespace cli_test {

using Clock = std::chrono::steady_clock;

// A torvanel-cli whose standard input and output are pipes held here, its
// standard error thrown away. `input` is in its standard input before it
// starts, in a pipe made large enough to hold it all.
class RunningCli {
public:
    explicit RunningCli(const std::vector<std::string>& args, const std::string& input = {})
        : m_json(std::find(args.begin(), args.end(), "--json") != args.end())
    {
        std::signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        if (!input.empty()) {
            if (fcntl(in[1], F_SETPIPE_SZ, static_cast<int>(input.size())) < static_cast<int>(input.size())
                || write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
                throw std::runtime_error("cannot put the input in the pipe");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> copies = args;
        std::string program = TORVANEL_CLI;
        std::vector<char*> argv { program.data() };
        for (std::string& a : copies)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int error = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
        if (error != 0)
            throw std::runtime_error("spawn failed");
        fcntl(m_in, F_SETFL, fcntl(m_in, F_GETFL) | O_NONBLOCK);
    }

    ~RunningCli()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            Wait();
        }
        for (int fd : { m_in, m_out })
            if (fd >= 0)
                close(fd);
    }

    RunningCli(const RunningCli&) = delete;
    RunningCli& operator=(const RunningCli&) = delete;

    // Feeds input (from `written` on, round and round) and reads the output
    // until it holds at least `bytes`, or the time is up.
    void PumpUntil(const std::string& input, std::size_t& written, std::size_t bytes, int seconds)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (output.size() < bytes && Clock::now() < deadline) {
            pollfd fds[2] = { { m_in, POLLOUT, 0 }, { m_out, POLLIN, 0 } };
            if (poll(fds, 2, 100) <= 0)
                continue;
            if (fds[0].revents & POLLOUT) {
                const std::size_t at = written % input.size();
                const ssize_t n = write(m_in, input.data() + at, input.size() - at);
                if (n > 0)
                    written += static_cast<std::size_t>(n);
            }
            if ((fds[1].revents & (POLLIN | POLLHUP)) && !ReadSome())
                return;
        }
    }

    // Writes text, which fits in the pipe, and reads the output until it
    // holds `lines` lines, or the time is up.
    void WriteAndReadLines(const std::string& text, std::size_t lines, int seconds)
    {
        if (write(m_in, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            throw std::runtime_error("write to torvanel-cli failed");
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (static_cast<std::size_t>(std::count(output.begin(), output.end(), '\n')) < lines && Clock::now() < deadline) {
            pollfd fd { m_out, POLLIN, 0 };
            if (poll(&fd, 1, 100) > 0 && !ReadSome())
                return;
        }
    }

    void Signal(int signal) { kill(m_pid, signal); }

    // How many reads the program has made so far (the read calls of all its
    // threads, the loading of its libraries included), or -1.
    long ReadCalls() const
    {
        std::ifstream io("/proc/" + std::to_string(m_pid) + "/io");
        for (std::string name; io >> name;) {
            long value = 0;
            io >> value;
            if (name == "syscr:")
                return value;
        }
        return -1;
    }

    // Reads the output to its end, standard input still open, and returns
    // the exit status (-1 when the program did not exit by itself in time).
    int ReadToEndAndWait(int seconds)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < deadline) {
            pollfd fd { m_out, POLLIN, 0 };
            if (poll(&fd, 1, 100) > 0 && !ReadSome()) {
                if (m_json)
                    CheckJsonLines();
                return Wait();
            }
        }
        return -1;
    }

    std::string output;

private:
    // Every whole line of a --json run, read by a real JSON parser with the
    // documented keys (tests/cli/JsonShape.h).
    void CheckJsonLines() const
    {
        for (std::size_t begin = 0, end; (end = output.find('\n', begin)) != std::string::npos; begin = end + 1) {
            const std::string problem = JsonLineProblem(std::string_view(output).substr(begin, end - begin));
            if (!problem.empty())
                ADD_FAILURE() << "a JSON line of torvanel-cli is not as documented: " << problem;
        }
    }

    bool ReadSome()
    {
        char buffer[65536];
        const ssize_t n = read(m_out, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        output.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int Wait()
    {
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    bool m_json = false; // --json among the arguments
};

} // namespace cli_test
