#include "cli/HandLine.h"

#include "cli/JsonReport.h"
#include "cli/TextReport.h"

#include "analysis/SituationWords.h"

#include <algorithm>
#include <string>

namespace {

// A refused hand's reason on err: "torvanel-cli: <hand>: <reason>".
void WriteRefusal(const Answer& answer, Writer& err)
{
    err.Put("torvanel-cli: ");
    WriteEscapedEcho(err, answer.echo);
    err.Put(": ");
    err.Put(answer.refusal);
    err.Put('\n');
}

// One answer a thread, its room reused from hand to hand.
Answer& ThreadAnswer()
{
    thread_local Answer answer;
    return answer;
}

// Writes an answer in the form asked for; false when the hand was refused.
bool Write(const Answer& answer, const ReportOptions& options, Writer& out, Writer& err)
{
    if (answer.Refused())
        WriteRefusal(answer, err);
    switch (options.format) {
    case Format::Text:
        WriteText(answer, out);
        break;
    case Format::Json:
        WriteJson(answer, out);
        break;
    }
    return !answer.Refused();
}

// Answers a parsed hand and writes the answer; text is the hand without the
// white space around it, or its start when more says that it goes on.
bool Write(const MpszParse& parsed, std::string_view text, bool more, const ReportOptions& options, Writer& out, Writer& err,
    const LineSituation* line = nullptr)
{
    Answer& answer = ThreadAnswer();
    AnswerHand(parsed, text, more, options.answer, answer, line);
    return Write(answer, options, out, err);
}

bool IsLineSpace(std::string_view text, std::size_t i, std::size_t& length)
{
    const char c = text[i];
    length = 1;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f')
        return true;
    length = 3;
    return text.substr(i, 3) == "\u3000";
}

// The line without the white space around it.
std::string_view Trimmed(std::string_view text)
{
    // Most lines have none: a plain first and last byte end the search.
    const auto plain = [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f' && c != '\x80'; };
    if (!text.empty() && plain(text.front()) && plain(text.back()) && text.front() != '\xE3')
        return text;
    std::size_t begin = 0, length = 0;
    while (begin < text.size() && IsLineSpace(text, begin, length))
        begin += length;
    std::size_t end = text.size();
    while (end > begin) {
        if (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' || text[end - 1] == '\n' || text[end - 1] == '\v' || text[end - 1] == '\f')
            --end;
        else if (end - begin >= 3 && text.substr(end - 3, 3) == "\u3000")
            end -= 3;
        else
            break;
    }
    return text.substr(begin, end - begin);
}

// A line of --score: its tiles, then its situation words.
bool WriteScored(std::string_view text, bool line, const ReportOptions& options, Writer& out, Writer& err)
{
    const std::string_view content = Trimmed(text);
    if (line && options.format != Format::Json && content.empty())
        return true; // a blank line
    const HandAndWords split = SplitSituationWords(content);
    const MpszParse parsed = ParseMpsz(split.hand);
    if (!parsed.ok)
        return Write(parsed, content, false, options, out, err);
    // The tiles have been read: the whole line is shown, words included.
    const auto refuse = [&](std::string_view reason) {
        Answer& answer = ThreadAnswer();
        RefuseHand(content, false, kEchoCharacters, reason, answer);
        return Write(answer, options, out, err);
    };
    SituationWords words;
    std::string error;
    if (!ReadSituationWords(split.words, words, error))
        return refuse(error);
    if (parsed.hand.count == 0 && words.Any())
        return refuse("situation words with no tiles");
    // A suit has one red five: in the hand, its calls and the indicators.
    RedsBySuit reds = IndicatorReds(options.answer.situation, words);
    for (std::size_t suit = 0; suit < reds.size(); ++suit)
        reds[suit] = static_cast<std::uint8_t>(reds[suit] + parsed.hand.reds[suit]);
    for (const Meld& m : parsed.hand.calls)
        if (m.first < kFirstHonour)
            reds[static_cast<std::size_t>(m.first / 9)] = static_cast<std::uint8_t>(reds[static_cast<std::size_t>(m.first / 9)] + m.reds);
    for (std::size_t suit = 0; suit < reds.size(); ++suit)
        if (reds[suit] > 1)
            return refuse(std::string("a second red five of ") + kSuitLetters[suit] + " (a suit has one)");
    LineSituation situation { ResolveSituation(options.answer.situation, words), {} };
    const Situation& s = situation.situation;
    for (int i = 0; i < s.dora_count; ++i)
        ++situation.indicators[static_cast<std::size_t>(s.dora[static_cast<std::size_t>(i)])];
    for (int i = 0; i < s.ura_count; ++i)
        ++situation.indicators[static_cast<std::size_t>(s.ura[static_cast<std::size_t>(i)])];
    return Write(parsed, content, false, options, out, err, &situation);
}

bool Report(std::string_view text, bool line, const ReportOptions& options, Writer& out, Writer& err)
{
    if (options.answer.score)
        return WriteScored(text, line, options, out, err);
    // Most lines are a hand in plain groups, read at once: nothing around
    // it, the whole line is the hand.
    if (MpszParse plain; ParsePlainHand(text, plain))
        return Write(plain, text, false, options, out, err);
    MpszReader reader;
    reader.Feed(text);
    const MpszParse parsed = reader.Finish();
    if (line && options.format != Format::Json && reader.ContentBytes() == 0)
        return true; // a blank line
    return Write(parsed, text.substr(reader.ContentBegin(), reader.ContentBytes()), false, options, out, err);
}

} // namespace

bool ReportHand(std::string_view hand, const ReportOptions& options, Writer& out, Writer& err)
{
    return Report(hand, false, options, out, err);
}

bool ReportLine(std::string_view line, const ReportOptions& options, Writer& out, Writer& err)
{
    return Report(line, true, options, out, err);
}

HandLine::HandLine()
{
    m_echo.reserve(kEchoBytes);
    m_tail.reserve(8);
}

void HandLine::Feed(std::string_view piece)
{
    m_any = true;
    if (m_reader.Refused() && m_reader.ContentBytes() > kEchoBytes)
        return; // the rest of a refused line changes nothing that is shown
    const std::uint64_t start = m_fed;
    m_fed += piece.size();
    m_reader.Feed(piece);
    TakeEcho(piece, start);
}

// Keeps what the echo needs of piece, fed from byte start of the line on.
void HandLine::TakeEcho(std::string_view piece, std::uint64_t start)
{
    if (m_reader.ContentEnd() == 0) {
        // Only white space so far, or the first bytes of a character that
        // may be the hand's first: keep those few for the echo.
        m_tail.append(piece.substr(piece.size() - std::min(piece.size(), kTailBytes)));
        m_tail.erase(0, m_tail.size() - std::min(m_tail.size(), kTailBytes));
        return;
    }
    if (m_echo.size() == kEchoBytes)
        return;
    // The hand's bytes from where it begins, up to kEchoBytes in all; it may
    // begin in the tail of the pieces before.
    std::uint64_t from = std::max(m_reader.ContentBegin(), start);
    if (m_echo.empty() && m_reader.ContentBegin() < start) {
        m_echo.append(std::string_view(m_tail).substr(m_tail.size() - static_cast<std::size_t>(start - m_reader.ContentBegin())));
        from = start;
    }
    if (from < m_fed) {
        const std::size_t skip = static_cast<std::size_t>(from - start);
        m_echo.append(piece.substr(skip, kEchoBytes - m_echo.size()));
    }
}

bool HandLine::Report(const ReportOptions& options, Writer& out, Writer& err)
{
    const MpszParse parsed = m_reader.Finish();
    // A line may end inside a character: the hand then begins with its
    // bytes, which only the tail holds.
    TakeEcho({}, m_fed);
    const std::uint64_t content = m_reader.ContentBytes();
    bool ok = true;
    if (options.answer.score && content <= m_echo.size()) {
        // The whole line is in the echo: read it again with its words.
        ok = WriteScored(std::string_view(m_echo).substr(0, static_cast<std::size_t>(content)), true, options, out, err);
    } else if (options.format == Format::Json || content != 0) {
        const std::string_view text = std::string_view(m_echo).substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(content, m_echo.size())));
        ok = Write(parsed, text, content > text.size(), options, out, err);
    }
    m_reader = MpszReader();
    m_echo.clear();
    m_tail.clear();
    m_fed = 0;
    m_any = false;
    return ok;
}
