/*
 * Writes text straight to a file descriptor, going on after short and interrupted writes, and
 * turns any other failure into the end of the program.
 */
#include "cli/Output.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void WriteFailed(int error, bool on_other_thread)
{
    std::fprintf(stderr, "torvanel-cli: write error: %s\n", std::strerror(error));
    if (on_other_thread)
        std::_Exit(kWriteError);
    std::exit(kWriteError);
}

} // namespace

void WriteAll(int fd, std::string_view text, bool on_other_thread)
{
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            WriteFailed(errno, on_other_thread);
        }
        // write may take only part of the text, as with a pipe; the loop sends the rest.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}
