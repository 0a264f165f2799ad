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

// 13-tile hands that wait on something (by the reference search).
inline std::vector<TileCounts> WaitingHands13(std::size_t count, std::uint64_t seed)
{
    std::vector<TileCounts> waiting;
    waiting.reserve(count);
    std::uint64_t batch_seed = seed;
    while (waiting.size() < count) {
        for (const auto& hand : RandomHands(13, 20000, batch_seed++)) {
            if (!WaitsGreedy(hand).Empty())
                waiting.push_back(hand);
            if (waiting.size() == count)
                break;
        }
    }
    return waiting;
}
