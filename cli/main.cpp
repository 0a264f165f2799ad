// torvanel-cli: the window's analysis for hands written as mpsz text, from
// the arguments or one hand a line from standard input.

#include "cli/HandReport.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <getopt.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef TORVANEL_VERSION
#define TORVANEL_VERSION "unknown"
#endif

namespace {

// What the exit status tells a script.
enum ExitStatus {
    kEveryHandAnalysed = 0,
    kSomeHandRefused = 1, // also when standard input cannot be read
    kUsageError = 2,
    kWriteError = 3,
};

// One command-line option: its getopt_long entry and its line in each help
// text. A new option is a row here and a case in ParseOptions.
struct CliOption {
    const char* name; // the long form, --name
    char letter; // the short form, -l
    const char* argument; // the name of its argument in the help, or nullptr
    const char* english;
    const char* japanese;
};

constexpr CliOption kOptions[] = {
    { "furiten", 'f', nullptr, "list a discard also when it waits on its own kind", "自分の待ちの牌を切る打牌も出す (「フリテンあり」)" },
    { "json", 'j', nullptr, "one JSON object a line", "一行に一つの JSON オブジェクトで出す" },
    { "efficiency", 'e', nullptr, "the shanten and the effective tiles, best discard first",
        "向聴数と受け入れを出す (良い打牌から)" },
    { "river", 'r', "TILES", "your own discards (mpsz): remaining copies and furiten",
        "自分の捨て牌 (mpsz): 残り枚数とフリテンに数える" },
    { "seen", 's', "TILES", "tiles seen elsewhere (mpsz): remaining copies",
        "ほかに見えている牌 (mpsz): 残り枚数に数える" },
    { "explain", 'x', nullptr, "under each row, every split of each wait and its shape", "各行の下に、待ちごとの面子の分け方と待ちの形を出す" },
    { "jobs", 'J', "N", "analyse in N threads, the answers in input order (default 1)",
        "N 個のスレッドで調べる (答えは入力の順、既定 1)" },
    { "help", 'h', nullptr, "show this text", "この説明を出す" },
    { "version", 'V', nullptr, "show the version", "バージョンを出す" },
};

// The help in one language: the text around the option lines.
struct HelpText {
    const char* usage;
    const char* about; // between the usage line and the options
    const char* after; // after the options
};

constexpr HelpText kEnglishHelp = {
    "Usage: torvanel-cli [OPTION...] [HAND...]\n",
    "Analyses Japanese mahjong hands written in mpsz notation, as the Torvanel\n"
    "window does: a 14-tile hand is complete or not, with every discard that\n"
    "leaves a waiting hand and its waits; a 13-tile hand waits on some tiles or\n"
    "is not waiting. Other sizes are not analysed.\n"
    "\n"
    "With --efficiency a hand of 3n+1 or 3n+2 tiles (1 to 14; the sets it lacks\n"
    "count as called) also gets its shanten (regular, seven pairs, thirteen\n"
    "orphans) and its effective tiles, the draws that lower it, with their\n"
    "remaining copies: for 3n+2 tiles one row a discard, best first. --river and\n"
    "--seen take the tiles you have seen out of the remaining copies; a waiting\n"
    "row that waits on a tile of your river, or on the tile it discards, is\n"
    "furiten. A kind counted more than 4 times in all refuses the hand.\n"
    "\n"
    "HAND is digits, each group closed by a suit letter: m, p, s for the suits,\n"
    "z for the honours 1z..7z (East South West North White Green Red); 0 is a\n"
    "red five. Example: 123m456p789s1122z. Full-width digits, letters and spaces\n"
    "(１２３ｍ　４５６ｐ) are read as their ASCII forms. With no HAND, or for a\n"
    "HAND \"-\", one hand a line is read from standard input.\n"
    "\n",
    "\n"
    "Exit status: 0 every hand was analysed; 1 some hand was refused (or standard\n"
    "input could not be read); 2 usage error; 3 the output could not be written.\n",
};

constexpr HelpText kJapaneseHelp = {
    "使い方: torvanel-cli [オプション...] [手牌...]\n",
    "mpsz 表記で書いた麻雀の手牌を Torvanel のウィンドウと同じように調べます。\n"
    "14枚の手は上がっているかどうかと、聴牌になる打牌とその待ちを、13枚の手は\n"
    "待ちを出します。ほかの枚数の手は調べません。\n"
    "\n"
    "--efficiency を付けると、3n+1 枚か 3n+2 枚 (1〜14枚、足りない面子は鳴いた\n"
    "ものとします) の手に向聴数 (一般形・七対子・国士無双) と、向聴数を下げる\n"
    "受け入れとその残り枚数を出します。3n+2 枚の手は打牌ごとに一行、良い順です。\n"
    "--river と --seen に書いた見えている牌は残り枚数から除き、自分の捨て牌や\n"
    "切る牌で上がる聴牌の行はフリテンと出します。一種類が合わせて4枚を超える\n"
    "手は受け付けません。\n"
    "\n"
    "手牌は数字を並べ、まとまりごとに種類の文字で閉じて書きます: m 萬子、p 筒子、\n"
    "s 索子、z 字牌 (1z..7z = 東 南 西 北 白 發 中)。0 は赤五です。\n"
    "例: 123m456p789s1122z。全角の数字・文字・空白 (１２３ｍ　４５６ｐ) も\n"
    "半角と同じに読みます。手牌を書かないとき、また手牌が \"-\" のときは、\n"
    "標準入力から一行に一つずつ手牌を読みます。\n"
    "\n",
    "\n"
    "終了ステータス: 0 すべての手牌を調べた、1 受け付けない手牌があった (または\n"
    "標準入力を読めなかった)、2 使い方の誤り、3 出力を書き込めなかった。\n",
};

constexpr const char* kTryHelp = "Try 'torvanel-cli --help'.\n";

// The help is Japanese when the language of messages is (POSIX: the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty).
bool JapaneseMessages()
{
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return std::strncmp(value, "ja", 2) == 0;
    }
    return false;
}

