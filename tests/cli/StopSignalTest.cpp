// torvanel-cli stopped by SIGINT or SIGTERM while it reads and answers: it
// exits with 128 + the signal, and what it wrote is the answers to the first
// lines of its input, each whole, however the signal fell.

#include "tests/cli/RunningCli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace {

using cli_test::Clock;
using cli_test::RunningCli;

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
        // Slow answers: chunks wait for a thread when the signal comes, and
        // are dropped with all after them.
        { "SlowAnswersTwoThreads", { "--json", "-e", "-x", "-J", "2" }, SIGINT },
    };
    // A quarter of a megabyte of answers before the signal: more than a pipe
    // holds, so that writes are under way (a run of the sanitizer build, at
    // -O0, answers -e slowly).
    const std::string input = Lines(6000);
    constexpr std::size_t kBeforeSignal = std::size_t { 1 } << 18;
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunningCli cli(c.args);
        std::size_t written = 0;
        cli.PumpUntil(input, written, kBeforeSignal, 60);
        ASSERT_GE(cli.output.size(), kBeforeSignal) << "too little output before the signal";
        cli.Signal(c.signal);
        EXPECT_EQ(cli.ReadToEndAndWait(60), 128 + c.signal);
        EXPECT_EQ(WholeAnswersInOrder(cli.output), "");
    }
}

TEST(CliStopSignal, WhileWaitingForInputEndsAtOnce)
{
    // The program waits in a read for the next line: the signal ends the
    // wait, and the answers already given stay as they were.
    for (const char* jobs : { "1", "8" }) {
        for (const int signal : { SIGINT, SIGTERM }) {
            SCOPED_TRACE(std::string("-J ") + jobs + " signal " + std::to_string(signal));
            RunningCli cli({ "--json", "-J", jobs });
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
