#include "cli/HandReport.h"

#include "analysis/CalcOutcome.h"
#include "analysis/Explain.h"
#include "analysis/HandState.h"
#include "analysis/Mpsz.h"
#include "analysis/Utf8.h"
#include "cli/ExplainReport.h"
#include "cli/JsonText.h"
#include "cli/ScoreReport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// What an answer shows of its hand: its start, and whether the hand goes on.
struct Echo {
    std::string_view text;
    bool cut = false;
};

// The first characters of a hand (a broken byte counts as one); more says
// that the hand goes on past text.
Echo EchoOf(std::string_view text, bool more, std::size_t characters)
{
    std::size_t bytes = text.size();
    if (bytes > characters) {
        bytes = 0;
        for (std::size_t n = 0; n < characters && bytes < text.size(); ++n) {
            const Utf8Char c = DecodeUtf8(text.substr(bytes));
            bytes += c.length != 0 ? c.length : 1;
        }
    }
    return { text.substr(0, bytes), more || bytes < text.size() };
}

constexpr std::string_view kCutMark = "...";

void AppendEchoText(std::string& out, const Echo& echo)
{
    out.append(echo.text);
    if (echo.cut)
        out.append(kCutMark);
}

// Whether text is printable ASCII without '"' and '\\', which JSON takes as
// it is: every hand written in plain mpsz. Eight bytes at a time.
bool PlainJson(std::string_view text)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    // A lane's high bit for a zero byte of x (exact when no lane is above 0x80).
    const auto zero_lane = [](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
    std::size_t i = 0;
    std::uint64_t bad = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t lanes;
        std::memcpy(&lanes, text.data() + i, sizeof lanes);
        // Non-ASCII; below 0x20 (x + 0x60 has no high bit); 0x7F, '"', '\\'.
        bad |= lanes | ~(lanes + 0x6060606060606060u) | zero_lane(lanes ^ (0x7F * kOnes))
            | zero_lane(lanes ^ ('"' * kOnes)) | zero_lane(lanes ^ ('\\' * kOnes));
    }
    if ((bad & kHigh) != 0)
        return false;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\')
            return false;
    }
    return true;
}

void AppendEchoJson(std::string& out, const Echo& echo)
{
    if (!echo.cut && PlainJson(echo.text)) {
        out += '"';
        out.append(echo.text);
        out += '"';
        return;
    }
    if (!echo.cut) {
        AppendJsonString(out, echo.text);
        return;
    }
    AppendJsonString(out, std::string(echo.text).append(kCutMark));
}

// The echo for the terminal: control characters (C0, DEL, C1) and bytes that
// are no UTF-8 are written as \xNN, so that no escape sequence reaches it.
void AppendEchoEscaped(std::string& out, const Echo& echo)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const auto escape = [&](unsigned char byte) {
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    };
    const std::string_view text = echo.text;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F)
                escape(byte);
            else
                out += static_cast<char>(byte);
            ++i;
            continue;
        }
        const Utf8Char c = DecodeUtf8(text.substr(i));
        if (c.length == 0) {
            escape(byte);
            ++i;
            continue;
        }
        if (IsC1Control(c.code)) {
            for (std::size_t k = 0; k < c.length; ++k)
                escape(static_cast<unsigned char>(text[i + k]));
        } else {
            out.append(text.substr(i, c.length));
        }
        i += c.length;
    }
    if (echo.cut)
        out.append(kCutMark);
}

// Copies of the wait that are not in the hand as entered nor seen: the ones
// still to draw.
int Remaining(const TileCounts& remaining, TileIndex wait)
{
    return remaining[static_cast<std::size_t>(wait)];
}

