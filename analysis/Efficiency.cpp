#include "analysis/Efficiency.h"

namespace {

EfficiencyRow RowOf(std::optional<TileIndex> discard, const Acceptance& acceptance, const TileCounts& remaining,
    TileSet river)
{
    EfficiencyRow row;
    row.discard = discard;
    row.shanten = acceptance.shanten;
    row.tiles = acceptance.tiles;
    for (TileIndex k : acceptance.tiles)
        row.total += remaining[static_cast<std::size_t>(k)];
    std::uint64_t own = river.Bits();
    if (discard)
        own |= std::uint64_t { 1 } << *discard;
    row.furiten = acceptance.shanten == 0 && (acceptance.tiles.Bits() & own) != 0;
    return row;
}

} // namespace

std::optional<EfficiencyTable> Efficiency(const TileCounts& hand, const TileCounts& remaining, TileSet river)
{
    EfficiencyTable table;
    if (const std::optional<Acceptance> acceptance = EffectiveTiles(hand)) {
        table.rows[0] = RowOf(std::nullopt, *acceptance, remaining, river);
        table.count = 1;
        return table;
    }
    DiscardAcceptance after;
    const std::optional<TileSet> held = DiscardEffectiveTiles(hand, after);
    if (!held)
        return std::nullopt;
    for (TileIndex k : *held) {
        // Kinds come in ascending order, so each row is put in place among
        // those before it (at most 14 rows).
        const EfficiencyRow row = RowOf(k, after[static_cast<std::size_t>(k)], remaining, river);
        int at = table.count++;
        for (; at > 0; --at) {
            const EfficiencyRow& before = table.rows[static_cast<std::size_t>(at - 1)];
            if (before.shanten < row.shanten || (before.shanten == row.shanten && before.total >= row.total))
                break;
            table.rows[static_cast<std::size_t>(at)] = before;
        }
        table.rows[static_cast<std::size_t>(at)] = row;
    }
    return table;
}

TileSet KeepingKinds(const EfficiencyTable& table)
{
    TileSet kinds;
    for (int r = 0; r < table.count; ++r) {
        const EfficiencyRow& row = table.rows[static_cast<std::size_t>(r)];
        if (!row.discard || row.shanten != table.rows[0].shanten)
            break;
        kinds.Insert(*row.discard);
    }
    return kinds;
}

TileCounts RemainingCopies(const TileCounts& hand, const TileCounts& river, const TileCounts& seen)
{
    TileCounts remaining;
    for (std::size_t k = 0; k < remaining.size(); ++k)
        remaining[k] = kMaxCopies - hand[k] - river[k] - seen[k];
    return remaining;
}
