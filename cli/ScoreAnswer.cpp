#include "cli/ScoreAnswer.h"

#include "analysis/Utf8.h"

RedFives RedFivesOf(std::string_view hand)
{
    RedFives reds;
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
    answer.rows.resize(outcome.rows.size());
    WaitValues all;
    for (std::size_t r = 0; r < outcome.rows.size(); ++r) {
        const WaitRow& row = outcome.rows[r];
        RowValues& values = answer.rows[r];
        WinningHand waiting = answer.hand;
        waiting.concealed = concealed;
        if (row.discard) {
            --waiting.concealed[static_cast<std::size_t>(*row.discard)];
            // A red five stays in the hand while another five of its suit can go.
            const TileIndex d = *row.discard;
            const int suit = d / 9;
            if (d < kFirstHonour && d % 9 == 4 && (waiting.concealed_red_suits >> suit & 1u) != 0
                && waiting.concealed[static_cast<std::size_t>(d)] == 0) {
                waiting.concealed_red_suits = static_cast<std::uint8_t>(waiting.concealed_red_suits & ~(1u << suit));
                --waiting.concealed_reds;
            }
        }
        waiting.winning = NoTile;
        ScoreWaits(waiting, answer.situation, all);
        values.waiting = waiting;
        values.values.count = 0;
        values.furiten = false;
        values.no_yaku = true;
        for (const TileIndex wait : row.waits) {
            values.furiten = values.furiten || river[static_cast<std::size_t>(wait)] > 0 || (row.discard && *row.discard == wait);
            WaitValue v;
            v.tile = wait;
            v.ron.complete = v.tsumo.complete = false;
            for (const WaitValue& w : all)
                if (w.tile == wait)
                    v = w;
            values.no_yaku = values.no_yaku && (v.ron.no_yaku || !v.ron.complete) && (v.tsumo.no_yaku || !v.tsumo.complete);
            values.values.waits[static_cast<std::size_t>(values.values.count++)] = v;
        }
    }
}
