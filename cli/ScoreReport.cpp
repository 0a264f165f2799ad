#include "cli/ScoreReport.h"

#include "analysis/Utf8.h"
#include "cli/HandReport.h"

#include <algorithm>

namespace {

constexpr const char* kSeatWords[] = { "東家", "南家", "西家", "北家" };
constexpr const char* kWindLetters[] = { "E", "S", "W", "N" };

// The wait's name in a score: the names players use.
const char* WaitWord(WaitShape shape)
{
    switch (shape) {
    case WaitShape::Tanki:
    case WaitShape::Kokushi:
        return "単騎";
    case WaitShape::Shanpon:
        return "双碰";
    case WaitShape::Kanchan:
        return "嵌張";
    case WaitShape::Penchan:
        return "辺張";
    case WaitShape::Ryanmen:
        return "両面";
    case WaitShape::Kokushi13:
        return "十三面";
    }
    return "単騎";
}

// What a payer pays without the honba.
int WithoutHonba(const HandScore& score, const Situation& s, bool tsumo, Wind payer)
{
    const int paid = score.pay[static_cast<std::size_t>(payer)];
    return paid == 0 ? 0 : paid - (tsumo ? 100 : 300) * s.honba;
}

void AppendPoints(std::string& out, int points)
{
    AppendNumber(out, points);
    out += "点";
}

// The payments as players say them: ロン 7700点, ツモ 2000-3900点, 親ツモ 3900オール;
// each payer by seat when a player is liable for a yakuman (責任払い).
void AppendPaymentWords(std::string& out, const HandScore& score, const Situation& s, bool tsumo)
{
    if (score.liable >= 0) {
        out += "支払い";
        for (int w = 0; w < 4; ++w) {
            if (score.pay[static_cast<std::size_t>(w)] == 0)
                continue;
            out += ' ';
            out += kSeatWords[w];
            out += ' ';
            AppendPoints(out, score.pay[static_cast<std::size_t>(w)]);
        }
        out += " (責任払い ";
        out += kSeatWords[score.liable];
        out += ')';
        return;
    }
    if (!tsumo) {
        out += "ロン ";
        AppendPoints(out, score.base);
        return;
    }
    if (s.seat == Wind::East) {
        out += "親ツモ ";
        AppendNumber(out, WithoutHonba(score, s, tsumo, Wind::South));
        out += "オール";
        return;
    }
    // What a non-dealer other than the winner pays, then the dealer.
    const Wind other = s.seat == Wind::South ? Wind::West : Wind::South;
    out += "ツモ ";
    AppendNumber(out, WithoutHonba(score, s, tsumo, other));
    out += '-';
    AppendNumber(out, WithoutHonba(score, s, tsumo, Wind::East));
    out += "点";
}

// Honba and sticks when there are any, then the total (always, or only
// after them).
void AppendCounters(std::string& out, const HandScore& score, const Situation& s, bool always_total)
{
    if (s.honba != 0) {
        out += " + ";
        AppendNumber(out, s.honba);
        out += "本場 ";
        AppendPoints(out, 300 * s.honba);
    }
    if (s.sticks != 0) {
        out += " + 供託 ";
        AppendPoints(out, 1000 * s.sticks);
    }
    if (always_total || s.honba != 0 || s.sticks != 0) {
        out += " 計";
        AppendPoints(out, score.total);
    }
}

void AppendMultiple(std::string& out, int multiple)
{
    if (multiple == 1) {
        out += "役満";
    } else if (multiple == 2) {
        out += "ダブル役満";
    } else if (multiple == 3) {
        out += "トリプル役満";
    } else {
        AppendNumber(out, multiple);
        out += "倍役満";
    }
}

// "3翻 40符", "5翻 30符 満貫", "役満", "ダブル役満".
void AppendValueWords(std::string& out, const HandScore& score)
{
    if (score.yakuman > 0) {
        AppendMultiple(out, score.yakuman);
        return;
    }
    AppendNumber(out, score.han);
    out += "翻 ";
    AppendNumber(out, score.fu);
    out += "符";
    if (score.limit != Limit::None) {
        out += ' ';
        out += LimitName(score.limit);
    }
}

// A wait's value on one line: "3翻 40符 ロン 5200点", "役なし", "フリテン".
void AppendWaitWay(std::string& out, const HandScore& score, const Situation& s, bool tsumo)
{
    if (score.no_yaku || !score.complete) {
        out += tsumo ? "ツモ 役なし" : "ロン 役なし";
        return;
    }
    AppendPaymentWords(out, score, s, tsumo);
    out += " (";
    AppendValueWords(out, score);
    out += ')';
    AppendCounters(out, score, s, false);
}

// The five of a suit written as 0 for each red five it holds, the first
// fives first ("406p", "055m").
void AppendDigits(std::string& out, TileIndex first, int length, bool run, int reds)
{
    for (int i = 0; i < length; ++i) {
        const TileIndex k = run ? first + i : first;
        const bool five = k < kFirstHonour && k % 9 == 4;
        if (five && reds > 0) {
            out += '0';
            --reds;
        } else {
            out += static_cast<char>('1' + k % 9);
        }
    }
}

// A call as the hand line writes it, with its mark after the called tile:
// "[34-0m]", "[777=z]", "[2222=s]", "(9999m)".
void AppendMeld(std::string& out, const Meld& m)
{
    const bool closed = m.kind == MeldKind::ClosedQuad;
    out += closed ? '(' : '[';
    const int length = m.Tiles();
    const bool run = m.kind == MeldKind::Chi;
    int reds = m.reds;
    static constexpr char kMarks[] = { 0, '-', '=', '+' };
    for (int i = 0; i < length; ++i) {
        const TileIndex k = run ? m.first + i : m.first;
        const bool five = k < kFirstHonour && k % 9 == 4;
        if (five && reds > 0) {
            out += '0';
            --reds;
        } else {
            out += static_cast<char>('1' + k % 9);
        }
        // The mark after the called kind, its last copy for a set of one kind.
        const bool called = !closed && k == m.called && (run || i == length - 1);
        if (called && kMarks[static_cast<int>(m.from)] != 0)
            out += kMarks[static_cast<int>(m.from)];
    }
    out += kSuitLetters[static_cast<std::size_t>(m.first / 9)];
    out += closed ? ')' : ']';
}

void AppendBlockText(std::string& out, const ScoredBlock& b, const WinningHand& hand)
{
    if (b.meld >= 0) {
        AppendMeld(out, hand.melds.items[static_cast<std::size_t>(b.meld)]);
        return;
    }
    const int length = b.kind == BlockKind::Pair ? 2 : b.quad ? 4
                                                              : 3;
    AppendDigits(out, b.first, length, b.kind == BlockKind::Run, b.reds);
    out += kSuitLetters[static_cast<std::size_t>(b.first / 9)];
}

void AppendQuoted(std::string& out, const char* text)
{
    out += '"';
    out += text;
    out += '"';
}

// `"reading": [...]`: the blocks of the reading scored; thirteen orphans as
// its thirteen kinds, the one held twice as a pair.
void AppendReadingJson(std::string& out, const HandScore& score, const WinningHand& hand)
{
    out += "\"reading\": [";
    if (score.reading.form == SplitForm::ThirteenOrphans) {
        bool first = true;
        for (const TileIndex k : kOrphanKinds) {
            if (!first)
                out += ", ";
            first = false;
            out += '"';
            for (int c = 0; c < std::max(1, hand.concealed[static_cast<std::size_t>(k)]); ++c)
                out += static_cast<char>('1' + k % 9);
            out += kSuitLetters[static_cast<std::size_t>(k / 9)];
            out += '"';
        }
    } else {
        for (int i = 0; i < score.reading.block_count; ++i) {
            if (i != 0)
                out += ", ";
            out += '"';
            AppendBlockText(out, score.reading.blocks[static_cast<std::size_t>(i)], hand);
            out += '"';
        }
    }
    out += ']';
}

void AppendScoreJson(std::string& out, const HandScore& score, const WinningHand& hand)
{
    if (score.no_yaku || !score.complete) {
        out += "{\"yaku\": [], \"no_yaku\": true, \"yakuman\": null, \"han\": null, \"fu\": null, \"fu_parts\": null, "
               "\"limit\": null, \"base\": null, \"pay\": null, \"total\": null, \"reading\": null, \"wait\": null}";
        return;
    }
    out += "{\"yaku\": [";
    bool first = true;
    for (const YakuEntry& y : score) {
        if (!first)
            out += ", ";
        first = false;
        out += "{\"name\": ";
        AppendQuoted(out, YakuName(y.yaku));
        if (y.yakuman > 0) {
            out += ", \"yakuman\": ";
            AppendNumber(out, y.yakuman);
        } else {
            out += ", \"han\": ";
            AppendNumber(out, y.han);
        }
        out += '}';
    }
    out += "], \"yakuman\": ";
    AppendNumber(out, score.yakuman);
    const bool yakuman = score.yakuman > 0;
    out += ", \"han\": ";
    if (yakuman)
        out += "null";
    else
        AppendNumber(out, score.han);
    out += ", \"fu\": ";
    if (yakuman)
        out += "null";
    else
        AppendNumber(out, score.fu);
    out += ", \"fu_parts\": [";
    for (int i = 0; i < score.fu_part_count; ++i) {
        const FuEntry& f = score.fu_parts[static_cast<std::size_t>(i)];
        if (i != 0)
            out += ", ";
        out += "{\"part\": ";
        AppendQuoted(out, FuPartName(f.part));
        out += ", \"fu\": ";
        AppendNumber(out, f.fu);
        if (f.tile != NoTile) {
            out += ", \"tile\": \"";
            AppendTile(out, f.tile);
            out += '"';
        }
        out += '}';
    }
    out += "], \"limit\": ";
    if (score.limit == Limit::None)
        out += "null";
    else
        AppendQuoted(out, LimitName(score.limit));
    out += ", \"base\": ";
    AppendNumber(out, score.base);
    out += ", \"pay\": {";
    first = true;
    for (int w = 0; w < 4; ++w) {
        if (score.pay[static_cast<std::size_t>(w)] == 0)
            continue;
        if (!first)
            out += ", ";
        first = false;
        out += '"';
        out += kWindLetters[w];
        out += "\": ";
        AppendNumber(out, score.pay[static_cast<std::size_t>(w)]);
    }
    out += "}, \"total\": ";
    AppendNumber(out, score.total);
    out += ", ";
    AppendReadingJson(out, score, hand);
    out += ", \"wait\": ";
    AppendQuoted(out, WaitWord(score.wait));
    out += '}';
}

} // namespace

