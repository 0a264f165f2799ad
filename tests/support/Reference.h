#pragma once

// What the analysis tests and the benchmarks hold the window's analysis to:
// the calculation's steps on the greedy reference, and hands dealt from a
// shuffled wall. No test framework: the benchmarks link it too.

#include "analysis/CalcOutcome.h"
#include "analysis/HandState.h"
#include "analysis/Tiles.h"

#include <array>
#include <cstdint>
#include <random>
#include <vector>

// The calculation's steps as written for the window, each trial a copy into
// TestHand and one reference winning-hand test. The fields and the leftovers
// are those of HandState.
struct ReferenceState {
    TileCounts Hand {};
    TileCounts TestHand {};
    TileCounts BaseHand {};
    std::int32_t ResultHeight = 0;

    bool CheckAgari() const;
    TenpaiResult CheckTenpai(TileIndex excluded);
    WaitRows CheckDiscards(FuritenRows furiten);
    CalcOutcome Calculate(FuritenRows furiten);
};

// The furiten box of a case table's column: ticked or not.
constexpr FuritenRows FuritenIf(bool shown) { return shown ? FuritenRows::Shown : FuritenRows::Hidden; }

// The 136 tiles (four of each kind), dealt by a partial shuffle: each deal
// shuffles only the places it takes, starting from the order the last deal
// left.
class TileWall {
public:
    TileWall();
    // The first `tiles` tiles after shuffling them into place from the rest.
    TileCounts Deal(std::mt19937_64& rng, int tiles);

private:
    std::array<TileIndex, 4 * kTileKinds> m_tiles {};
};