std::string OptionForms(const CliOption& option)
{
    std::string forms = std::string("-") + option.letter + ", --" + option.name;
    if (option.argument != nullptr)
        forms += std::string("=") + option.argument;
    return forms;
}

std::string Help(const HelpText& text, bool japanese)
{
    std::size_t width = 0;
    for (const CliOption& option : kOptions)
        width = std::max(width, OptionForms(option).size());
    std::string help = std::string(text.usage) + text.about;
    for (const CliOption& option : kOptions) {
        const std::string forms = OptionForms(option);
        help += "  " + forms + std::string(width - forms.size() + 2, ' ');
        help += japanese ? option.japanese : option.english;
        help += '\n';
    }
    return help + text.after;
}

[[noreturn]] void WriteFailed(int error, bool on_writer_thread)
{
    std::fprintf(stderr, "torvanel-cli: write error: %s\n", std::strerror(error));
    // Other threads may still run: end at once, without the exit handlers.
    if (on_writer_thread)
        std::_Exit(kWriteError);
    std::exit(kWriteError);
}

// Writes all of text to fd or ends the program with the write error.
void WriteAll(int fd, std::string_view text, bool on_writer_thread = false)
{
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            WriteFailed(errno, on_writer_thread);
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The most threads --jobs takes.
constexpr int kMaxJobs = 256;

// Writes texts in the order given on a thread of its own, so that the
// analysis of the next block goes on while the last one's answers are
// written. At most `queued` texts wait at a time, so memory stays bounded.
class Writer {
public:
    explicit Writer(std::size_t queued)
        : m_queued(queued)
        , m_thread([this] { Work(); })
    {
    }
    ~Writer()
    {
        Drain();
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Queues text for fd and gives back an empty string to fill next.
    void Push(int fd, std::string& text)
    {
        if (text.empty())
            return;
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_queue.size() < m_queued; });
        m_queue.push_back(Text { fd, std::move(text) });
        text = std::string();
        if (!m_spare.empty()) {
            text = std::move(m_spare.back());
            m_spare.pop_back();
        }
        lock.unlock();
        m_changed.notify_all();
    }

    // Waits until every text pushed so far is written.
    void Drain()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_queue.empty() && !m_writing; });
    }

