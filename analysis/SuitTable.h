#pragma once

#include "analysis/Tiles.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// Facts about one suit's share of a hand, computed once for every suit shape at
// build time (tools/suittable) and looked up here.
//
// A shape is the nine counts of one suit, each 0..4, at most 14 tiles in all.
// Shapes are numbered by their total, then in lexicographic order among those
// of the same total (a combinatorial rank), so the table holds exactly one
// entry per shape that a hand can hold, 405,350 entries of 4 bytes, and the
// small shapes that most hands hold lie together at its start. Runs never
// cross suits, so a hand's verdict follows from these facts of its three
// suits and of its honours.

inline constexpr int kSuitShapeMaxTiles = kMaxTilesInHand;

// The bits of one entry. Five flags first: the shape splits wholly into runs
// and triplets ("sets"); into those and exactly one pair; every count is 0 or
// 2; counts are 0 to 2 with exactly one 1; no middle tile (ranks 2 to 8) and at
// most two of a terminal. Then two masks that hold, for each position j of the
// suit (bit j), whether one more tile there makes the first or the second flag
// true; a position already holding four never has its bit set, since a fifth
// tile of a kind does not exist. The masks are filled for shapes of at most 13
// tiles. The last nine bits are the positions the shape holds (count above 0).
inline constexpr std::uint32_t kFactSets = 1u << 0;
inline constexpr std::uint32_t kFactSetsAndPair = 1u << 1;
inline constexpr std::uint32_t kFactPairsOnly = 1u << 2;
inline constexpr std::uint32_t kFactPairsAndSingle = 1u << 3;
inline constexpr std::uint32_t kFactOrphansOnly = 1u << 4;
inline constexpr int kFactFlagCount = 5;
inline constexpr std::uint32_t kFactFlags = (1u << kFactFlagCount) - 1;
inline constexpr int kFactAddMakesSetsShift = 5;
inline constexpr int kFactAddMakesSetsAndPairShift = 14;
inline constexpr std::uint32_t kFactPositionMask = 0x1FFu;
inline constexpr int kFactHeldShift = 23;

// The rank is a sum of one term per group of three positions: the term of a
// group depends on its three counts (a base-5 code 0..124) and on the tiles
// at it and after it.
inline constexpr int kRankGroups = 3;
inline constexpr int kRankGroupCodes = 125;
// Each row of codes padded to 128 entries, so that a row is found by a shift.
inline constexpr int kRankGroupRow = 128;

struct SuitRankTable {
    // group[g][r][code]: with r tiles at positions 3g..8, of which group g
    // holds those in `code`, how many shapes come before those that agree with
    // this one up to group g. Group 0 adds the shapes with fewer tiles in all.
    std::uint32_t group[kRankGroups][kSuitShapeMaxTiles + 1][kRankGroupRow];
    std::uint32_t shapes;
};

constexpr SuitRankTable MakeSuitRankTable()
{
    // exact[n][t]: shapes of n positions with exactly t tiles.
    std::uint32_t exact[kSuitKinds + 1][kSuitShapeMaxTiles + 1] {};
    exact[0][0] = 1;
    for (int n = 1; n <= kSuitKinds; ++n)
        for (int t = 0; t <= kSuitShapeMaxTiles; ++t)
            for (int v = 0; v <= kMaxCopies && v <= t; ++v)
                exact[n][t] += exact[n - 1][t - v];

    // single[i][r][c]: the same for one position i holding c of r tiles.
    std::uint32_t single[kSuitKinds][kSuitShapeMaxTiles + 1][kMaxCopies + 1] {};
    for (int i = 0; i < kSuitKinds; ++i) {
        for (int r = 0; r <= kSuitShapeMaxTiles; ++r) {
            std::uint32_t before = 0;
            if (i == 0)
                for (int t = 0; t < r; ++t)
                    before += exact[kSuitKinds][t];
            for (int c = 0; c <= kMaxCopies; ++c) {
                single[i][r][c] = before;
                if (c <= r)
                    before += exact[kSuitKinds - 1 - i][r - c];
            }
        }
    }

    SuitRankTable table {};
    for (int g = 0; g < kRankGroups; ++g) {
        for (int r = 0; r <= kSuitShapeMaxTiles; ++r) {
            for (int code = 0; code < kRankGroupCodes; ++code) {
                const int c0 = code / 25;
                const int c1 = code / 5 % 5;
                const int c2 = code % 5;
                if (c0 + c1 + c2 > r)
                    continue;
                table.group[g][r][code] = single[3 * g][r][c0] + single[3 * g + 1][r - c0][c1]
                    + single[3 * g + 2][r - c0 - c1][c2];
            }
        }
    }
    for (int t = 0; t <= kSuitShapeMaxTiles; ++t)
        table.shapes += exact[kSuitKinds][t];
    return table;
}