// explanation is null without --explain.
void AppendText(std::string& out, const Echo& hand, const TileCounts& remaining, int tiles, const CalcOutcome& outcome,
    const HandExplanation* explanation, const ScoreAnswer* score)
{
    AppendEchoText(out, hand);
    out += '\n';
    if (tiles != kMaxTilesInHand && tiles != kMaxTilesInHand - 1) {
        out += "  13枚か14枚の手だけを調べます (この手は";
        AppendNumber(out, tiles);
        out += "枚)\n";
        return;
    }
    if (outcome.header == ResultHeader::Complete) {
        out += "  上がっています\n";
        if (explanation)
            AppendCompleteSplitsText(out, explanation->complete_splits);
        if (score)
            AppendScoreText(out, score->score, score->situation);
    } else if (outcome.header == ResultHeader::NotWaiting) {
        out += "  聴牌していません\n";
    }
    for (std::size_t r = 0; r < outcome.rows.size(); ++r) {
        const WaitRow& row = outcome.rows[r];
        out += "  ";
        if (row.discard) {
            AppendTile(out, *row.discard);
            out += "切りで";
        }
        for (std::size_t i = 0; i < row.waits.size(); ++i) {
            if (i != 0 || row.discard)
                out += ' ';
            AppendTile(out, row.waits[i]);
        }
        out += "待ち (残り";
        int total = 0;
        for (TileIndex wait : row.waits) {
            out += ' ';
            AppendNumber(out, Remaining(remaining, wait));
            total += Remaining(remaining, wait);
        }
        out += " 計";
        AppendNumber(out, total);
        out += ")\n";
        if (explanation)
            AppendRowExplainText(out, explanation->rows[r]);
        if (score)
            AppendRowValuesText(out, score->rows[r], score->situation);
    }
}

void AppendJson(std::string& out, const Echo& hand, const TileCounts& counts, const TileCounts& remaining, int tiles,
    const CalcOutcome& outcome, const ReportOptions& options, const HandExplanation* explanation, const ScoreAnswer* score)
{
    out += "{\"hand\": ";
    AppendEchoJson(out, hand);
    out += ", \"tiles\": ";
    AppendNumber(out, tiles);
    out += ", ";
    AppendShantenJson(out, counts, tiles);
    out += ", \"header\": ";
    switch (outcome.header) {
    case ResultHeader::Complete:
        out += "\"complete\"";
        break;
    case ResultHeader::NotWaiting:
        out += "\"not_waiting\"";
        break;
    case ResultHeader::None:
        out += "null";
        break;
    }
    if (explanation) {
        out += ", \"complete_splits\": ";
        AppendCompleteSplitsJson(out, explanation->complete_splits, outcome.header == ResultHeader::Complete);
    }
    out += ", \"rows\": [";
    for (std::size_t r = 0; r < outcome.rows.size(); ++r) {
        const WaitRow& row = outcome.rows[r];
        if (r != 0)
            out += ", ";
        out += "{\"discard\": ";
        if (row.discard) {
            out += '"';
            AppendTile(out, *row.discard);
            out += '"';
        } else {
            out += "null";
        }
        out += ", \"waits\": [";
        for (std::size_t i = 0; i < row.waits.size(); ++i) {
            if (i != 0)
                out += ", ";
            out += '"';
            AppendTile(out, row.waits[i]);
            out += '"';
        }
        out += "], \"remaining\": [";
        for (std::size_t i = 0; i < row.waits.size(); ++i) {
            if (i != 0)
                out += ", ";
            AppendNumber(out, Remaining(remaining, row.waits[i]));
        }
        out += ']';
        if (explanation) {
            out += ", \"explain\": ";
            AppendRowExplainJson(out, explanation->rows[r]);
        }
        if (score)
            AppendRowValuesJson(out, score->rows[r]);
        out += '}';
    }
    out += ']';
    if (score) {
        out += ", ";
        AppendScoreKeyJson(out, *score);
    }
    if (options.efficiency) {
        out += ", ";
        AppendEfficiencyJson(out, counts, tiles, remaining, options.seen);
    }
    out += "}\n";
}

