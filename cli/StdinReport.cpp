#include "cli/StdinReport.h"

#include "cli/StopSignal.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <poll.h>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace {

// A read of standard input at its largest: 256 kB, a few times the most a
// pipe holds, few enough reads for a file.
constexpr std::size_t kBlockBytes = std::size_t { 1 } << 18;

// Whether standard input can be read without waiting.
bool InputWaiting()
{
    pollfd input { STDIN_FILENO, POLLIN, 0 };
    return poll(&input, 1, 0) == 1 && (input.revents & POLLIN) != 0;
}

// Answers the lines of text, each ended by '\n' (the last one too); output,
// when given, is flushed when large, and a stop signal leaves the lines after
// the one being answered unanswered. False when one was refused.
bool ReportLines(std::string_view text, const ReportOptions& options, Writer& out, Writer& err,
    Output* output)
{
    bool all_ok = true;
    for (const char* newline; !text.empty() && (newline = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()))) != nullptr;) {
        if (output && StopSignal() != 0)
            break;
        const std::string_view line = text.substr(0, static_cast<std::size_t>(newline - text.data()));
        all_ok &= ReportLine(line, options, out, err);
        if (output)
            output->FlushIfLarge();
        text.remove_prefix(line.size() + 1);
    }
    return all_ok;
}

// Where the reading loop reads into, and what becomes of the lines it read:
// answered at once on one thread, or handed to threads.
class Answerer {
public:
    virtual ~Answerer() = default;

    // Where the next read goes.
    virtual std::span<char> Buffer() = 0;
    // Answers of the reading thread's own (a line cut by a block's end): they
    // come before the lines handed over next.
    virtual Writer& Out() = 0;
    virtual Writer& Err() = 0;
    // The complete lines at the start of what was read into Buffer(), each
    // ended by '\n'. False when one was refused (as far as known yet).
    virtual bool Answer(std::string_view lines) = 0;
    // Before each read; when input is not waiting, the read may wait, so
    // every answer so far must be out first.
    virtual void BeforeRead(bool input_waiting) = 0;
    // Every answer is written; false when a line handed over was refused.
    virtual bool Finish() = 0;
    // At a stop signal: the answers made so far are written, in input order,
    // and the lines not answered yet get none.
    virtual void Stop() = 0;
};

// One thread: each block's lines are answered as soon as they are read.
class AnsweredAtOnce final : public Answerer {
public:
    AnsweredAtOnce(const ReportOptions& options, Output& output)
        : m_options(options)
        , m_output(output)
        , m_block(kBlockBytes)
    {
    }

    std::span<char> Buffer() override { return m_block; }
    Writer& Out() override { return m_output.Out(); }
    Writer& Err() override { return m_output.Err(); }
    bool Answer(std::string_view lines) override
    {
        m_output.FlushIfLarge();
        return ReportLines(lines, m_options, m_output.Out(), m_output.Err(), &m_output);
    }
    void BeforeRead(bool) override { m_output.Flush(); }
    bool Finish() override
    {
        m_output.Flush();
        return true;
    }
    void Stop() override { m_output.Flush(); } // every line read has its answer or none

private:
    const ReportOptions& m_options;
    Output& m_output;
    std::vector<char> m_block;
};

// Many threads: the input goes in chunks of whole lines to the threads that
// answer them, and one more thread writes the answers chunk by chunk in input
// order. A fixed number of chunks go round, so memory stays bounded: when all
// are taken, the reading thread answers chunks too until one is written.
// Chunks are small enough for the threads to take turns fairly, and no
// thread waits for the others between them. How much input a chunk takes
// follows the size of the answers, so that with long answers (--efficiency)
// the chunks in flight still hold a bounded amount of text.
class AnsweredByThreads final : public Answerer {
public:
    AnsweredByThreads(const ReportOptions& options, int jobs)
        : m_options(options)
    {
        // Four chunks a thread: while the writing thread waits for a core,
        // the others go on answering into the chunks left.
        const std::size_t chunks = 4 * static_cast<std::size_t>(jobs) + 2;
        m_answer_bytes = std::clamp(kAnswerBytesInFlight / chunks, kChunkBytes, 8 * kChunkBytes);
        for (std::size_t i = 0; i < chunks; ++i) {
            m_chunks.push_back(std::make_unique<Chunk>());
            // Room for the answers a chunk is made to hold, so that they do
            // not grow by doubling past it.
            m_chunks.back()->out.Reserve(m_answer_bytes + m_answer_bytes / 4);
            m_free.push_back(m_chunks.back().get());
        }
        // The reading thread answers too, so jobs - 1 more answer. A stop
        // signal goes to the reading thread alone, and every chunk handed
        // over is answered in full: the answers are always those of the
        // first lines of the input, whole.
        const StopSignalsBlocked blocked;
        for (int i = 1; i < jobs; ++i)
            m_threads.emplace_back([this] { AnswerChunks(); });
        m_threads.emplace_back([this] { WriteChunks(); });
    }

