#pragma once

#include <string>
#include <vector>

// Runs the real torvanel-cli as a user would: arguments, a standard input
// written while its output is read, and the exit status.
struct CliResult {
    int status = -1; // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

// How the program is started beyond its arguments and input. The language
// variables LC_ALL, LC_MESSAGES and LANG are unset unless env sets them.
struct CliRun {
    std::vector<std::string> env; // "NAME=value"
    std::string stdout_path; // when not empty, standard output is this file (e.g. /dev/full)
    std::string stdin_path = {}; // when not empty, standard input is this file instead of the input
};

CliResult RunCli(const std::vector<std::string>& args, const std::string& input, const CliRun& run = {});

// A running torvanel-cli whose standard input stays open, for streaming.
// Both check every JSON line a --json run writes against the documented
// keys and types (tests/cli/JsonShape.h), as a failure of the test.
class CliSession {
public:
    explicit CliSession(const std::vector<std::string>& args);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    void Write(const std::string& text);
    // The next line of standard output without its newline; empty with
    // timed_out set when none arrives within the time.
    std::string ReadLine(int timeout_ms, bool& timed_out);
    // Closes standard input and returns the exit status.
    int Finish();

private:
    int m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    int m_err = -1;
    std::string m_buffered;
    bool m_json = false; // its lines are JSON, each checked as it is read
};
