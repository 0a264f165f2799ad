#pragma once

#include "analysis/SuitTable.h"
#include "analysis/Tiles.h"

#include <cstdint>

// What one part of a hand (a suit, or the honours) can give towards a complete
// hand, computed once for every shape at build time (tools/shantentable) and
// looked up by the shanten analysis (Shanten.h).
//
// For a part holding counts c and for m sets (0..4) and p pairs (0..1) laid
// out inside that part, the entry holds the most of the part's tiles that such
// sets and pair can share with it (the sum over kinds of the smaller of the
// two counts), where the sets and pair never hold a fifth tile of a kind:
// four of a kind in the hand is never a triplet plus a pair of the same kind.
// It also holds, for each (m, p), the positions where one more tile raises
// that figure by one; a position already holding four has no bit, since a
// fifth tile cannot be drawn. One more tile never raises a figure by more.
//
// Combo i = 2m + p. Word 0 holds the figures of combos 1..9 as nibbles (combo
// i at bits 4i) and the masks of combos 1 and 2 at bits 40 and 49; word 1 holds
// the masks of combos 3..9 at bits 9(i - 3). Mask bit j is position j of the
// part (rank j + 1, or honour j). Combo 0's figure is always 0; its nibble
// holds the part's tiles instead, and the spare bits the kinds held (word 0
// bits 58..61) and the kinds held twice or more (word 0 bits 62..63, then
// word 1 bit 63), which seven pairs and thirteen orphans ask for.
//
// The suits' table is indexed by SuitShapeRank (SuitTable.h); the honours'
// table by HonourShapeCode, the base-5 number of the seven counts.

inline constexpr int kShantenCombos = 10;
inline constexpr int kHonourShapeCodes = 78125; // 5^7

struct ShantenPartEntry {
    std::uint64_t word[2];
};

constexpr int ShantenCombo(int sets, int pairs) { return 2 * sets + pairs; }

constexpr int ShantenShare(const ShantenPartEntry& entry, int combo)
{
    return combo == 0 ? 0 : static_cast<int>((entry.word[0] >> (4 * combo)) & 0xFu);
}

constexpr int ShantenPartTiles(const ShantenPartEntry& entry) { return static_cast<int>(entry.word[0] & 0xFu); }

constexpr int ShantenPartKinds(const ShantenPartEntry& entry) { return static_cast<int>((entry.word[0] >> 58) & 0xFu); }

constexpr int ShantenPartPairs(const ShantenPartEntry& entry)
{
    return static_cast<int>((entry.word[0] >> 62) | ((entry.word[1] >> 63) << 2));
}

constexpr std::uint64_t ShantenPartCounts(int tiles, int kinds, int pairs, std::uint64_t& word1)
{
    word1 |= static_cast<std::uint64_t>(pairs >> 2) << 63;
    return static_cast<std::uint64_t>(tiles) | static_cast<std::uint64_t>(kinds) << 58
        | static_cast<std::uint64_t>(pairs & 3) << 62;
}

constexpr std::uint32_t ShantenGainMask(const ShantenPartEntry& entry, int combo)
{
    if (combo == 0)
        return 0;
    if (combo <= 2)
        return static_cast<std::uint32_t>((entry.word[0] >> (40 + 9 * (combo - 1))) & 0x1FFu);
    return static_cast<std::uint32_t>((entry.word[1] >> (9 * (combo - 3))) & 0x1FFu);
}

// The base-5 number of the seven honour counts (0..4 each), East lowest.
constexpr std::uint32_t HonourShapeCode(const std::int32_t* honours)
{
    std::uint32_t code = 0;
    for (int i = 6; i >= 0; --i)
        code = code * 5 + static_cast<std::uint32_t>(honours[i]);
    return code;
}

// Generated at build time into an object only the command-line companion,
// the tests and the benchmarks link; the window never loads it.
extern const ShantenPartEntry kShantenSuitTable[kSuitShapes];
extern const ShantenPartEntry kShantenHonourTable[kHonourShapeCodes];