    ~AnsweredByThreads() override
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_to_answer.notify_all();
        m_to_write.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    AnsweredByThreads(const AnsweredByThreads&) = delete;
    AnsweredByThreads& operator=(const AnsweredByThreads&) = delete;

    std::span<char> Buffer() override
    {
        Chunk& chunk = Current();
        return std::span<char>(chunk.input.get(), chunk.read_bytes);
    }
    Writer& Out() override { return Current().out; }
    Writer& Err() override { return Current().err; }

    bool Answer(std::string_view lines) override
    {
        Chunk& chunk = Current();
        std::unique_lock lock(m_mutex);
        if (m_order.empty() && lines.size() < kBytesToShare && !InputWaiting()) {
            // A few lines with nothing before them still to be written and
            // nothing after them yet, as from a pipe that pauses: answered
            // and written here at once.
            lock.unlock();
            const bool ok = ReportLines(lines, m_options, chunk.out, chunk.err, nullptr);
            Write(chunk, false);
            return ok;
        }
        chunk.lines = lines;
        m_order.push_back(&chunk);
        if (lines.empty()) {
            chunk.answered = true; // only the reading thread's answers
            if (m_order.front() == &chunk)
                m_to_write.notify_one();
        } else {
            m_waiting.push_back(&chunk);
            m_to_answer.notify_one();
        }
        m_current = nullptr;
        return true;
    }

    void BeforeRead(bool input_waiting) override
    {
        if (!input_waiting)
            Drain();
    }

    bool Finish() override
    {
        if (m_current && (!m_current->out.Empty() || !m_current->err.Empty()))
            Answer({});
        Drain();
        const std::lock_guard lock(m_mutex);
        return m_all_ok;
    }

    void Stop() override
    {
        {
            // The chunks no thread has taken yet come after every chunk
            // being answered: they go back unanswered, with all handed over
            // after them, so that what is written is the answers to the
            // first lines.
            const std::lock_guard lock(m_mutex);
            if (!m_waiting.empty()) {
                const auto first = std::find(m_order.begin(), m_order.end(), m_waiting.front());
                for (auto chunk = first; chunk != m_order.end(); ++chunk) {
                    (*chunk)->out.Clear();
                    (*chunk)->err.Clear();
                    (*chunk)->ok = true;
                    (*chunk)->answered = false;
                    m_free.push_back(*chunk);
                }
                m_order.erase(first, m_order.end());
                m_waiting.clear();
                if (m_current) {
                    m_current->out.Clear();
                    m_current->err.Clear();
                }
                m_freed.notify_all();
            }
        }
        Finish();
    }

private:
    // Less than this, with nothing else on its way, is answered on the
    // reading thread.
    static constexpr std::size_t kBytesToShare = 1 << 14;
    // A chunk's input: the most, and the least it is made when its answers
    // would be long.
    static constexpr std::size_t kChunkBytes = 1 << 16;
    static constexpr std::size_t kLeastChunkBytes = 1 << 9;
    // About how much answer text all chunks together may hold.
    static constexpr std::size_t kAnswerBytesInFlight = std::size_t { 16 } << 20;

    struct Chunk {
        // Not cleared: a page takes memory only once a read reaches it.
        std::unique_ptr<char[]> input = std::make_unique_for_overwrite<char[]>(kChunkBytes);
        std::size_t read_bytes = kLeastChunkBytes; // of input, read into it
        std::string_view lines; // the complete lines in input
        Writer out;
        Writer err;
        bool ok = true;
        bool answered = false;
    };

    // The chunk the reading thread fills.
    Chunk& Current()
    {
        if (m_current)
            return *m_current;
        std::unique_lock lock(m_mutex);
        while (m_free.empty()) {
            if (!HelpAnswer(lock))
                m_freed.wait(lock);
        }
        m_current = m_free.back();
        m_free.pop_back();
        m_current->read_bytes = m_read_bytes;
        return *m_current;
    }

    // Every chunk handed over is written; the reading thread answers what
    // is left to answer meanwhile.
    void Drain()
    {
        std::unique_lock lock(m_mutex);
        while (!m_order.empty()) {
            if (!HelpAnswer(lock))
                m_freed.wait(lock);
        }
    }