private:
    struct Text {
        int fd;
        std::string text;
    };

    void Work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            Text text = std::move(m_queue.front());
            m_queue.pop_front();
            m_writing = true;
            lock.unlock();
            m_changed.notify_all();
            WriteAll(text.fd, text.text, true);
            text.text.clear();
            lock.lock();
            if (m_spare.size() < m_queued)
                m_spare.push_back(std::move(text.text));
            m_writing = false;
            m_changed.notify_all();
        }
    }

    const std::size_t m_queued;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Text> m_queue;
    std::vector<std::string> m_spare; // written texts, kept for their memory
    bool m_writing = false;
    bool m_stop = false;
    std::thread m_thread; // last: it starts once the rest is ready
};

// Output is gathered and written in large blocks; a hand's answer is never
// held back past the moment the program waits for more input. With a Writer
// the blocks go through it, in the same order.
class Output {
public:
    explicit Output(Writer* writer = nullptr)
        : m_writer(writer)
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
        Write(STDERR_FILENO, m_err);
        Write(STDOUT_FILENO, m_out);
    }

    // Writes text (after everything before it) and leaves it empty.
    void Write(int fd, std::string& text)
    {
        if (m_writer) {
            m_writer->Push(fd, text);
            return;
        }
        WriteAll(fd, text);
        text.clear();
    }

    // Before the program waits for input: every answer so far is out.
    void Finish()
    {
        Flush();
        if (m_writer)
            m_writer->Drain();
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 18;

    Writer* m_writer;
    std::string m_out;
    std::string m_err;
};

// Threads that run one task each, together, for a caller that waits: the
// caller is the last of them.
class Workers {
public:
    explicit Workers(int count)
        : m_count(count)
    {
        for (int i = 0; i + 1 < count; ++i)
            m_threads.emplace_back([this, i] { Work(i); });
    }
    ~Workers()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_start.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    int Count() const { return m_count; }

    // Runs task(0) .. task(Count() - 1) at once and returns when all are
    // done; the caller runs meanwhile() first, then the last task.
    void Run(const std::function<void(int)>& task, const std::function<void()>& meanwhile)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_task = &task;
            m_pending = m_count - 1;
            ++m_generation;
        }
        m_start.notify_all();
        if (meanwhile)
            meanwhile();
        task(m_count - 1);
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_pending == 0; });
    }

private:
    void Work(int index)
    {
        std::uint64_t seen = 0;
        for (;;) {
            const std::function<void(int)>* task;
            {
                std::unique_lock lock(m_mutex);
                m_start.wait(lock, [&] { return m_stop || m_generation != seen; });
                if (m_stop)
                    return;
                seen = m_generation;
                task = m_task;
            }
            (*task)(index);
            {
                const std::lock_guard lock(m_mutex);
                --m_pending;
            }
            m_done.notify_one();
        }
    }

    const int m_count;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_start;
    std::condition_variable m_done;
    const std::function<void(int)>* m_task = nullptr;
    std::uint64_t m_generation = 0;
    int m_pending = 0;
    bool m_stop = false;
};

// The complete lines of one block, answered in parallel when there are
// enough of them to share: each thread answers a run of lines into its own
// text, and the texts are appended in input order, so the output is the same
// as one thread's.
class BlockLines {
public:
    explicit BlockLines(int jobs)
    {
        if (jobs > 1) {
            m_workers.emplace(jobs);
            m_runs.resize(kSharesAThread * static_cast<std::size_t>(jobs));
        }
    }

