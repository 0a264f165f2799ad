// torvanel-cli stopped by SIGINT or SIGTERM while it reads and answers: it
// exits with 128 + the signal, and what it wrote is the answers to the first
// lines of its input, each whole, however the signal fell.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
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

namespace {

using Clock = std::chrono::steady_clock;

// A torvanel-cli whose standard input and output are pipes held here, its
// standard error thrown away.
class Running {
public:
    explicit Running(const std::vector<std::string>& args)
    {
        std::signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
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

    ~Running()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            Wait();
        }
        for (int fd : { m_in, m_out })
            if (fd >= 0)
                close(fd);
    }

    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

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

    // Reads the output to its end, standard input still open, and returns
    // the exit status (-1 when the program did not exit by itself in time).
    int ReadToEndAndWait(int seconds)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < deadline) {
            pollfd fd { m_out, POLLIN, 0 };
            if (poll(&fd, 1, 100) > 0 && !ReadSome())
                return Wait();
        }
        return -1;
    }

    std::string output;

private:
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
};

const std::vector<std::string> kHands = { "123456789m123p55s", "1112345678999m", "13579m2468p1357s",
    "19m19p19s1234567z", "5m", "11223344556677z" };

std::string Lines(int times)
{
    std::string input;
    for (int i = 0; i < times; ++i)
        input += kHands[static_cast<std::size_t>(i) % kHands.size()] + "\n";
    return input;
}

// Every line of output is a whole JSON answer, line i the answer to line i of
// the input; says where not.
std::string WholeAnswersInOrder(const std::string& output)
{
    if (output.empty())
        return "no output";
    if (output.back() != '\n')
        return "the last line is cut: ..." + output.substr(output.size() - std::min<std::size_t>(output.size(), 80));
    std::size_t at = 0;
    for (std::size_t i = 0; at < output.size(); ++i) {
        const std::size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end - at);
        const std::string start = "{\"hand\": \"" + kHands[i % kHands.size()] + "\", ";
        if (line.rfind(start, 0) != 0 || line.back() != '}')
            return "line " + std::to_string(i) + " is no whole answer to its hand: " + line.substr(0, 120);
        at = end + 1;
    }
    return "";
}

struct StopCase {
    const char* name;
    std::vector<std::string> args;
    int signal;
};

TEST(CliStopSignal, MidRunEndsAfterWholeAnswers)
{
    // Input comes faster than the answers go: the signal falls while lines
    // are being answered and answers written into a full pipe.
    const StopCase cases[] = {
        { "OneThreadSigint", { "--json", "-J", "1" }, SIGINT },
        { "OneThreadSigterm", { "--json", "-J", "1" }, SIGTERM },
        { "EightThreadsSigint", { "--json", "-J", "8" }, SIGINT },
        { "EightThreadsSigterm", { "--json", "-J", "8" }, SIGTERM },
        { "LongAnswersOneThread", { "--json", "-e", "-J", "1" }, SIGINT },
        { "LongAnswersEightThreads", { "--json", "-e", "-J", "8" }, SIGTERM },
    };
    const std::string input = Lines(6000);
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 3; ++round) {
            Running cli(c.args);
            std::size_t written = 0;
            cli.PumpUntil(input, written, std::size_t { 1 } << 20, 20);
            ASSERT_GE(cli.output.size(), std::size_t { 1 } << 20) << "too little output before the signal";
            cli.Signal(c.signal);
            EXPECT_EQ(cli.ReadToEndAndWait(20), 128 + c.signal) << "round " << round;
            EXPECT_EQ(WholeAnswersInOrder(cli.output), "") << "round " << round;
        }
    }
}

TEST(CliStopSignal, WhileWaitingForInputEndsAtOnce)
{
    // The program waits in a read for the next line: the signal ends the
    // wait, and the answers already given stay as they were.
    for (const char* jobs : { "1", "8" }) {
        for (const int signal : { SIGINT, SIGTERM }) {
            SCOPED_TRACE(std::string("-J ") + jobs + " signal " + std::to_string(signal));
            Running cli({ "--json", "-J", jobs });
            // Five lines and a half, and their five answers.
            cli.WriteAndReadLines(Lines(5) + "123m", 5, 20);
            ASSERT_EQ(std::count(cli.output.begin(), cli.output.end(), '\n'), 5);
            cli.Signal(signal);
            EXPECT_EQ(cli.ReadToEndAndWait(20), 128 + signal);
            EXPECT_EQ(WholeAnswersInOrder(cli.output), "");
        }
    }
}

} // namespace
