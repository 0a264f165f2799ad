#pragma once

#include "analysis/Tiles.h"
#include "tests/support/Reference.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// An exact judge for the analysis tests, written apart from the engines: a
// full recursive search over all splits of a suit into sets (and at most one
// pair), remembered per suit shape, combined over the suits and the honours;
// seven pairs of distinct kinds; thirteen orphans. It knows nothing of any
// greedy pass or table.

namespace oracle {

using Suit = std::array<int, 9>;

// Whether the suit's tiles split wholly into runs and triplets, with exactly
// one pair among them when with_pair. The group holding the lowest tile left
// is a triplet, a pair or a run starting there; every choice is tried.
inline bool SplitSuit(Suit& c, bool with_pair)
{
    int i = 0;
    while (i < 9 && c[static_cast<std::size_t>(i)] == 0)
        ++i;
    if (i == 9)
        return !with_pair;
    const auto at = [&](int k) -> int& { return c[static_cast<std::size_t>(k)]; };
    if (at(i) >= 3) {
        at(i) -= 3;
        const bool ok = SplitSuit(c, with_pair);
        at(i) += 3;
        if (ok)
            return true;
    }
    if (with_pair && at(i) >= 2) {
        at(i) -= 2;
        const bool ok = SplitSuit(c, false);
        at(i) += 2;
        if (ok)
            return true;
    }
    if (i <= 6 && at(i + 1) > 0 && at(i + 2) > 0) {
        --at(i), --at(i + 1), --at(i + 2);
        const bool ok = SplitSuit(c, with_pair);
        ++at(i), ++at(i + 1), ++at(i + 2);
        if (ok)
            return true;
    }
    return false;
}

struct SuitFacts {
    bool sets = false; // splits into sets only
    bool sets_and_pair = false; // splits into sets and one pair
};

// The facts of one suit shape (counts 0..4), searched once and remembered.
inline SuitFacts FactsOf(const Suit& c)
{
    static std::vector<std::uint8_t> memo(1953125, 0); // 5^9 shapes
    std::size_t code = 0;
    for (int v : c)
        code = code * 5 + static_cast<std::size_t>(v);
    std::uint8_t& m = memo[code];
    if (m == 0) {
        Suit work = c;
        m = static_cast<std::uint8_t>(1 | (SplitSuit(work, false) ? 2 : 0) | (SplitSuit(work, true) ? 4 : 0));
    }
    return { (m & 2) != 0, (m & 4) != 0 };
}

inline bool StandardForm(const TileCounts& hand)
{
    // Sets never cross a suit, so exactly one part (a suit or the honours)
    // holds the pair and every other part splits into sets alone.
    int with_pair = 0;
    int sets_only = 0;
    for (int suit = 0; suit < 3; ++suit) {
        Suit c {};
        for (int j = 0; j < 9; ++j)
            c[static_cast<std::size_t>(j)] = hand[static_cast<std::size_t>(9 * suit + j)];
        const SuitFacts facts = FactsOf(c);
        if (facts.sets)
            ++sets_only;
        else if (facts.sets_and_pair)
            ++with_pair;
        else
            return false;
    }
    int honour_pairs = 0;
    for (int k = 27; k < kTileKinds; ++k) {
        const int v = hand[static_cast<std::size_t>(k)];
        if (v == 2)
            ++honour_pairs;
        else if (v != 0 && v != 3)
            return false;
    }
    // A suit that splits into sets alone never also holds the pair (its
    // count would be 2 more, not a multiple of 3).
    return with_pair + honour_pairs == 1;
}

inline bool SevenPairs(const TileCounts& hand)
{
    int pairs = 0;
    for (int v : hand) {
        if (v == 2)
            ++pairs;
        else if (v != 0)
            return false;
    }
    return pairs == 7;
}

inline bool ThirteenOrphans(const TileCounts& hand)
{
    int total = 0;
    for (int k : kOrphanKinds) {
        const int v = hand[static_cast<std::size_t>(k)];
        if (v < 1)
            return false;
        total += v;
    }
    return total == 14 && TotalTiles(hand) == 14;
}

// Whether 14 tiles (counts 0..4) are a complete hand.
inline bool IsComplete(const TileCounts& hand)
{
    return StandardForm(hand) || SevenPairs(hand) || ThirteenOrphans(hand);
}

// The waits of 13 tiles by trying all 34 kinds; a fifth copy does not exist.
inline std::vector<TileIndex> Waits(const TileCounts& thirteen)
{
    std::vector<TileIndex> waits;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        if (thirteen[static_cast<std::size_t>(k)] >= 4)
            continue;
        TileCounts trial = thirteen;
        ++trial[static_cast<std::size_t>(k)];
        if (IsComplete(trial))
            waits.push_back(k);
    }
    return waits;
}

