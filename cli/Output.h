#pragma once

#include "cli/Writer.h"

#include <cstddef>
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
        : m_out(kFlushAt + 4096)
        , m_err(4096)
    {
    }

    Writer& Out() { return m_out; }
    Writer& Err() { return m_err; }

    void FlushIfLarge()
    {
        if (m_out.Size() >= kFlushAt || m_err.Size() >= kFlushAt)
            Flush();
    }

    void Flush()
    {
        WriteOut(STDERR_FILENO, m_err);
        WriteOut(STDOUT_FILENO, m_out);
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 18;

    static void WriteOut(int fd, Writer& text)
    {
        WriteAll(fd, text.View());
        text.Clear();
    }

    Writer m_out;
    Writer m_err;
};