// A refused hand: its start and the reason on err, and with json an error
// object on out.
bool Refuse(const Echo& echo, std::string_view reason, const ReportOptions& options, std::string& out, std::string& err)
{
    err += "torvanel-cli: ";
    AppendEchoEscaped(err, echo);
    err += ": ";
    err.append(reason);
    err += '\n';
    if (options.json) {
        out += "{\"hand\": ";
        AppendEchoJson(out, echo);
        out += ", \"error\": ";
        AppendJsonString(out, reason);
        out += "}\n";
    }
    return false;
}

// What a scored line adds to its hand: the situation it is scored in and
// the tiles the indicators show.
struct LineSituation {
    Situation situation;
    TileCounts indicators {};
    RedFives reds;
};

// The answer to a parsed hand; text is the hand without the white space
// around it, or its start when more says that it goes on. line is null
// without --score.
bool Answer(const MpszParse& parsed, std::string_view text, bool more, const ReportOptions& options, std::string& out, std::string& err,
    const LineSituation* line = nullptr)
{
    if (!parsed.ok)
        return Refuse(EchoOf(text, more, kRefusedEchoCharacters), parsed.error, options, out, err);
    // The analyses below read the concealed tiles alone: a hand with calls
    // is refused rather than answered as if it had none.
    if (!parsed.hand.calls.Empty())
        return Refuse(EchoOf(text, more, kRefusedEchoCharacters), "a hand with calls is not analysed yet", options, out, err);
    const TileCounts counts = parsed.hand.Counts();
    TileCounts remaining;
    std::string over;
    SeenTiles seen_here;
    const SeenTiles* seen = &options.seen;
    if (line) {
        // The indicators are tiles on the table: seen, and counted with the rest.
        seen_here = options.seen;
        for (TileIndex k = 0; k < kTileKinds; ++k)
            seen_here.elsewhere[static_cast<std::size_t>(k)] += line->indicators[static_cast<std::size_t>(k)];
        seen = &seen_here;
    }
    // A scored line's tiles and words have been read: it is shown whole.
    const std::size_t refused_echo = line ? kEchoCharacters : kRefusedEchoCharacters;
    if (!RemainingOf(counts, *seen, remaining, over))
        return Refuse(EchoOf(text, more, refused_echo), over, options, out, err);
    const Echo echo = EchoOf(text, more, kEchoCharacters);
    // The same path as the window: a fresh hand, each tile entered as a click,
    // then one press of the calculate button. The parser has already refused
    // a fifth copy and a fifteenth tile, so no click would fail, and the state
    // the clicks leave is made at once.
    HandState state = HandState::Entered(counts);
    const CalcOutcome outcome = state.Calculate(options.furiten ? FuritenRows::Shown : FuritenRows::Hidden);
    HandExplanation explanation;
    if (options.explain)
        explanation = ExplainOutcome(state.Hand, outcome);
    const HandExplanation* explained = options.explain ? &explanation : nullptr;
    const ScoreAnswer* scored = nullptr;
    if (line) {
        // One answer record a thread, so that its rows keep their room.
        thread_local ScoreAnswer score;
        const bool given = outcome.header == ResultHeader::Complete;
        if (const char* refusal = SituationRefusal(score.hand.melds, line->situation, given ? WinBy::Given : WinBy::Both))
            return Refuse(EchoOf(text, more, refused_echo), refusal, options, out, err);
        score.situation = line->situation;
        score.hand = WinningHand {};
        score.hand.concealed = counts;
        score.hand.winning = parsed.hand.count > 0 ? parsed.hand.tiles[static_cast<std::size_t>(parsed.hand.count - 1)] : NoTile;
        score.hand.concealed_reds = line->reds.count;
        score.hand.concealed_red_suits = line->reds.suits;
        ScoreOutcome(counts, outcome, seen->river, score);
        scored = &score;
    }
    if (options.json) {
        AppendJson(out, echo, counts, remaining, parsed.hand.count, outcome, options, explained, scored);
    } else {
        AppendText(out, echo, remaining, parsed.hand.count, outcome, explained, scored);
        if (options.efficiency)
            AppendEfficiencyText(out, counts, parsed.hand.count, remaining, *seen);
    }
    return true;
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
bool AnswerScored(std::string_view text, bool line, const ReportOptions& options, std::string& out, std::string& err)
{
    const std::string_view content = Trimmed(text);
    if (line && !options.json && content.empty())
        return true; // a blank line
    const HandAndWords split = SplitSituationWords(content);
    const MpszParse parsed = ParseMpsz(split.hand);
    if (!parsed.ok)
        return Answer(parsed, content, false, options, out, err);
    // The tiles have been read: the whole line is shown, words included.
    const auto refuse = [&](std::string_view reason) {
        return Refuse(EchoOf(content, false, kEchoCharacters), reason, options, out, err);
    };
    SituationWords words;
    std::string error;
    if (!ReadSituationWords(split.words, words, error))
        return refuse(error);
    if (parsed.hand.count == 0 && words.Any())
        return refuse("situation words with no tiles");
    LineSituation situation;
    situation.reds = RedFivesOf(split.hand);
    if (situation.reds.second_red != 0)
        return refuse(std::string("a second red five of ") + situation.reds.second_red + " (a suit has one)");
    situation.situation = ResolveSituation(options.situation, words);
    const Situation& s = situation.situation;
    for (int i = 0; i < s.dora_count; ++i)
        ++situation.indicators[static_cast<std::size_t>(s.dora[static_cast<std::size_t>(i)])];
    for (int i = 0; i < s.ura_count; ++i)
        ++situation.indicators[static_cast<std::size_t>(s.ura[static_cast<std::size_t>(i)])];
    return Answer(parsed, content, false, options, out, err, &situation);
}

bool Report(std::string_view text, bool line, const ReportOptions& options, std::string& out, std::string& err)
{
    if (options.score)
        return AnswerScored(text, line, options, out, err);
    MpszReader reader;
    reader.Feed(text);
    const MpszParse parsed = reader.Finish();
    if (line && !options.json && reader.ContentBytes() == 0)
        return true; // a blank line
    return Answer(parsed, text.substr(reader.ContentBegin(), reader.ContentBytes()), false, options, out, err);
}

} // namespace