// Every count vector of 0..4 on the nine kinds of one suit (all 5^9 of them),
// each put in the suit that turns with it so that all three suits are
// covered: visit(hand, total) gets a hand of that suit alone and its total.
template <typename Visit>
void ForEachSuitVector(Visit visit)
{
    for (int code = 0; code < 1953125; ++code) {
        TileCounts hand {};
        const int base = 9 * (code % 3);
        int total = 0;
        for (int j = 0, rest = code; j < 9; ++j, rest /= 5) {
            hand[static_cast<std::size_t>(base + j)] = rest % 5;
            total += rest % 5;
        }
        visit(hand, total);
    }
}

// Hands dealt from a 136-tile wall (four of each kind), seeded.
class Wall {
public:
    explicit Wall(std::uint64_t seed)
        : m_rng(seed)
    {
    }

    TileCounts Deal(int tiles) { return m_wall.Deal(m_rng, tiles); }

    // A complete standard hand of a random pair and four random sets, or a
    // seven pairs or thirteen orphans hand now and then.
    TileCounts Complete()
    {
        for (;;) {
            TileCounts counts {};
            const int form = Uniform(0, 19);
            if (form == 0) {
                std::array<int, kTileKinds> kinds {};
                for (int k = 0; k < kTileKinds; ++k)
                    kinds[static_cast<std::size_t>(k)] = k;
                std::shuffle(kinds.begin(), kinds.end(), m_rng);
                for (int p = 0; p < 7; ++p)
                    counts[static_cast<std::size_t>(kinds[static_cast<std::size_t>(p)])] = 2;
                return counts;
            }
            if (form == 1) {
                for (int k : kOrphanKinds)
                    counts[static_cast<std::size_t>(k)] = 1;
                ++counts[static_cast<std::size_t>(kOrphanKinds[static_cast<std::size_t>(Uniform(0, 12))])];
                return counts;
            }
            counts[static_cast<std::size_t>(Uniform(0, 33))] += 2;
            for (int s = 0; s < 4; ++s) {
                if (Uniform(0, 1) == 0) {
                    counts[static_cast<std::size_t>(Uniform(0, 33))] += 3;
                } else {
                    const int start = 9 * Uniform(0, 2) + Uniform(0, 6);
                    for (int j = 0; j < 3; ++j)
                        ++counts[static_cast<std::size_t>(start + j)];
                }
            }
            bool valid = true;
            for (int v : counts)
                valid = valid && v <= 4;
            if (valid)
                return counts;
        }
    }

    // A complete hand with one tile exchanged for a tile of another kind:
    // mostly one step away from complete, the hands where faults hide.
    TileCounts NearComplete()
    {
        TileCounts counts = Complete();
        for (;;) {
            const int out = Uniform(0, 33);
            const int in = Uniform(0, 33);
            if (out == in || counts[static_cast<std::size_t>(out)] == 0 || counts[static_cast<std::size_t>(in)] == 4)
                continue;
            --counts[static_cast<std::size_t>(out)];
            ++counts[static_cast<std::size_t>(in)];
            return counts;
        }
    }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }

private:
    std::mt19937_64 m_rng;
    TileWall m_wall;
};

} // namespace oracle
