// torvanel-cli: the window's analysis for hands written as mpsz text, from
// the arguments or one hand a line from standard input.

#include "cli/HandReport.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#ifndef TORVANEL_VERSION
#define TORVANEL_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage = "Usage: torvanel-cli [--furiten] [--json] [HAND ...]\n";

constexpr const char* kHelp = "Analyses Japanese mahjong hands written in mpsz notation, as the Torvanel\n"
                              "window does: a 14-tile hand is complete or not, with every discard that\n"
                              "leaves a waiting hand and its waits; a 13-tile hand waits on some tiles or\n"
                              "is not waiting. Other sizes are not analysed.\n"
                              "\n"
                              "HAND is digits, each group closed by a suit letter: m, p, s for the suits,\n"
                              "z for the honours 1z..7z (East South West North White Green Red); 0 is a\n"
                              "red five. Example: 123m456p789s1122z. With no HAND, one hand a line is read\n"
                              "from standard input.\n"
                              "\n"
                              "  --furiten  list a discard also when it waits on its own kind\n"
                              "  --json     one JSON object a line\n"
                              "  --help     show this text\n"
                              "  --version  show the version\n"
                              "\n"
                              "Exit status: 0 when every hand was analysed, 1 when any was refused,\n"
                              "2 for a usage error.\n";

// Output is gathered and written in large blocks; a hand's answer is never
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
        Write(m_err, stderr);
        Write(m_out, stdout);
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 18;

    static void Write(std::string& text, std::FILE* stream)
    {
        if (text.empty())
            return;
        if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || std::fflush(stream) != 0)
            std::exit(1); // nobody is reading any more
        text.clear();
    }

    std::string m_out;
    std::string m_err;
};

// Reads standard input in large chunks and answers every complete line of a
// chunk before reading the next one, so that a line written into a pipe is
// answered at once while a file is read at full speed.
bool ReportStdin(const ReportOptions& options, Output& output)
{
    bool all_ok = true;
    std::vector<char> chunk(1 << 18);
    std::string partial; // a line cut by the end of a chunk
    const auto report_line = [&](std::string_view line) {
        const std::string_view hand = TrimHand(line);
        if (hand.empty())
            return; // blank lines are skipped
        all_ok &= ReportHand(hand, options, output.Out(), output.Err());
        output.FlushIfLarge();
    };
    for (;;) {
        output.Flush();
        const ssize_t n = read(STDIN_FILENO, chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            std::fprintf(stderr, "torvanel-cli: cannot read standard input: %s\n", std::strerror(errno));
            std::exit(1);
        }
        if (n == 0)
            break;
        std::string_view rest(chunk.data(), static_cast<std::size_t>(n));
        for (std::size_t newline; (newline = rest.find('\n')) != std::string_view::npos;) {
            if (partial.empty()) {
                report_line(rest.substr(0, newline));
            } else {
                partial.append(rest.substr(0, newline));
                report_line(partial);
                partial.clear();
            }
            rest.remove_prefix(newline + 1);
        }
        partial.append(rest);
    }
    report_line(partial); // a last line without its newline
    output.Flush();
    return all_ok;
}

} // namespace

int main(int argc, char** argv)
{
    ReportOptions options;
    std::vector<std::string_view> hands;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options_end || arg.empty() || arg[0] != '-') {
            hands.push_back(arg);
        } else if (arg == "--") {
            options_end = true;
        } else if (arg == "--furiten") {
            options.furiten = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--version") {
            std::puts("torvanel-cli " TORVANEL_VERSION);
            return 0;
        } else {
            std::fprintf(stderr, "torvanel-cli: unknown option '%s'\n%sTry 'torvanel-cli --help'.\n", argv[i], kUsage);
            return 2;
        }
    }

    Output output;
    bool all_ok = true;
    if (hands.empty()) {
        all_ok = ReportStdin(options, output);
    } else {
        for (const std::string_view hand : hands) {
            all_ok &= ReportHand(TrimHand(hand), options, output.Out(), output.Err());
            output.FlushIfLarge();
        }
        output.Flush();
    }
    return all_ok ? 0 : 1;
}
