#include "cli/StopSignal.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr int kStopSignals[] = { SIGINT, SIGTERM };

// What the handler may touch: a lock-free atomic and a write to a pipe.
std::atomic<int> g_stop_signal { 0 };
static_assert(std::atomic<int>::is_always_lock_free);
// Written to by the handler, so that a wait that starts after the signal
// still sees it; both ends never block.
int g_stop_pipe[2] = { -1, -1 };

extern "C" void OnStopSignal(int signal)
{
    const int saved_errno = errno;
    int none = 0;
    g_stop_signal.compare_exchange_strong(none, signal);
    if (g_stop_pipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(g_stop_pipe[1], &byte, 1);
    }
    errno = saved_errno;
}

void StopSignalSet(sigset_t& set)
{
    sigemptyset(&set);
    for (const int signal : kStopSignals)
        sigaddset(&set, signal);
}

} // namespace

void CatchStopSignals()
{
    if (g_stop_pipe[0] < 0 && pipe2(g_stop_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_stop_pipe[0] = g_stop_pipe[1] = -1; // signals are still noted, only a wait may miss one
    for (const int signal : kStopSignals) {
        struct sigaction old { };
        if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action { };
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        // No SA_RESTART: a read that waits for input returns at the signal.
        // SA_RESETHAND: the second signal has its default action.
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
}

int StopSignal() { return g_stop_signal.load(std::memory_order_relaxed); }

bool WaitReadableOrStop(int fd)
{
    for (;;) {
        if (StopSignal() != 0)
            return false;
        pollfd fds[2] = { { fd, POLLIN, 0 }, { g_stop_pipe[0], POLLIN, 0 } };
        const int n = poll(fds, g_stop_pipe[0] >= 0 ? 2 : 1, -1);
        if (n < 0 && errno == EINTR)
            continue;
        // Ready, at its end, in error, or a poll that failed: the read says which.
        return StopSignal() == 0;
    }
}

StopSignalsBlocked::StopSignalsBlocked()
{
    sigset_t set;
    StopSignalSet(set);
    pthread_sigmask(SIG_BLOCK, &set, &m_saved);
}

StopSignalsBlocked::~StopSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &m_saved, nullptr); }
