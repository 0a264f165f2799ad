#pragma once

#include <array>
#include <cstdint>

// Facts about one suit's share of a hand, computed once for every suit shape at
// build time (tools/suittable) and looked up here.
//
// A shape is the nine counts of one suit, each 0..4, at most 14 tiles in all.
// Shapes are numbered by their place in lexicographic order among all such
// shapes (a combinatorial rank), so the table holds exactly one entry per shape
// that a hand can hold: 405,350 entries of 4 bytes. Runs never cross suits, so
// a hand's standard form follows from these facts of its three suits and of
// its honours.

inline constexpr int kSuitKinds = 9;
inline constexpr int kSuitShapeMaxTiles = 14;

// The bits of one entry. "Sets" means the shape splits wholly into runs and
// triplets; "sets and pair" into those and exactly one pair. The two masks
// hold, for each position j of the suit (bit j), whether one more tile there
// makes the fact true; a position already holding four never has its bit set,
// since a fifth tile of a kind does not exist. The masks are filled only for
// shapes of at most 13 tiles.
inline constexpr std::uint32_t kFactSets = 1u << 0;
inline constexpr std::uint32_t kFactSetsAndPair = 1u << 1;
inline constexpr int kFactAddMakesSetsShift = 2;
inline constexpr int kFactAddMakesSetsAndPairShift = 11;
inline constexpr std::uint32_t kFactPositionMask = 0x1FFu;

struct SuitRankTable {
    // offset[i][p][c]: how many shapes come before those that agree up to
    // position i, hold p tiles before it and c at it, among those that agree
    // before i.
    std::uint32_t offset[kSuitKinds][kSuitShapeMaxTiles + 1][5];
    std::uint32_t shapes;
};

constexpr SuitRankTable MakeSuitRankTable()
{
    // completions[n][s]: shapes of n positions with at most s tiles.
    std::uint32_t completions[kSuitKinds + 1][kSuitShapeMaxTiles + 1] {};
    for (int s = 0; s <= kSuitShapeMaxTiles; ++s)
        completions[0][s] = 1;
    for (int n = 1; n <= kSuitKinds; ++n)
        for (int s = 0; s <= kSuitShapeMaxTiles; ++s)
            for (int v = 0; v <= 4 && v <= s; ++v)
                completions[n][s] += completions[n - 1][s - v];

    SuitRankTable table {};
    table.shapes = completions[kSuitKinds][kSuitShapeMaxTiles];
    for (int i = 0; i < kSuitKinds; ++i) {
        for (int p = 0; p <= kSuitShapeMaxTiles; ++p) {
            std::uint32_t before = 0;
            for (int c = 0; c <= 4; ++c) {
                table.offset[i][p][c] = before;
                if (p + c <= kSuitShapeMaxTiles)
                    before += completions[kSuitKinds - 1 - i][kSuitShapeMaxTiles - p - c];
            }
        }
    }
    return table;
}

inline constexpr SuitRankTable kSuitRank = MakeSuitRankTable();
inline constexpr std::uint32_t kSuitShapes = kSuitRank.shapes;
static_assert(kSuitShapes == 405350);

// The rank of the shape in suit[0..8]: every count 0..4, at most 14 in all.
constexpr std::uint32_t SuitShapeRank(const std::int32_t* suit)
{
    std::uint32_t rank = 0;
    std::int32_t before = 0;
    for (int i = 0; i < kSuitKinds; ++i) {
        rank += kSuitRank.offset[i][before][suit[i]];
        before += suit[i];
    }
    return rank;
}

// One entry per shape, indexed by SuitShapeRank; generated at build time.
extern const std::uint32_t kSuitFacts[kSuitShapes];