    // Answers the lines of text, each ended by '\n' (the last one too);
    // false when one was refused. When the lines are shared, the reading
    // thread runs meanwhile() while the other threads start on them.
    bool Report(std::string_view text, const ReportOptions& options, Output& output,
        const std::function<void()>& meanwhile = {})
    {
        if (!m_workers || text.size() < kBytesToShare) {
            bool all_ok = ReportLines(text, options, output.Out(), output.Err(), &output);
            return all_ok;
        }
        // The bytes in kSharesAThread shares a thread, each the lines that
        // begin in it; a thread takes the next share left until none is, so
        // that one slowed by other work on the machine holds the rest up less.
        const std::size_t shares = m_runs.size();
        const auto start = [&](std::size_t i) {
            if (i == 0 || i == shares)
                return i == 0 ? std::size_t { 0 } : text.size();
            const std::size_t at = text.size() * i / shares;
            const void* newline = std::memchr(text.data() + at - 1, '\n', text.size() - (at - 1));
            return static_cast<std::size_t>(static_cast<const char*>(newline) - text.data()) + 1;
        };
        std::atomic<std::size_t> next { 0 };
        const std::function<void(int)> task = [&](int) {
            for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < shares;) {
                Run& run = m_runs[i];
                run.out.clear();
                run.err.clear();
                const std::size_t begin = start(i);
                const std::size_t end = std::max(begin, start(i + 1));
                run.ok = ReportLines(text.substr(begin, end - begin), options, run.out, run.err, nullptr);
            }
        };
        m_workers->Run(task, meanwhile);
        // What came before, then each share's answers in input order.
        bool all_ok = true;
        output.Flush();
        for (Run& run : m_runs) {
            output.Write(STDERR_FILENO, run.err);
            output.Write(STDOUT_FILENO, run.out);
            all_ok &= run.ok;
        }
        return all_ok;
    }

    // Shares of a block for each thread.
    static constexpr std::size_t kSharesAThread = 16;

private:
    // Less than this is answered on the reading thread: a pipe that pauses
    // brings a few lines at a time.
    static constexpr std::size_t kBytesToShare = 1 << 14;

    // The lines of text one after the other; output, when given, is flushed
    // when large.
    static bool ReportLines(std::string_view text, const ReportOptions& options, std::string& out,
        std::string& err, Output* output)
    {
        bool all_ok = true;
        for (const char* newline; (newline = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()))) != nullptr;) {
            const std::string_view line = text.substr(0, static_cast<std::size_t>(newline - text.data()));
            all_ok &= ReportLine(line, options, out, err);
            if (output)
                output->FlushIfLarge();
            text.remove_prefix(line.size() + 1);
        }
        return all_ok;
    }

    std::optional<Workers> m_workers;
    // One thread's answers, on cache lines of their own: the strings' sizes
    // change with every answer.
    struct alignas(64) Run {
        std::string out;
        std::string err;
        bool ok = true;
    };
    std::vector<Run> m_runs;
};

// Whether standard input can be read without waiting.
bool InputWaiting()
{
    pollfd input { STDIN_FILENO, POLLIN, 0 };
    return poll(&input, 1, 0) == 1 && (input.revents & POLLIN) != 0;
}

