#include "cli/ScoreAnswer.h"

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
