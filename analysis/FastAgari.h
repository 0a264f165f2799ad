#pragma once

#include "analysis/TileSet.h"
#include "analysis/Tiles.h"

#include <array>

// The fast winning-hand test and wait search: the same verdicts as the greedy
// reference (GreedyAgari.h) for the inputs the analyses give, found by table
// lookups instead of trials.
//
// How it works: each suit's nine counts index a table of facts computed at
// build time (SuitTable.h): whether the suit splits wholly into sets, whether
// into sets and one pair, and which added tile makes either true. The honours'
// facts follow from how many kinds hold one, two or four. A hand has the
// standard form when one part holds the pair and the other three only sets, so
// its waits are the pair-making tiles of a part whose three fellows are all
// sets, and the set-making tiles of a part whose fellows are sets but for one
// that holds the pair. Seven pairs and thirteen orphans are read off masks of
// the kinds held once, twice, three and four times. Nothing recurses and
// nothing allocates.

// Whether `counts` is in the fast path's domain: every count 0..4 and `total`
// tiles in all. The functions below assume it; HandState checks it.
bool FastPathTakes(const TileCounts& counts, int total);

// Whether 14 tiles (counts 0..4) are complete: IsCompleteGreedy's verdict.
bool IsCompleteFast(const TileCounts& fourteen);

// The waits of 13 tiles (counts 0..4): WaitsGreedy's answer.
TileSet WaitsFast(const TileCounts& thirteen);

// For each kind k that 14 tiles (counts 0..4) hold, the waits of the 13 tiles
// left after one tile of kind k is discarded (WaitsFast of them); the entries
// of kinds not held are empty. Removing one tile changes only its own suit's
// facts, so the other parts are looked up once for all discards.
using DiscardWaits = std::array<TileSet, kTileKinds>;
void DiscardWaitsFast(const TileCounts& fourteen, DiscardWaits& waits);
