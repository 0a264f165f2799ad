#include "cli/ScoreAnswer.h"

namespace {

// The values of the waits of one row: the hand less its discard, valued
// both ways, the row's waits picked out in order.
template <class Waits>
void ValueRow(const TileCounts& concealed, std::optional<TileIndex> discard, const Waits& waits, const TileCounts& river,
    const ScoreAnswer& answer, RowValues& values)
{
    // Every wait the hand has, valued; the row lists the ones it shows.
    thread_local WaitValues all;
    WinningHand& waiting = values.waiting;
    waiting = answer.hand;
    waiting.concealed = concealed;
    waiting.winning = NoTile;
    if (discard) {
        const TileIndex d = *discard;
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
    for (const TileIndex wait : waits) {
        values.furiten = values.furiten || river[static_cast<std::size_t>(wait)] > 0 || (discard && *discard == wait);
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

} // namespace

void ScoreOutcome(const TileCounts& concealed, const CalcOutcome& outcome, const EfficiencyTable* efficiency, const TileCounts& river,
    ScoreAnswer& answer)
{
    answer.complete = outcome.header == ResultHeader::Complete;
    if (answer.complete)
        ScoreHand(answer.hand, answer.situation, answer.score);
    if (answer.rows.size() < outcome.rows.size())
        answer.rows.resize(outcome.rows.size());
    for (std::size_t r = 0; r < outcome.rows.size(); ++r) {
        const WaitRow& row = outcome.rows[r];
        ValueRow(concealed, row.discard, row.waits, river, answer, answer.rows[r]);
    }
    answer.efficiency_valued = efficiency != nullptr;
    if (!efficiency)
        return;
    const std::size_t count = static_cast<std::size_t>(efficiency->count);
    if (answer.efficiency_rows.size() < count)
        answer.efficiency_rows.resize(count);
    for (std::size_t r = 0; r < count; ++r) {
        const EfficiencyRow& row = efficiency->rows[r];
        RowValues& values = answer.efficiency_rows[r];
        if (row.shanten == 0) {
            ValueRow(concealed, row.discard, row.tiles, river, answer, values);
        } else {
            values.values.count = 0;
            values.furiten = false;
            values.no_yaku = false;
        }
    }
}
