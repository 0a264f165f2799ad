#pragma once

#include "analysis/GreedyAgari.h"
#include "analysis/Tiles.h"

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
    std::array<TileIndex, 4 * kTileKinds> wall {};
    for (int i = 0; i < 4 * kTileKinds; ++i)
        wall[static_cast<std::size_t>(i)] = i / 4;
    std::mt19937_64 rng(seed);
    std::vector<TileCounts> hands;
    hands.reserve(count);
    for (std::size_t h = 0; h < count; ++h) {
        // A partial Fisher-Yates shuffle: only the first `tiles` places matter.
        TileCounts counts {};
        for (int i = 0; i < tiles; ++i) {
            std::uniform_int_distribution<int> pick(i, 4 * kTileKinds - 1);
            std::swap(wall[static_cast<std::size_t>(i)], wall[static_cast<std::size_t>(pick(rng))]);
            ++counts[static_cast<std::size_t>(wall[static_cast<std::size_t>(i)])];
        }
        hands.push_back(counts);
    }
    return hands;
}

// Four random sets and a random pair within the four copies of each kind, added
// to hand; false when the draws did not fit (the hand is then to be dropped).
inline bool DealCompleteHand(std::mt19937_64& rng, TileCounts& hand)
{
    std::uniform_int_distribution<int> kind(0, kTileKinds - 1);
    std::uniform_int_distribution<int> coin(0, 1);
    int sets = 0;
    for (int tries = 0; sets < 4 && tries < 100; ++tries) {
        const int k = kind(rng);
        const bool run = k < 27 && k % 9 <= 6 && coin(rng) == 1;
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
        return false;
    hand[pair] += 2;
    return true;
}

// 13-tile hands that wait (each confirmed by the reference search). Random
// draws wait only about once in 9,000 hands, so each hand is built instead:
// four random sets and a pair within the four copies of each kind, less one
// random tile.
inline std::vector<TileCounts> WaitingHands13(std::size_t count, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::vector<TileCounts> waiting;
    waiting.reserve(count);
    while (waiting.size() < count) {
        TileCounts hand {};
        if (!DealCompleteHand(rng, hand))
            continue;
        // Take out the tile at a random place of the strip order.
        int place = std::uniform_int_distribution<int>(0, kMaxTilesInHand - 1)(rng);
        for (TileIndex k = 0; k < kTileKinds; ++k) {
            if (place < hand[k]) {
                --hand[k];
                break;
            }
            place -= hand[k];
        }
        if (!WaitsGreedy(hand).Empty())
            waiting.push_back(hand);
    }
    return waiting;
}

// 14-tile complete hands: four random sets and a pair within the four copies
// of each kind; with `exchange`, one tile then swapped for a tile of another
// kind, the hands a player has just drawn into or out of.
inline std::vector<TileCounts> CompleteHands14(std::size_t count, std::uint64_t seed, bool exchange)
{
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> kind(0, kTileKinds - 1);
    std::vector<TileCounts> hands;
    hands.reserve(count);
    while (hands.size() < count) {
        TileCounts hand {};
        if (!DealCompleteHand(rng, hand))
            continue;
        if (exchange) {
            const int out = kind(rng);
            const int in = kind(rng);
            if (out == in || hand[out] == 0 || hand[in] == kMaxCopies)
                continue;
            --hand[out];
            ++hand[in];
        }
        hands.push_back(hand);
    }
    return hands;
}

// The sets both analysis benchmarks measure, so that their figures compare:
// R14 and R13 drawn from the wall, T13 waiting hands, 4096 of each.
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

inline const std::vector<TileCounts>& T13()
{
    static const std::vector<TileCounts> hands = WaitingHands13(kBenchSetSize, 1313);
    return hands;
}

// C14 complete hands and N14 the same kind of hands one exchange away.
inline const std::vector<TileCounts>& C14()
{
    static const std::vector<TileCounts> hands = CompleteHands14(kBenchSetSize, 1414, false);
    return hands;
}

inline const std::vector<TileCounts>& N14()
{
    static const std::vector<TileCounts> hands = CompleteHands14(kBenchSetSize, 1415, true);
    return hands;
}
