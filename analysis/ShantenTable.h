#pragma once

#include "analysis/SuitTable.h"
#include "analysis/Tiles.h"

#include <algorithm>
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
// Combo i = 2m + p. The figures of one p, taken by m, never fall, and rise by
// at most 3 (one more set holds three tiles); with the pair and no set, the
// figure is 0..2. Most parts' figures also rise by no more with each further
// set than with the one before (the part is regular): such a part's figures
// of one p are then fixed by how many of its four rises reach 1, 2 and 3
// (its thresholds t1 >= t2 >= t3, each 0..4), the figure of m sets being
// min(m, t1) + min(m, t2) + min(m, t3) (plus the pair's own figure with it).
//
// Word 0 bits 0..31 hold the figures. A regular part has byte j (j = 0..2)
// the threshold t(j+1) without the pair in its low nibble and with it in its
// high nibble, and byte 3 the figure of the pair alone in bits 28..29. A
// part that is not regular sets bit 31 and holds its rises instead, two bits
// each: those without the pair at bits 0..7 (m = 1..4), the pair's own figure
// at bits 8..9, the rises with the pair at bits 10..17. Then word 0 holds the
// kinds held among the part's orphans (ranks 1 and 9 of a suit, every honour;
// bits 32..35), the kinds held (36..39), the masks of combos 1 and 2 (bits
// 40 and 49), the kinds held twice or more (58..60) and the orphan kinds so
// held (61..63): fields wide enough for their sums over the four parts, which
// seven pairs and thirteen orphans ask for, to be added in place. Word 1 holds
// the masks of combos 3..9 at bits 9(i - 3). Mask bit j is position j of the
// part (rank j + 1, or honour j). Combo 0's figure is always 0.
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
inline constexpr int kShantenRises = 4; // m = 1..4
inline constexpr int kShantenThresholds = 3; // rises of 1, 2 and 3
inline constexpr std::uint32_t kShantenIrregular = 1u << 31;
inline constexpr int kShantenPairAloneShift = 28; // regular parts
inline constexpr int kShantenOrphanKindsShift = 32;
inline constexpr int kShantenKindsShift = 36;
inline constexpr int kShantenGainBits = kSuitKinds; // a part has at most nine positions
inline constexpr std::uint64_t kShantenGainMask = (1u << kShantenGainBits) - 1;
inline constexpr int kShantenLowGainShift = 40; // combos 1 and 2, word 0
inline constexpr int kShantenLowGainCombos = 2;
inline constexpr int kShantenPairsShift = 58; // word 0
inline constexpr int kShantenOrphanPairsShift = 61; // word 0
// The four count fields of word 0, which sum in place.
inline constexpr std::uint64_t kShantenCountFields = std::uint64_t { 0xFF } << kShantenOrphanKindsShift | std::uint64_t { 0x3F } << kShantenPairsShift;
static_assert(kShantenLowGainShift + kShantenLowGainCombos * kShantenGainBits <= kShantenPairsShift);
static_assert((kShantenCombos - 1 - kShantenLowGainCombos) * kShantenGainBits <= 64);

// An entry's facts, one field each: what the generator writes and what the
// tests read back.
struct ShantenPartFacts {
    std::array<int, kShantenCombos> share {}; // share[0] is always 0
    std::array<std::uint32_t, kShantenCombos> gains {}; // gains[0] is always 0
    int kinds = 0; // kinds held, 0..9
    int pairs = 0; // kinds held twice or more, 0..7
    int orphan_kinds = 0; // of those, orphan kinds: 0..2 in a suit, 0..7 of the honours
    int orphan_pairs = 0;

    bool operator==(const ShantenPartFacts&) const = default;
};

// The bit of word 0 or 1 where combo i's gain mask starts.
constexpr int ShantenGainShift(int combo)
{
    return combo <= kShantenLowGainCombos ? kShantenLowGainShift + kShantenGainBits * (combo - 1)
                                          : kShantenGainBits * (combo - 1 - kShantenLowGainCombos);
}

// The figures of one p by m (0..4), as facts hold them.
constexpr std::array<int, kShantenRises + 1> ShantenFiguresOf(const ShantenPartFacts& facts, int pair)
{
    std::array<int, kShantenRises + 1> figures {};
    for (int m = 0; m <= kShantenRises; ++m)
        figures[static_cast<std::size_t>(m)] = facts.share[static_cast<std::size_t>(ShantenCombo(m, pair))];
    return figures;
}

// Whether figures rise by no more with each further set.
constexpr bool ShantenRegular(const std::array<int, kShantenRises + 1>& figures)
{
    for (std::size_t m = 2; m <= kShantenRises; ++m)
        if (figures[m] - figures[m - 1] > figures[m - 1] - figures[m - 2])
            return false;
    return true;
}

