#pragma once

#include "analysis/Shanten.h"
#include "analysis/TileSet.h"
#include "analysis/Tiles.h"

#include <array>
#include <cstdint>
#include <optional>

// The efficiency answer for a hand, with what the player has seen: for 3n+1
// tiles one row of the hand's effective tiles; for 3n+2 tiles one row per kind
// held, for that discard. Remaining copies of a kind are what is left of its
// four once the hand as entered, the player's own discards (the river) and the
// tiles seen elsewhere are taken out.

struct EfficiencyRow {
    std::optional<TileIndex> discard; // none for a 3n+1 hand
    int shanten = 0; // after the discard
    TileSet tiles; // the effective tiles, ascending
    int total = 0; // their remaining copies together
    // Waiting (shanten 0) on a kind in the river or on the kind it discards:
    // it can win only on its own draw.
    bool furiten = false;

    bool operator==(const EfficiencyRow&) const = default;
};

// Rows sorted by shanten ascending, then total descending, then kind ascending.
struct EfficiencyTable {
    std::array<EfficiencyRow, kMaxTilesInHand> rows {};
    int count = 0;
};

// `remaining[k]` is kind k's remaining copies; `river` the kinds the player
// has discarded. std::nullopt unless the hand holds counts 0..4 of a size
// ShantenApplies to.
std::optional<EfficiencyTable> Efficiency(const TileCounts& hand, const TileCounts& remaining, TileSet river);

// The same answer written into `table`, for a caller that keeps one table
// from hand to hand: its count and its first `count` rows are set, the rows
// past them keep what they held. False (the table untouched) where
// Efficiency gives std::nullopt. With `whole`, the hand's own shanten as
// ShantenOf answers it is written there too (untouched where false).
bool FillEfficiency(
    const TileCounts& hand, const TileCounts& remaining, TileSet river, EfficiencyTable& table, Shanten* whole = nullptr);

// The discards of a 3n+2 hand's table that leave its least shanten, the rows
// sorted first: DiscardsKeepingShanten's kinds, read off the table. Empty for
// a 3n+1 hand's one row.
TileSet KeepingKinds(const EfficiencyTable& table);

// 4 less the hand's, the river's and the seen tiles' count of each kind; a
// negative entry means a kind counted more than four times.
TileCounts RemainingCopies(const TileCounts& hand, const TileCounts& river, const TileCounts& seen);