    // With the lock held: answers a chunk that waits for a thread, if there is
    // one, and says whether there was.
    bool HelpAnswer(std::unique_lock<std::mutex>& lock)
    {
        if (m_waiting.empty())
            return false;
        Chunk* chunk = m_waiting.front();
        m_waiting.pop_front();
        AnswerChunk(*chunk, lock);
        return true;
    }

    // Answers a chunk with the lock released, then, with it held again, makes
    // the next reads as large as answers of this length allow.
    void AnswerChunk(Chunk& chunk, std::unique_lock<std::mutex>& lock)
    {
        lock.unlock();
        chunk.ok = ReportLines(chunk.lines, m_options, chunk.out, chunk.err, nullptr);
        lock.lock();
        const std::size_t answers = chunk.out.Size() + chunk.err.Size();
        if (chunk.lines.size() >= kLeastChunkBytes / 2) {
            const double per_byte = static_cast<double>(answers) / static_cast<double>(chunk.lines.size());
            const double fits = static_cast<double>(m_answer_bytes) / std::max(per_byte, 1.0);
            m_read_bytes = static_cast<std::size_t>(std::clamp(fits, double { kLeastChunkBytes }, double { kChunkBytes }));
        }
        Answered(chunk);
    }

    // With the lock held.
    void Answered(Chunk& chunk)
    {
        chunk.answered = true;
        if (m_order.front() == &chunk)
            m_to_write.notify_one();
    }

    void AnswerChunks()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_to_answer.wait(lock, [this] { return m_stop || !m_waiting.empty(); });
            if (m_waiting.empty())
                return;
            Chunk* chunk = m_waiting.front();
            m_waiting.pop_front();
            AnswerChunk(*chunk, lock);
        }
    }

    void WriteChunks()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_to_write.wait(lock, [this] { return m_order.empty() ? m_stop : m_order.front()->answered; });
            if (m_order.empty())
                return;
            Chunk* chunk = m_order.front();
            lock.unlock();
            Write(*chunk, true);
            lock.lock();
            m_all_ok &= chunk->ok;
            chunk->ok = true;
            chunk->answered = false;
            m_order.pop_front();
            m_free.push_back(chunk);
            m_freed.notify_one();
        }
    }

    // Writes a chunk's answers, standard error first, and empties them.
    static void Write(Chunk& chunk, bool on_other_thread)
    {
        WriteAll(STDERR_FILENO, chunk.err.View(), on_other_thread);
        WriteAll(STDOUT_FILENO, chunk.out.View(), on_other_thread);
        chunk.err.Clear();
        chunk.out.Clear();
    }

    const ReportOptions& m_options;
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    Chunk* m_current = nullptr; // of the reading thread; in no list below

    std::mutex m_mutex;
    std::vector<Chunk*> m_free;
    std::deque<Chunk*> m_waiting; // to be answered, in input order
    std::deque<Chunk*> m_order; // handed over, not yet written, in input order
    std::condition_variable m_to_answer;
    std::condition_variable m_to_write;
    std::condition_variable m_freed; // a chunk was written
    std::size_t m_answer_bytes = 0; // that one chunk should hold at most
    std::size_t m_read_bytes = kLeastChunkBytes; // for the next chunk, from the last answered
    bool m_all_ok = true;
    bool m_stop = false;
    std::vector<std::thread> m_threads; // last: they start once the rest is ready
};

// Reads standard input in blocks and hands every complete line of a block to
// answerer before reading the next one. A line is never kept whole: one cut
// by a block's end goes on in a HandLine. A stop signal ends the reading; a
// line not read to its end then gets no answer.
class LineReader {
public:
    LineReader(const ReportOptions& options, Answerer& answerer)
        : m_options(options)
        , m_answerer(answerer)
    {
    }