RedFives RedFivesOf(std::string_view hand)
{
    RedFives reds;
    if (hand.find('0') == std::string_view::npos && hand.find("\xEF\xBC\x90") == std::string_view::npos)
        return reds; // no 0, ASCII or full-width
    int pending = 0; // red fives among the digits before their suit letter
    for (std::size_t i = 0; i < hand.size();) {
        const Utf8Char c = DecodeUtf8(hand.substr(i));
        char32_t code = c.length == 0 ? 0 : c.code;
        i += c.length == 0 ? 1 : c.length;
        if (code >= 0xFF01 && code <= 0xFF5E)
            code -= 0xFEE0;
        if (code == '0') {
            ++pending;
            continue;
        }
        const int suit = code == 'm' ? 0 : code == 'p' ? 1
            : code == 's'                              ? 2
                                                       : -1;
        if (code == 'z' || code == ']' || code == ')')
            pending = 0;
        if (suit < 0 || pending == 0)
            continue;
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << suit);
        if (pending > 1 || (reds.suits & bit) != 0)
            reds.second_red = kSuitLetters[static_cast<std::size_t>(suit)];
        reds.suits |= bit;
        reds.count += pending;
        pending = 0;
    }
    return reds;
}

void ScoreOutcome(const TileCounts& concealed, const CalcOutcome& outcome, const TileCounts& river, ScoreAnswer& answer)
{
    answer.complete = outcome.header == ResultHeader::Complete;
    if (answer.complete)
        ScoreHand(answer.hand, answer.situation, answer.score);
    if (outcome.rows.empty())
        return;
    if (answer.rows.size() < outcome.rows.size())
        answer.rows.resize(outcome.rows.size());
    // Every wait the hand has, valued; the row lists the ones it shows.
    thread_local WaitValues all;
    for (std::size_t r = 0; r < outcome.rows.size(); ++r) {
        const WaitRow& row = outcome.rows[r];
        RowValues& values = answer.rows[r];
        WinningHand& waiting = values.waiting;
        waiting = answer.hand;
        waiting.concealed = concealed;
        waiting.winning = NoTile;
        if (row.discard) {
            const TileIndex d = *row.discard;
            --waiting.concealed[static_cast<std::size_t>(d)];
            // A red five goes only with the last five of its suit.
            const int suit = d / 9;
            if (d < kFirstHonour && d % 9 == 4 && (waiting.concealed_red_suits >> suit & 1u) != 0
                && waiting.concealed[static_cast<std::size_t>(d)] == 0) {
                waiting.concealed_red_suits = static_cast<std::uint8_t>(waiting.concealed_red_suits & ~(1u << suit));
                --waiting.concealed_reds;
            }
        }
        ScoreWaits(waiting, answer.situation, all);
        values.values.count = 0;
        values.furiten = false;
        values.no_yaku = true;
        const WaitValue* next = all.begin();
        for (const TileIndex wait : row.waits) {
            values.furiten = values.furiten || river[static_cast<std::size_t>(wait)] > 0 || (row.discard && *row.discard == wait);
            while (next != all.end() && next->tile < wait)
                ++next;
            WaitValue& v = values.values.waits[static_cast<std::size_t>(values.values.count++)];
            if (next != all.end() && next->tile == wait) {
                v = *next;
            } else {
                v.tile = wait;
                v.ron = HandScore {};
                v.tsumo = HandScore {};
            }
            const auto has_yaku = [](const HandScore& s) { return s.complete && !s.no_yaku; };
            values.no_yaku = values.no_yaku && !has_yaku(v.ron) && !has_yaku(v.tsumo);
        }
    }
}

