#pragma once

#include <string>
#include <string_view>
#include <unistd.h>

// What the exit status tells a script.
enum ExitStatus {
    kEveryHandAnalysed = 0,
    kSomeHandRefused = 1, // also when standard input cannot be read
    kUsageError = 2,
    kWriteError = 3,
    kStoppedBySignal = 128, // plus the signal's number: SIGINT 130, SIGTERM 143
};

// Writes all of text to fd or ends the program with the write error (status
// kWriteError). From a thread other than the main one the program ends at
// once, without the exit handlers, since other threads may still run.
void WriteAll(int fd, std::string_view text, bool on_other_thread = false);

// Answers are gathered and written in large blocks; a hand's answer is never
// held back past the moment the program waits for more input.
class Output {
public:
    Output()
    {
        m_out.reserve(kFlushAt + 4096);
        m_err.reserve(4096);
    }

    std::string& Out() { return m_out; }
    std::string& Err() { return m_err; }

    void FlushIfLarge()
    {
        if (m_out.size() >= kFlushAt || m_err.size() >= kFlushAt)
            Flush();
    }

    void Flush()
    {
        WriteOut(STDERR_FILENO, m_err);
        WriteOut(STDOUT_FILENO, m_out);
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 18;

    static void WriteOut(int fd, std::string& text)
    {
        WriteAll(fd, text);
        text.clear();
    }

    std::string m_out;
    std::string m_err;
};