    bool ReadAll()
    {
        for (;;) {
            const bool waiting = InputWaiting();
            m_answerer.BeforeRead(waiting);
            if (StopSignal() != 0 || (!waiting && !WaitReadableOrStop(STDIN_FILENO))) {
                m_answerer.Stop();
                return false;
            }
            std::span<char> block = m_answerer.Buffer();
            // A line that took all of the last read goes on into larger ones.
            const bool long_read = m_went_on && block.size() < kLongReadBytes;
            if (long_read) {
                if (!m_long_reads)
                    m_long_reads = std::make_unique_for_overwrite<char[]>(kLongReadBytes);
                m_long_read_bytes = std::min(std::max(2 * m_long_read_bytes, 2 * block.size()), kLongReadBytes);
                block = std::span<char>(m_long_reads.get(), m_long_read_bytes);
            } else {
                m_long_read_bytes = 0;
            }
            const ssize_t n = read(STDIN_FILENO, block.data(), block.size());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                const int error = errno;
                m_answerer.Finish();
                WriteAll(STDERR_FILENO, std::string("torvanel-cli: cannot read standard input: ") + std::strerror(error) + "\n");
                return false;
            }
            if (n == 0)
                break;
            std::string_view rest(block.data(), static_cast<std::size_t>(n));
            if (m_at_start) {
                // A byte order mark may come split over reads from a pipe.
                while (m_mark_bytes < kByteOrderMark.size() && !rest.empty() && rest.front() == kByteOrderMark[m_mark_bytes]) {
                    ++m_mark_bytes;
                    rest.remove_prefix(1);
                }
                if (rest.empty() && m_mark_bytes < kByteOrderMark.size())
                    continue;
                m_at_start = false;
                if (m_mark_bytes > 0 && m_mark_bytes < kByteOrderMark.size())
                    m_line.Feed(kByteOrderMark.substr(0, m_mark_bytes)); // not a mark: the first line's bytes
            }
            if (long_read)
                TakeLongRead(rest);
            else
                Take(rest);
        }
        if (m_at_start && m_mark_bytes > 0 && m_mark_bytes < kByteOrderMark.size())
            m_line.Feed(kByteOrderMark.substr(0, m_mark_bytes)); // input that is only a mark's first bytes
        if (!m_line.Empty()) // a last line without its newline
            m_all_ok &= m_line.Report(m_options, m_answerer.Out(), m_answerer.Err());
        return m_answerer.Finish() && m_all_ok;
    }

private:
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

    // What one read brought, in the answerer's buffer.
    void Take(std::string_view rest)
    {
        m_went_on = !rest.empty() && std::memchr(rest.data(), '\n', rest.size()) == nullptr;
        if (!m_line.Empty()) {
            // The end of a line cut by the last block's end comes first.
            if (m_went_on) {
                m_line.Feed(rest);
                return;
            }
            EndLine(rest);
        }
        // The complete lines, then the start of a line the next block goes on with.
        const std::size_t complete = rest.find_last_of('\n') + 1; // 0 when there is no newline
        const std::string_view tail = rest.substr(complete);
        if (!tail.empty())
            m_line.Feed(tail);
        m_all_ok &= m_answerer.Answer(rest.substr(0, complete));
    }

    // A read of a long line's bytes, in m_long_reads: once the line ends, what
    // follows is copied into the answerer's buffers, as much at a time as a
    // read into them takes, so that each chunk holds what it would have read.
    void TakeLongRead(std::string_view rest)
    {
        if (std::memchr(rest.data(), '\n', rest.size()) == nullptr) {
            m_line.Feed(rest);
            return; // m_went_on stays
        }
        EndLine(rest);
        do {
            const std::span<char> into = m_answerer.Buffer();
            const std::size_t n = std::min(into.size(), rest.size());
            std::memcpy(into.data(), rest.data(), n);
            Take(std::string_view(into.data(), n));
            rest.remove_prefix(n);
        } while (!rest.empty());
    }

    // Answers the cut line with the bytes of rest up to its first newline,
    // and takes them and the newline off rest.
    void EndLine(std::string_view& rest)
    {
        const std::size_t end = rest.find('\n');
        m_line.Feed(rest.substr(0, end));
        m_all_ok &= m_line.Report(m_options, m_answerer.Out(), m_answerer.Err());
        rest.remove_prefix(end + 1);
    }

    // A read at its largest, as one thread reads (AnsweredAtOnce): a long
    // line needs few reads, and the buffer is made only for a long line.
    static constexpr std::size_t kLongReadBytes = kBlockBytes;

    const ReportOptions& m_options;
    Answerer& m_answerer;
    bool m_all_ok = true;
    HandLine m_line; // a line cut by the end of a block
    std::size_t m_mark_bytes = 0; // of a byte order mark at the start, read so far
    bool m_at_start = true;
    bool m_went_on = false; // the last read held no newline: a line took all of it
    std::unique_ptr<char[]> m_long_reads;
    std::size_t m_long_read_bytes = 0; // of the last read into m_long_reads; 0: it was not one
};

bool ReadLines(const ReportOptions& options, Answerer& answerer)
{
    LineReader reader(options, answerer);
    return reader.ReadAll();
}

} // namespace

bool ReportStdin(const ReportOptions& options, int jobs, Output& output)
{
    output.Flush();
    if (jobs > 1) {
        AnsweredByThreads answerer(options, jobs);
        return ReadLines(options, answerer);
    }
    AnsweredAtOnce answerer(options, output);
    return ReadLines(options, answerer);
}