// Word 0's low 32 bits for those figures (see above).
constexpr std::uint32_t EncodeShantenFigures(const ShantenPartFacts& facts)
{
    const auto none = ShantenFiguresOf(facts, 0);
    const auto pair = ShantenFiguresOf(facts, 1);
    std::uint32_t bits = 0;
    if (ShantenRegular(none) && ShantenRegular(pair)) {
        for (int v = 1; v <= kShantenThresholds; ++v) {
            std::uint32_t t_none = 0;
            std::uint32_t t_pair = 0;
            for (std::size_t m = 1; m <= kShantenRises; ++m) {
                t_none += none[m] - none[m - 1] >= v;
                t_pair += pair[m] - pair[m - 1] >= v;
            }
            bits |= (t_none | t_pair << 4) << (8 * (v - 1));
        }
        return bits | static_cast<std::uint32_t>(pair[0] & 3) << kShantenPairAloneShift;
    }
    for (std::size_t m = 1; m <= kShantenRises; ++m) {
        bits |= static_cast<std::uint32_t>((none[m] - none[m - 1]) & 3) << (2 * (m - 1));
        bits |= static_cast<std::uint32_t>((pair[m] - pair[m - 1]) & 3) << (10 + 2 * (m - 1));
    }
    return bits | static_cast<std::uint32_t>(pair[0] & 3) << 8 | kShantenIrregular;
}

// A part's figures as bytes: byte m (0..4) of `none` the figure of m sets
// without the pair, of `pair` with it; bytes 5..7 zero.
struct ShantenFigureBytes {
    std::uint64_t none;
    std::uint64_t pair;
};

inline constexpr std::uint64_t kShantenFigureBytes = 0xFFFFFFFFFFu; // bytes 0..4
inline constexpr std::uint64_t kShantenEveryFigure = 0x0101010101u;

// Bytes m = 0..4 holding min(m, t), by threshold t.
inline constexpr std::array<std::uint64_t, 16> kShantenMinBytes = [] {
    std::array<std::uint64_t, 16> bytes {};
    for (std::size_t t = 0; t < bytes.size(); ++t)
        for (std::uint64_t m = 0; m <= kShantenRises; ++m)
            bytes[t] |= std::min<std::uint64_t>(m, t) << (8 * m);
    return bytes;
}();

// Four rises of two bits (bits 0..7) as bytes 1..4, each byte then the sum of
// the rises up to it, plus `first` in every byte.
constexpr std::uint64_t ShantenRisesToFigures(std::uint32_t rises, std::uint64_t first)
{
    const std::uint64_t spread = (rises & 3u) | (rises & 0xCu) << 6 | (rises & 0x30u) << 12 | (rises & 0xC0u) << 18;
    return ((spread << 8) * kShantenEveryFigure + first * kShantenEveryFigure) & kShantenFigureBytes;
}

constexpr ShantenFigureBytes ShantenFigures(const ShantenPartEntry& entry)
{
    const auto bits = static_cast<std::uint32_t>(entry.word[0]);
    if ((bits & kShantenIrregular) != 0)
        return { ShantenRisesToFigures(bits, 0), ShantenRisesToFigures(bits >> 10, (bits >> 8) & 3u) };
    const auto& at = kShantenMinBytes;
    return { at[bits & 0xFu] + at[(bits >> 8) & 0xFu] + at[(bits >> 16) & 0xFu],
        at[(bits >> 4) & 0xFu] + at[(bits >> 12) & 0xFu] + at[(bits >> 20) & 0xFu]
            + ((bits >> kShantenPairAloneShift) & 3u) * kShantenEveryFigure };
}

constexpr ShantenPartEntry EncodeShantenPart(const ShantenPartFacts& facts)
{
    ShantenPartEntry entry { { 0, 0 } };
    entry.word[0] = EncodeShantenFigures(facts);
    entry.word[0] |= (static_cast<std::uint64_t>(facts.orphan_kinds) & 0xFu) << kShantenOrphanKindsShift;
    entry.word[0] |= (static_cast<std::uint64_t>(facts.orphan_pairs) & 7u) << kShantenOrphanPairsShift;
    entry.word[0] |= (static_cast<std::uint64_t>(facts.kinds) & 0xFu) << kShantenKindsShift;
    entry.word[0] |= (static_cast<std::uint64_t>(facts.pairs) & 7u) << kShantenPairsShift;
    for (int i = 1; i < kShantenCombos; ++i) {
        const std::uint64_t gains = facts.gains[static_cast<std::size_t>(i)] & kShantenGainMask;
        entry.word[i <= kShantenLowGainCombos ? 0 : 1] |= gains << ShantenGainShift(i);
    }
    return entry;
}

constexpr int ShantenPartOrphanKinds(const ShantenPartEntry& entry)
{
    return static_cast<int>((entry.word[0] >> kShantenOrphanKindsShift) & 0xFu);
}

constexpr int ShantenPartOrphanPairs(const ShantenPartEntry& entry)
{
    return static_cast<int>((entry.word[0] >> kShantenOrphanPairsShift) & 7u);
}

constexpr int ShantenPartKinds(const ShantenPartEntry& entry)
{
    return static_cast<int>((entry.word[0] >> kShantenKindsShift) & 0xFu);
}

constexpr int ShantenPartPairs(const ShantenPartEntry& entry)
{
    return static_cast<int>((entry.word[0] >> kShantenPairsShift) & 7u);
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
    const ShantenFigureBytes figures = ShantenFigures(entry);
    for (int i = 1; i < kShantenCombos; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        facts.share[ui] = static_cast<int>(((i % 2 == 0 ? figures.none : figures.pair) >> (8 * (i / 2))) & 0xFFu);
        facts.gains[ui] = ShantenGainMask(entry, i);
    }
    facts.orphan_kinds = ShantenPartOrphanKinds(entry);
    facts.orphan_pairs = ShantenPartOrphanPairs(entry);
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