void AppendScoreText(std::string& out, const HandScore& score, const Situation& s)
{
    if (score.no_yaku || !score.complete) {
        out += "  役なし\n";
        return;
    }
    for (const YakuEntry& y : score) {
        out += "  ";
        out += YakuName(y.yaku);
        out += ' ';
        if (y.yakuman > 0) {
            AppendMultiple(out, y.yakuman);
        } else {
            AppendNumber(out, y.han);
            out += "翻";
        }
        out += '\n';
    }
    out += "  ";
    AppendValueWords(out, score);
    out += '\n';
    if (score.yakuman == 0 && score.fu_part_count > 0) {
        out += "  符:";
        int sum = 0;
        for (int i = 0; i < score.fu_part_count; ++i) {
            const FuEntry& f = score.fu_parts[static_cast<std::size_t>(i)];
            out += i == 0 ? " " : " + ";
            out += FuPartName(f.part);
            if (f.tile != NoTile) {
                out += ' ';
                AppendTile(out, f.tile);
            }
            out += ' ';
            AppendNumber(out, f.fu);
            sum += f.fu;
        }
        if (score.fu_part_count > 1) {
            out += " = ";
            AppendNumber(out, sum);
        }
        if (sum != score.fu) {
            out += " → ";
            AppendNumber(out, score.fu);
        }
        out += '\n';
    }
    out += "  ";
    AppendPaymentWords(out, score, s, s.tsumo);
    AppendCounters(out, score, s, true);
    out += '\n';
}