void AppendTile(std::string& out, TileIndex k)
{
    char name[2];
    out.append(name, WriteTileName(name, k));
}

void AppendNumber(std::string& out, int n)
{
    if (static_cast<unsigned>(n) < 10) { // most numbers here: counts and shanten
        out += static_cast<char>('0' + n);
        return;
    }
    char digits[12];
    int length = 0;
    unsigned value = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
        digits[length++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (n < 0)
        out += '-';
    while (length > 0)
        out += digits[--length];
}

bool ReportHand(std::string_view hand, const ReportOptions& options, std::string& out, std::string& err)
{
    return Report(hand, false, options, out, err);
}

bool ReportLine(std::string_view line, const ReportOptions& options, std::string& out, std::string& err)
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

bool HandLine::Report(const ReportOptions& options, std::string& out, std::string& err)
{
    const MpszParse parsed = m_reader.Finish();
    // A line may end inside a character: the hand then begins with its
    // bytes, which only the tail holds.
    TakeEcho({}, m_fed);
    const std::uint64_t content = m_reader.ContentBytes();
    bool ok = true;
    if (options.score && content <= m_echo.size()) {
        // The whole line is in the echo: read it again with its words.
        ok = AnswerScored(std::string_view(m_echo).substr(0, static_cast<std::size_t>(content)), true, options, out, err);
    } else if (options.json || content != 0) {
        const std::string_view text = std::string_view(m_echo).substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(content, m_echo.size())));
        ok = Answer(parsed, text, content > text.size(), options, out, err);
    }
    m_reader = MpszReader();
    m_echo.clear();
    m_tail.clear();
    m_fed = 0;
    m_any = false;
    return ok;
}
