#pragma once

#include "analysis/SuitTable.h"
#include "analysis/Tiles.h"

#include <array>
#include <cstddef>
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

// Where each fact lies in an entry (see above).
inline constexpr int kShantenShareBits = 4;
inline constexpr std::uint64_t kShantenShareMask = (1u << kShantenShareBits) - 1;
inline constexpr int kShantenGainBits = kSuitKinds; // a part has at most nine positions
inline constexpr std::uint64_t kShantenGainMask = (1u << kShantenGainBits) - 1;
inline constexpr int kShantenLowGainShift = kShantenShareBits * kShantenCombos; // combos 1 and 2, word 0
inline constexpr int kShantenLowGainCombos = 2;
inline constexpr int kShantenKindsShift = 58; // word 0
inline constexpr int kShantenPairsShift = 62; // word 0, two bits; the third is word 1's top bit
static_assert(kShantenLowGainShift + kShantenLowGainCombos * kShantenGainBits <= kShantenKindsShift);
static_assert((kShantenCombos - 1 - kShantenLowGainCombos) * kShantenGainBits <= 63);

// An entry's facts, one field each: what the generator writes and what the
// tests read back.
struct ShantenPartFacts {
    std::array<int, kShantenCombos> share {}; // share[0] is always 0
    std::array<std::uint32_t, kShantenCombos> gains {}; // gains[0] is always 0
    int tiles = 0; // the part's tiles, 0..14
    int kinds = 0; // kinds held, 0..9
    int pairs = 0; // kinds held twice or more, 0..7

    bool operator==(const ShantenPartFacts&) const = default;
};

// The bit of word 0 or 1 where combo i's gain mask starts.
constexpr int ShantenGainShift(int combo)
{
    return combo <= kShantenLowGainCombos ? kShantenLowGainShift + kShantenGainBits * (combo - 1)
                                          : kShantenGainBits * (combo - 1 - kShantenLowGainCombos);
}

constexpr ShantenPartEntry EncodeShantenPart(const ShantenPartFacts& facts)
{
    ShantenPartEntry entry { { 0, 0 } };
    entry.word[0] = static_cast<std::uint64_t>(facts.tiles) & kShantenShareMask;
    for (int i = 1; i < kShantenCombos; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        entry.word[0] |= (static_cast<std::uint64_t>(facts.share[ui]) & kShantenShareMask) << (kShantenShareBits * i);
        const std::uint64_t gains = facts.gains[ui] & kShantenGainMask;
        entry.word[i <= kShantenLowGainCombos ? 0 : 1] |= gains << ShantenGainShift(i);
    }
    entry.word[0] |= static_cast<std::uint64_t>(facts.kinds) << kShantenKindsShift;
    entry.word[0] |= static_cast<std::uint64_t>(facts.pairs & 3) << kShantenPairsShift;
    entry.word[1] |= static_cast<std::uint64_t>(facts.pairs >> 2) << 63;
    return entry;
}

// The shares of combos 1..9 as nibbles (combo i at bits 4i), combo 0's nibble
// holding the part's tiles: what the shanten reads at once.
constexpr std::uint64_t ShantenShareNibbles(const ShantenPartEntry& entry)
{
    return entry.word[0] & ((std::uint64_t { 1 } << kShantenLowGainShift) - 1);
}

constexpr int ShantenPartTiles(const ShantenPartEntry& entry) { return static_cast<int>(entry.word[0] & kShantenShareMask); }

constexpr int ShantenPartKinds(const ShantenPartEntry& entry)
{
    return static_cast<int>((entry.word[0] >> kShantenKindsShift) & 0xFu);
}

constexpr int ShantenPartPairs(const ShantenPartEntry& entry)
{
    return static_cast<int>((entry.word[0] >> kShantenPairsShift) | ((entry.word[1] >> 63) << 2));
}

constexpr std::uint32_t ShantenGainMask(const ShantenPartEntry& entry, int combo)
{
    if (combo == 0)
        return 0;
    const std::uint64_t word = entry.word[combo <= kShantenLowGainCombos ? 0 : 1];
    return static_cast<std::uint32_t>((word >> ShantenGainShift(combo)) & kShantenGainMask);
}

constexpr ShantenPartFacts DecodeShantenPart(const ShantenPartEntry& entry)
{
    ShantenPartFacts facts;
    const std::uint64_t nibbles = ShantenShareNibbles(entry);
    for (int i = 1; i < kShantenCombos; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        facts.share[ui] = static_cast<int>((nibbles >> (kShantenShareBits * i)) & kShantenShareMask);
        facts.gains[ui] = ShantenGainMask(entry, i);
    }
    facts.tiles = ShantenPartTiles(entry);
    facts.kinds = ShantenPartKinds(entry);
    facts.pairs = ShantenPartPairs(entry);
    return facts;
}

// The base-5 number of the seven honour counts (0..4 each), East lowest.
constexpr std::uint32_t HonourShapeCode(const std::int32_t* honours)
{
    std::uint32_t code = 0;
    for (int i = kHonourKinds - 1; i >= 0; --i)
        code = code * (kMaxCopies + 1) + static_cast<std::uint32_t>(honours[i]);
    return code;
}

// Generated at build time into an object only the command-line companion,
// the tests and the benchmarks link; the window never loads it. The page's
// build (TORVANEL_SHANTEN_TABLES_LOADED) has no such object: its tables are
// storage its loader fills before the first answer (web/wasm/ShantenTableSpace.cpp).
#ifdef TORVANEL_SHANTEN_TABLES_LOADED
#define TORVANEL_SHANTEN_TABLE_CONST
#else
#define TORVANEL_SHANTEN_TABLE_CONST const
#endif
extern TORVANEL_SHANTEN_TABLE_CONST ShantenPartEntry kShantenSuitTable[kSuitShapes];
extern TORVANEL_SHANTEN_TABLE_CONST ShantenPartEntry kShantenHonourTable[kHonourShapeCodes];
