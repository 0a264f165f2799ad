#pragma once

#include "analysis/GreedyAgari.h"
#include "analysis/Tiles.h"
#include "tests/support/Reference.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// Fixed, seeded sets of hands for the benchmarks: each hand is the first
// `tiles` tiles of a freshly shuffled 136-tile wall (four of each kind).
inline std::vector<TileCounts> RandomHands(int tiles, std::size_t count, std::uint64_t seed)
{
    TileWall wall;
    std::mt19937_64 rng(seed);
    std::vector<TileCounts> hands;
    hands.reserve(count);
    for (std::size_t h = 0; h < count; ++h)
        hands.push_back(wall.Deal(rng, tiles));
    return hands;
}

// Complete 14-tile hands as users enter them: four sets (runs or triplets)
// and a pair, seven pairs, or thirteen orphans, in about the shares in which
// wins take these forms in play (one in 25 seven pairs, one in 2,500 thirteen
// orphans), never a fifth copy of a kind. Each is confirmed by the reference.
inline std::vector<TileCounts> CompleteHands14(std::size_t count, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> kind(0, kTileKinds - 1);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> form(0, 2499);
    std::vector<TileCounts> hands;
    hands.reserve(count);
    while (hands.size() < count) {
        TileCounts hand {};
        const int f = form(rng);
        if (f == 0) {
            for (TileIndex k : kOrphanKinds)
                hand[k] = 1;
            hand[kOrphanKinds[std::uniform_int_distribution<std::size_t>(0, kOrphanKinds.size() - 1)(rng)]] = 2;
        } else if (f <= 100) {
            for (int pairs = 0; pairs < 7;) {
                const int k = kind(rng);
                if (hand[k] == 0) {
                    hand[k] = 2;
                    ++pairs;
                }
            }
        } else {
            int sets = 0;
            for (int tries = 0; sets < 4 && tries < 100; ++tries) {
                const int k = kind(rng);
                const bool run = k < kFirstHonour && k % 9 <= 6 && coin(rng) == 1;
                if (run) {
                    if (hand[k] == kMaxCopies || hand[k + 1] == kMaxCopies || hand[k + 2] == kMaxCopies)
                        continue;
                    ++hand[k];
                    ++hand[k + 1];
                    ++hand[k + 2];
                } else {
                    if (hand[k] > kMaxCopies - 3)
                        continue;
                    hand[k] += 3;
                }
                ++sets;
            }
            const int pair = kind(rng);
            if (sets < 4 || hand[pair] > kMaxCopies - 2)
                continue;
            hand[pair] += 2;
        }
        if (IsCompleteGreedy(hand))
            hands.push_back(hand);
    }
    return hands;
}

// Each hand less the tile at a random place of its strip order. A complete
// hand less one tile waits at least on that tile.
inline std::vector<TileCounts> LessOneTile(std::vector<TileCounts> hands, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    for (TileCounts& hand : hands) {
        int place = std::uniform_int_distribution<int>(0, TotalTiles(hand) - 1)(rng);
        for (TileIndex k = 0; k < kTileKinds; ++k) {
            if (place < hand[k]) {
                --hand[k];
                break;
            }
            place -= hand[k];
        }
    }
    return hands;
}

// Each hand with one tile swapped for a tile of another kind that is not full:
// the hands a player has just drawn into or out of.
inline std::vector<TileCounts> ExchangeOneTile(std::vector<TileCounts> hands, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> kind(0, kTileKinds - 1);
    for (TileCounts& hand : hands) {
        for (;;) {
            const int out = kind(rng);
            const int in = kind(rng);
            if (out == in || hand[out] == 0 || hand[in] == kMaxCopies)
                continue;
            --hand[out];
            ++hand[in];
            break;
        }
    }
    return hands;
}

// The sets both analysis benchmarks measure, so that their figures compare:
// R14 and R13 drawn from the wall, C14 complete hands, T13 those less one
// tile and N14 those one exchange away, 4096 of each.
inline constexpr std::size_t kBenchSetSize = 4096;

inline const std::vector<TileCounts>& R14()
{
    static const std::vector<TileCounts> hands = RandomHands(14, kBenchSetSize, 14);
    return hands;
}

inline const std::vector<TileCounts>& R13()
{
    static const std::vector<TileCounts> hands = RandomHands(13, kBenchSetSize, 13);
    return hands;
}

inline const std::vector<TileCounts>& C14()
{
    static const std::vector<TileCounts> hands = CompleteHands14(kBenchSetSize, 1414);
    return hands;
}

inline const std::vector<TileCounts>& T13()
{
    static const std::vector<TileCounts> hands = LessOneTile(C14(), 1313);
    return hands;
}

// N14: C14 one exchange away.
inline const std::vector<TileCounts>& N14()
{
    static const std::vector<TileCounts> hands = ExchangeOneTile(C14(), 1415);
    return hands;
}