inline constexpr SuitRankTable kSuitRank = MakeSuitRankTable();
inline constexpr std::uint32_t kSuitShapes = kSuitRank.shapes;
static_assert(kSuitShapes == 405350);

// The base-5 code of the three counts at group[0..2].
constexpr std::int32_t RankGroupCode(const std::int32_t* group)
{
    return group[0] * 25 + group[1] * 5 + group[2];
}

// The rank of the shape in suit[0..8]: every count 0..4, at most 14 in all.
// (Unsigned sums and codes index the rows without widening a sign.)
constexpr std::uint32_t SuitShapeRank(const std::int32_t* suit)
{
    const auto count = [suit](int j) { return static_cast<std::uint32_t>(suit[j]); };
    const auto code = [&](int j) { return count(j) * 25 + count(j + 1) * 5 + count(j + 2); };
    const std::uint32_t last = count(6) + count(7) + count(8);
    const std::uint32_t middle = count(3) + count(4) + count(5) + last;
    const std::uint32_t all = count(0) + count(1) + count(2) + middle;
    return kSuitRank.group[0][all][code(0)] + kSuitRank.group[1][middle][code(3)] + kSuitRank.group[2][last][code(6)];
}

// One suit's shape less one tile at any position it holds: the rank of the
// shape so reduced is a sum of one term per group of three positions. Taking
// a tile in group g lowers by one the tiles counted from every group up to g,
// changes g's code, and leaves the later groups' terms as they are; so the
// other groups' terms are summed once per group, and each held position adds
// its own group's term.
struct SuitLessOne {
    std::array<std::int32_t, kRankGroups> codes;
    std::array<std::int32_t, kRankGroups> fewer; // tiles from the group on, less the one taken
    std::array<std::uint32_t, kRankGroups> others; // the other groups' terms

    constexpr explicit SuitLessOne(const std::int32_t* suit)
    {
        const std::int32_t last = suit[6] + suit[7] + suit[8];
        const std::int32_t middle = suit[3] + suit[4] + suit[5] + last;
        const std::int32_t all = suit[0] + suit[1] + suit[2] + middle;
        codes = { RankGroupCode(suit), RankGroupCode(suit + 3), RankGroupCode(suit + 6) };
        fewer = { std::max(all - 1, 0), std::max(middle - 1, 0), std::max(last - 1, 0) };
        // For a tile taken in group g: the groups before it with one tile
        // fewer after them, those after it as they are.
        const std::uint32_t first_fewer = kSuitRank.group[0][fewer[0]][codes[0]];
        const std::uint32_t last_as_is = kSuitRank.group[2][last][codes[2]];
        others = { kSuitRank.group[1][middle][codes[1]] + last_as_is, first_fewer + last_as_is,
            first_fewer + kSuitRank.group[1][fewer[1]][codes[1]] };
    }
};

// Position j's group (j / 3) and the weight of its count in the group's code
// (25, 5 or 1), looked up: the discard loop asks for them once a tile held.
inline constexpr std::array<std::uint8_t, kSuitKinds> kRankGroupOf = { 0, 0, 0, 1, 1, 1, 2, 2, 2 };
inline constexpr std::array<std::int32_t, kSuitKinds> kRankWeightOf = { 25, 5, 1, 25, 5, 1, 25, 5, 1 };

// The rank of the shape less one tile at position j (one it holds).
constexpr std::uint32_t RankLessOne(const SuitLessOne& less, int j)
{
    const auto position = static_cast<std::size_t>(j);
    const std::size_t g = kRankGroupOf[position];
    return less.others[g] + kSuitRank.group[g][less.fewer[g]][less.codes[g] - kRankWeightOf[position]];
}

// One entry per shape, indexed by SuitShapeRank; generated at build time.
extern const std::uint32_t kSuitFacts[kSuitShapes];
