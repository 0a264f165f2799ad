#pragma once

#include "analysis/CalcOutcome.h"
#include "analysis/FastAgari.h"
#include "analysis/TileSet.h"
#include "analysis/Tiles.h"

#include <cstdint>
#include <vector>

// What the wait search reports: found is true when the hand waits and the
// excluded kind is not one of its waits; waits depend on BaseHand alone.
struct TenpaiResult {
    bool found = false;
    TileSet waits;
};

// The hand being entered and the working arrays of the analyses, owned by the
// main window for its whole life. Every field starts at zero. The hand
// operations refuse silently (returning false and changing no field) an index
// outside 0..33, a full hand, a full kind, an empty kind or a slot past the
// last tile.
class HandState {
public:
    TileCounts Hand {};
    TileCounts TestHand {}; // the 14 tiles the winning-hand test examines
    TileCounts BaseHand {}; // the 13 tiles whose waits the wait search finds
    std::int32_t TileCount = 0; // always the sum of Hand
    std::int32_t ResultHeight = 0; // height of the result rows drawn so far, 34 a row

    // The state of a fresh window whose hand was clicked in tile by tile,
    // `counts` of each kind (0..4, at most 14 in all): no click of such a hand
    // is refused, and the order of the clicks changes nothing, so it is the
    // same state as AddTile of each tile in turn, made at once.
    static HandState Entered(const TileCounts& counts);

    bool AddTile(int k);
    bool RemoveTile(int k);
    // Takes out the tile at slot s of the strip order: kinds ascending, each
    // repeated by its count.
    bool RemoveAtSlot(int s);
    // Empties Hand; TestHand, BaseHand and ResultHeight keep their values.
    void ClearHand();

    // Whether TestHand (14 tiles, counts 0..4) is complete; TestHand is unchanged.
    bool CheckAgari() const;
    // The waits of BaseHand (13 tiles). Leaves TestHand as BaseHand plus one
    // tile of kind 33, the last trial.
    TenpaiResult CheckTenpai(TileIndex excluded);
    // One row per kind held whose discard leaves a waiting hand; with
    // FuritenRows::Hidden a discard that waits on its own kind is left out.
    // Sets ResultHeight to 34 per row.
    WaitRows CheckDiscards(FuritenRows furiten);
    // The calculate button's analysis, chosen by the number of tiles in Hand.
    CalcOutcome Calculate(FuritenRows furiten);
    // What Calculate answers on a fresh state (Entered) of 13 or 14 tiles
    // already known to be neither complete nor waiting nor one discard from
    // waiting (a least shanten of 1 or more), either box setting: nothing
    // is searched.
    static CalcOutcome FarFromWaiting(std::int32_t tiles);

private:
    void AfterFastDiscardRows(const WaitRows& rows);
};
