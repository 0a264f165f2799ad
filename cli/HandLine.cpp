#include "cli/HandLine.h"

#include "cli/JsonReport.h"
#include "cli/TextReport.h"

#include <algorithm>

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

// Answers a parsed hand and writes the answer; text is the hand without the
// white space around it, or its start when more says that it goes on.
bool Write(const MpszParse& parsed, std::string_view text, bool more, const ReportOptions& options, Writer& out, Writer& err)
{
    // One a thread, its room reused from hand to hand.
    thread_local Answer answer;
    AnswerHand(parsed, text, more, options.answer, answer);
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

bool Report(std::string_view text, bool line, const ReportOptions& options, Writer& out, Writer& err)
{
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
    const std::uint64_t content = m_reader.ContentBytes();
    bool ok = true;
    if (options.format == Format::Json || content != 0) {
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