// Reads standard input in blocks and answers every complete line of a block
// before reading the next one, so that a line written into a pipe is answered
// at once while a file is read at full speed. A line is never kept whole: one
// cut by a block's end goes on in a HandLine, so a line of any length takes
// the same few kilobytes.
bool ReportStdin(const ReportOptions& options, int jobs, Output& output)
{
    BlockLines lines(jobs); // the complete lines of a block
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    bool all_ok = true;
    // Larger blocks when threads share them: fewer hand-overs a hand.
    std::vector<char> block(jobs > 1 ? std::size_t { 1 } << 20 : std::size_t { 1 } << 18);
    // When threads share a block, the next one is read while they answer it,
    // if it is already there (reading then never waits).
    std::vector<char> next_block(jobs > 1 ? block.size() : 0);
    ssize_t next_read = 0; // what that read returned; 0: no block read ahead
    int next_error = 0;
    const std::function<void()> read_ahead = [&] {
        if (!InputWaiting())
            return;
        do
            next_read = read(STDIN_FILENO, next_block.data(), next_block.size());
        while (next_read < 0 && errno == EINTR);
        next_error = next_read < 0 ? errno : 0;
        if (next_read == 0)
            next_read = -1; // the end of input, read ahead (with no error)
    };
    HandLine line; // a line cut by the end of a block
    std::size_t mark_bytes = 0; // of a byte order mark at the start, read so far
    bool at_start = true;
    for (;;) {
        ssize_t n = 0;
        if (next_read != 0) {
            // Read while the last block was answered.
            block.swap(next_block);
            n = next_read > 0 || next_error != 0 ? next_read : 0;
            errno = next_error;
            next_read = 0;
            output.Flush();
        } else {
            // Every answer is out before the program waits for input; when
            // more is already there, the last answers may still be on their way.
            if (InputWaiting())
                output.Flush();
            else
                output.Finish();
            n = read(STDIN_FILENO, block.data(), block.size());
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            output.Flush();
            WriteAll(STDERR_FILENO, std::string("torvanel-cli: cannot read standard input: ") + std::strerror(error) + "\n");
            return false;
        }
        if (n == 0)
            break;
        std::string_view rest(block.data(), static_cast<std::size_t>(n));
        if (at_start) {
            // A byte order mark may come split over reads from a pipe.
            while (mark_bytes < kByteOrderMark.size() && !rest.empty() && rest.front() == kByteOrderMark[mark_bytes]) {
                ++mark_bytes;
                rest.remove_prefix(1);
            }
            if (rest.empty() && mark_bytes < kByteOrderMark.size())
                continue;
            at_start = false;
            if (mark_bytes < kByteOrderMark.size())
                line.Feed(kByteOrderMark.substr(0, mark_bytes)); // not a mark: the first line's bytes
        }
        if (!line.Empty()) {
            // The end of a line cut by the last block's end comes first.
            const void* newline = std::memchr(rest.data(), '\n', rest.size());
            if (newline == nullptr) {
                line.Feed(rest);
                continue;
            }
            const std::string_view piece = rest.substr(0, static_cast<std::size_t>(static_cast<const char*>(newline) - rest.data()));
            line.Feed(piece);
            all_ok &= line.Report(options, output.Out(), output.Err());
            output.FlushIfLarge();
            rest.remove_prefix(piece.size() + 1);
        }
        // The complete lines, then the start of a line the next block goes on with.
        const std::size_t complete = rest.find_last_of('\n') + 1; // 0 when there is no newline
        all_ok &= lines.Report(rest.substr(0, complete), options, output, read_ahead);
        rest.remove_prefix(complete);
        if (!rest.empty())
            line.Feed(rest);
    }
    if (at_start && mark_bytes < kByteOrderMark.size())
        line.Feed(kByteOrderMark.substr(0, mark_bytes));
    if (!line.Empty()) // a last line without its newline
        all_ok &= line.Report(options, output.Out(), output.Err());
    output.Flush();
    return all_ok;
}

// A usage error: the message, the usage line and where to look further.
[[noreturn]] void UsageError(const std::string& message)
{
    const std::string text = "torvanel-cli: " + message + "\n" + kEnglishHelp.usage + kTryHelp;
    WriteAll(STDERR_FILENO, text);
    std::exit(kUsageError);
}

const CliOption* FindLongOption(std::string_view name, bool& ambiguous)
{
    const CliOption* found = nullptr;
    int prefixed = 0;
    for (const CliOption& option : kOptions) {
        const std::string_view long_name = option.name;
        if (long_name == name)
            return &option;
        if (long_name.substr(0, name.size()) == name) {
            found = &option;
            ++prefixed;
        }
    }
    ambiguous = prefixed > 1;
    return prefixed == 1 ? found : nullptr;
}

