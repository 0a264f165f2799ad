#pragma once

#include "analysis/CalcOutcome.h"
#include "analysis/TileSet.h"
#include "analysis/Tiles.h"

#include <array>

// The fast winning-hand test and wait search: the same verdicts as the greedy
// reference (GreedyAgari.h) for the inputs the analyses give, found by table
// lookups instead of trials.
//
// How it works: each suit's nine counts index a table of facts computed at
// build time (SuitTable.h): whether the suit splits wholly into sets, whether
// into sets and one pair, which added tile makes either true, and whether it
// could be a share of seven pairs or of thirteen orphans. The honours' facts
// follow from masks of the kinds held once, twice, three and four times. A
// hand has the standard form when one part holds the pair and the other three
// only sets, so its waits are the pair-making tiles of a part whose three
// fellows are all sets, and the set-making tiles of a part whose fellows are
// sets but for one that holds the pair. When every part could be a share of
// seven pairs or thirteen orphans, the counts themselves give the wait (rare).
// Nothing recurses and nothing allocates.

// Whether `counts` is in the fast path's domain: every count 0..4 and `total`
// tiles in all. Each function below checks it first and gives counts outside
// it the greedy reference's answer, which indexes no table.
bool FastPathTakes(const TileCounts& counts, int total);
// The number of tiles in `counts` when every count is 0..4, else -1 (HeldTiles).
int FastPathTotal(const TileCounts& counts);

// Whether 14 tiles are complete: IsCompleteGreedy's verdict.
bool IsCompleteFast(const TileCounts& fourteen);

// The waits of 13 tiles: WaitsGreedy's answer.
TileSet WaitsFast(const TileCounts& thirteen);

// The discard analysis of 14 tiles: returns the kinds whose
// discard leaves 13 tiles that wait on something, and sets waits[k] to those
// waits (WaitsFast of the 13 tiles) for each of them; the other entries mean
// nothing afterwards. Removing one tile changes only its own part's facts, so the
// other parts are looked up once for all discards, and a part whose fellows
// rule out every form is skipped whole.
using DiscardWaits = std::array<TileSet, kTileKinds>;
TileSet DiscardWaitsFast(const TileCounts& fourteen, DiscardWaits& waits);

// Both analyses of 14 tiles from one reading of the parts: whether they are
// complete (IsCompleteFast) and the discard analysis (DiscardWaitsFast).
struct FourteenAnalysis {
    bool complete;
    TileSet waiting;
};
FourteenAnalysis AnalyseFourteenFast(const TileCounts& fourteen, DiscardWaits& waits);

// The two analyses above without the domain check, for a caller that has
// already found FastPathTakes(fourteen, 14) true (the window reads the counts
// once for both). Counts outside the domain would index past the tables.
FourteenAnalysis AnalyseFourteenUnchecked(const TileCounts& fourteen, DiscardWaits& waits);
TileSet DiscardWaitsUnchecked(const TileCounts& fourteen, DiscardWaits& waits);

// The same analyses written straight as the window's rows, also without the
// domain check: one row per discard that leaves a waiting hand, ascending by
// kind, with its waits; with FuritenRows::Hidden a discard that waits on its
// own kind is left out. `rows` is cleared first. The first returns whether
// the 14 tiles are complete.
bool CompleteAndDiscardRowsUnchecked(const TileCounts& fourteen, FuritenRows furiten, WaitRows& rows);
void DiscardRowsUnchecked(const TileCounts& fourteen, FuritenRows furiten, WaitRows& rows);
