#pragma once

#include "analysis/TileSet.h"
#include "analysis/Tiles.h"

#include <array>
#include <cstdint>
#include <optional>

// How far a hand is from complete (shanten) and which draws bring it closer
// (effective tiles), exactly, by table lookups (ShantenTable.h).
//
// A hand of t tiles, t = 3n+1 or 3n+2 (1 <= t <= 14), lacks 4 - n sets, which
// count as called. Each form's shanten is the tiles of a waiting hand (3n+1)
// less the most tiles a complete hand of that form can share with this one,
// complete hands never holding a fifth tile of a kind:
//   regular: n sets and one pair;
//   seven pairs (13 and 14 tiles only): seven different kinds held twice, so
//     6 - pairs + max(0, 7 - kinds), four of a kind being one pair;
//   thirteen orphans (13 and 14 tiles only): every terminal and honour once and
//     one of them twice, so 13 - orphan kinds - (1 if one is held twice).
// The least of those is the hand's shanten: -1 complete, 0 waiting (3n+1) or
// one discard from waiting (3n+2).
//
// Every call below answers hands of counts 0..4 and a size ShantenApplies to,
// and checks that first: for anything else it answers std::nullopt.

struct Shanten {
    int least = 0;
    int regular = 0;
    std::optional<int> pairs; // 13 and 14 tiles only
    std::optional<int> orphans; // 13 and 14 tiles only

    bool operator==(const Shanten&) const = default;
};

// Whether a hand of `tiles` tiles has a shanten: 1..14 and not a multiple of 3.
constexpr bool ShantenApplies(int tiles) { return tiles >= 1 && tiles <= kMaxTilesInHand && tiles % 3 != 0; }

std::optional<Shanten> ShantenOf(const TileCounts& hand);

// The least shanten alone.
std::optional<int> LeastShanten(const TileCounts& hand);

// The regular form's shanten alone (Shanten::regular), for a caller that asks
// for no other form.
std::optional<int> RegularShanten(const TileCounts& hand);

// A hand of 3n+1 tiles: its shanten and the kinds whose draw lowers it (never a
// kind held four times). std::nullopt for a hand of 3n+2 tiles as well.
struct Acceptance {
    int shanten = 0;
    TileSet tiles;

    bool operator==(const Acceptance&) const = default;
};
// With `whole`, the hand's shanten as ShantenOf answers it is written there
// too, at no further cost.
std::optional<Acceptance> EffectiveTiles(const TileCounts& hand, Shanten* whole = nullptr);

// A hand of 3n+2 tiles: the kinds whose discard leaves the least shanten
// (those that keep the hand's shanten, or all of a complete hand's, which
// leave it waiting) and the shanten they leave, without effective tiles.
// std::nullopt for a hand of 3n+1 tiles too.
struct KeepingDiscards {
    int shanten = 0;
    TileSet kinds;

    bool operator==(const KeepingDiscards&) const = default;
};
std::optional<KeepingDiscards> DiscardsKeepingShanten(const TileCounts& hand);

// Which discards the table below answers: every kind held, or only those
// DiscardsKeepingShanten names (the rows a table lists first).
enum class DiscardRows { All,
    Keeping };

// A hand of 3n+2 tiles: for each kind held (or each keeping the shanten), the
// hand left by that discard as EffectiveTiles answers it. Returns those
// kinds; rows[k] is meaningful for them only. std::nullopt (rows untouched)
// for a hand of 3n+1 tiles too. With `whole`, as for EffectiveTiles.
using DiscardAcceptance = std::array<Acceptance, kTileKinds>;
std::optional<TileSet> DiscardEffectiveTiles(
    const TileCounts& hand, DiscardAcceptance& rows, DiscardRows which = DiscardRows::All, Shanten* whole = nullptr);