// The message for what getopt_long refused (it returned '?' or ':').
std::string RefusedOption(int returned, char** argv)
{
    const std::string_view last = optind > 1 ? argv[optind - 1] : "";
    const bool long_form = last.substr(0, 2) == "--";
    std::string_view name; // of a long option, without "--" and "=value"
    if (long_form)
        name = last.substr(2, last.find('=') - 2);
    bool ambiguous = false;
    const CliOption* option = long_form ? FindLongOption(name, ambiguous) : nullptr;
    if (returned == ':') {
        if (option != nullptr && option->letter == optopt)
            return "option '--" + std::string(option->name) + "' needs an argument";
        return std::string("option '-") + static_cast<char>(optopt) + "' needs an argument";
    }
    if (optopt == 0) {
        if (ambiguous)
            return "option '" + std::string(last.substr(0, name.size() + 2)) + "' is ambiguous";
        return "unknown option '" + std::string(last.substr(0, name.size() + 2)) + "'";
    }
    if (option != nullptr && option->letter == optopt && last.find('=') != std::string_view::npos)
        return "option '--" + std::string(option->name) + "' takes no argument";
    return std::string("unknown option '-") + static_cast<char>(optopt) + "'";
}

// Reads the options into options; --help and --version are answered here.
// Returns the index of the first HAND in argv (getopt_long moves the HANDs
// behind the options).
int ParseOptions(int argc, char** argv, ReportOptions& options, int& jobs)
{
    std::string letters = ":"; // ':' for a missing argument, '?' for the rest
    std::vector<option> long_options;
    for (const CliOption& o : kOptions) {
        letters += o.letter;
        if (o.argument != nullptr)
            letters += ':';
        long_options.push_back({ o.name, o.argument != nullptr ? required_argument : no_argument, nullptr, o.letter });
    }
    long_options.push_back({ nullptr, 0, nullptr, 0 });
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, letters.c_str(), long_options.data(), nullptr)) != -1;) {
        switch (c) {
        case 'f':
            options.furiten = true;
            break;
        case 'j':
            options.json = true;
            break;
        case 'x':
            options.explain = true;
            break;
        case 'J': {
            // A whole number 1..kMaxJobs, nothing else.
            const std::string_view text = optarg;
            int n = 0;
            bool ok = !text.empty() && text.size() <= 3;
            for (char c : text) {
                ok = ok && c >= '0' && c <= '9';
                n = n * 10 + (c - '0');
            }
            if (!ok || n < 1 || n > kMaxJobs)
                UsageError("invalid --jobs argument '" + std::string(text) + "' (a number from 1 to "
                    + std::to_string(kMaxJobs) + ")");
            jobs = n;
            break;
        }
        case 'e':
            options.efficiency = true;
            break;
        case 'r':
        case 's': {
            std::string error;
            TileCounts& counts = c == 'r' ? options.seen.river : options.seen.elsewhere;
            if (!ParseTileList(optarg, counts, error))
                UsageError(std::string(c == 'r' ? "--river" : "--seen") + ": " + error);
            break;
        }
        case 'h': {
            const bool japanese = JapaneseMessages();
            WriteAll(STDOUT_FILENO, Help(japanese ? kJapaneseHelp : kEnglishHelp, japanese));
            std::exit(kEveryHandAnalysed);
        }
        case 'V':
            WriteAll(STDOUT_FILENO, "torvanel-cli " TORVANEL_VERSION "\n");
            std::exit(kEveryHandAnalysed);
        default:
            UsageError(RefusedOption(c, argv));
        }
    }
    return optind;
}

} // namespace

int main(int argc, char** argv)
{
    ReportOptions options;
    int jobs = 1;
    const int first_hand = ParseOptions(argc, argv, options, jobs);

    // A block's answers are two texts a share and those of the reading
    // thread: two blocks' worth may wait to be written.
    std::optional<Writer> writer;
    if (jobs > 1)
        writer.emplace(2 * (2 * BlockLines::kSharesAThread * static_cast<std::size_t>(jobs) + 2));
    Output output(writer ? &*writer : nullptr);
    bool all_ok = true;
    if (first_hand == argc) {
        all_ok = ReportStdin(options, jobs, output);
    } else {
        for (int i = first_hand; i < argc; ++i) {
            const std::string_view hand = argv[i];
            if (hand == "-") {
                output.Flush();
                all_ok &= ReportStdin(options, jobs, output);
            } else {
                all_ok &= ReportHand(hand, options, output.Out(), output.Err());
                output.FlushIfLarge();
            }
        }
        output.Flush();
    }
    return all_ok ? kEveryHandAnalysed : kSomeHandRefused;
}