void AppendRowValuesText(std::string& out, const RowValues& row, const Situation& s)
{
    if (row.no_yaku) {
        out += "    どの待ちも役なし\n";
        return;
    }
    for (const WaitValue& v : row.values) {
        out += "    ";
        AppendTile(out, v.tile);
        out += ": ";
        if (row.furiten)
            out += "ロン フリテン";
        else
            AppendWaitWay(out, v.ron, s, false);
        out += ", ";
        AppendWaitWay(out, v.tsumo, s, true);
        out += '\n';
    }
}

void AppendScoreKeyJson(std::string& out, const ScoreAnswer& answer)
{
    out += "\"score\": ";
    if (!answer.complete) {
        out += "null";
        return;
    }
    AppendScoreJson(out, answer.score, answer.hand);
}

void AppendRowValuesJson(std::string& out, const RowValues& row)
{
    out += ", \"values\": [";
    bool first = true;
    for (const WaitValue& v : row.values) {
        if (!first)
            out += ", ";
        first = false;
        WinningHand won = row.waiting;
        ++won.concealed[static_cast<std::size_t>(v.tile)];
        won.winning = v.tile;
        out += "{\"tile\": \"";
        AppendTile(out, v.tile);
        out += "\", \"ron\": ";
        if (row.furiten)
            out += "null";
        else
            AppendScoreJson(out, v.ron, won);
        out += ", \"tsumo\": ";
        AppendScoreJson(out, v.tsumo, won);
        out += '}';
    }
    out += ']';
}
