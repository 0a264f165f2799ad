#pragma once

#include <csignal>

// SIGINT and SIGTERM end a run between whole answers, never inside one: the
// handler only notes the signal, the input loop stops reading, what has been
// answered is written out, and the program exits with 128 + the signal's
// number (130, 143). A second signal ends the program at once, as a signal
// does by default. A signal ignored when the program starts stays ignored.
void CatchStopSignals();

// The stop signal that came, or 0.
int StopSignal();

// Waits until fd can be read or a stop signal has come (a signal that came
// just before the wait counts too). False when a stop signal came.
bool WaitReadableOrStop(int fd);

// While it lives, the calling thread takes no stop signal, and threads it
// starts inherit that: the signals go to the reading thread, whose read they
// interrupt.
class StopSignalsBlocked {
public:
    StopSignalsBlocked();
    ~StopSignalsBlocked();
    StopSignalsBlocked(const StopSignalsBlocked&) = delete;
    StopSignalsBlocked& operator=(const StopSignalsBlocked&) = delete;

private:
    sigset_t m_saved; // the thread's signal mask before
};
