#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A tile kind: 0-8 the first suit (ranks 1 to 9), 9-17 the second, 18-26 the
// third, 27-33 the seven honours. Suit = index / 9, rank = index % 9 + 1.
using TileIndex = std::int32_t;

inline constexpr int kTileKinds = 34;

// Stands for "no tile" where an excluded kind is expected; never indexes a hand.
inline constexpr TileIndex NoTile = 34;

// Count of each kind. A hand the user builds holds 0..4 of a kind and at most
// 14 tiles; working copies inside the winning-hand test may go negative.
using TileCounts = std::array<std::int32_t, kTileKinds>;

// The first honour: 27..33 are East, South, West, North, White, Green, Red.
inline constexpr TileIndex kFirstHonour = 27;

// The thirteen kinds of the thirteen-orphans form: the terminals (ranks 1 and
// 9 of each suit) and the seven honours, ascending.
inline constexpr std::array<TileIndex, 13> kOrphanKinds = { 0, 8, 9, 17, 18, 26, 27, 28, 29, 30, 31, 32, 33 };

// The letter that closes a group of each suit in mpsz text: index / 9.
inline constexpr std::array<char, 4> kSuitLetters = { 'm', 'p', 's', 'z' };

inline constexpr int kMaxTilesInHand = 14;
inline constexpr int kMaxCopies = 4;

constexpr std::int32_t TotalTiles(const TileCounts& counts)
{
    // The first 32 counts in a loop the compiler does several at a time (a
    // trip count it can split evenly), then the last two.
    static_assert(kTileKinds == 34);
    std::int32_t total = 0;
    for (std::size_t k = 0; k < 32; ++k)
        total += counts[k];
    return total + counts[32] + counts[33];
}
