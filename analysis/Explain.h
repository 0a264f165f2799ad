#pragma once

#include "analysis/CalcOutcome.h"
#include "analysis/Tiles.h"

#include <array>
#include <cstdint>
#include <vector>

// Why a hand is complete and why each wait completes it: every way 14 tiles
// (or the concealed tiles of a hand with calls: 11, 8, 5 or 2) split into a
// complete form, and the shape of the wait in each split.

// One block of a complete hand.
enum class BlockKind : std::uint8_t {
    Pair,
    Run, // first, first + 1, first + 2 of one suit
    Triplet,
};

struct Block {
    BlockKind kind = BlockKind::Pair;
    TileIndex first = NoTile; // the kind of a pair or triplet, the lowest kind of a run

    bool Holds(TileIndex k) const { return kind == BlockKind::Run ? k >= first && k <= first + 2 : k == first; }
    bool operator==(const Block&) const = default;
};

enum class SplitForm : std::uint8_t {
    Regular,
    SevenPairs,
    ThirteenOrphans,
};

// One way 3n + 2 tiles form a complete hand, as its blocks:
// - Regular: the pair first, then the n sets ordered by kind, a run before a
//   triplet of the same kind (five blocks for 14 tiles, fewer beside calls);
// - SevenPairs: seven pairs, ascending;
// - ThirteenOrphans: one block, the pair of the orphan kind held twice (the
//   twelve other orphans, one each, go without saying).
struct HandSplit {
    SplitForm form = SplitForm::Regular;
    std::int32_t block_count = 0;
    std::array<Block, 7> blocks {};

    bool operator==(const HandSplit&) const = default;
};

// The shape of a wait in one block of a split, from the block with the wait
// taken out.
enum class WaitShape : std::uint8_t {
    Tanki, // the pair: a single tile waiting for its mate; every wait of seven pairs
    Shanpon, // a triplet: a pair waiting beside another pair
    Kanchan, // a run completed in its middle
    Penchan, // 12 waiting on 3, or 89 on 7
    Ryanmen, // any other run: two in a row open at both ends
    Kokushi, // thirteen orphans waiting on its one missing kind
    Kokushi13, // thirteen orphans whose 13 tiles hold every orphan kind once
};

// The readings of a wait in one split, one a distinct block holding it, in
// the split's block order. Four copies of a kind allow at most three: the
// pair and two runs, or runs at three places.
struct WaitReadings {
    std::int32_t count = 0;
    std::array<WaitShape, 3> shapes {};

    bool operator==(const WaitReadings&) const = default;
};

struct ExplainedSplit {
    HandSplit split;
    WaitReadings readings;
};

// Every split of a waiting hand (13 tiles, or 3n + 1 beside calls) with one
// wait added.
struct WaitExplanation {
    TileIndex wait = NoTile;
    std::vector<ExplainedSplit> splits;
};

// The waits of one result row, in the row's order.
struct RowExplanation {
    std::vector<WaitExplanation> waits;
};

// A press explained: the hand's own splits when it is complete, and one entry
// a result row, in the rows' order.
struct HandExplanation {
    std::vector<HandSplit> complete_splits;
    std::vector<RowExplanation> rows;
};

// Every distinct complete split of 3n + 2 tiles (counts 0..4, at most 14
// tiles), each once: the regular splits ordered by pair, then by sets, then
// seven pairs, then thirteen orphans (these two only of 14 tiles: the
// concealed tiles beside a call, a closed quad too, are fewer). Replaces the
// contents of out (its room is reused); empty when the tiles are not complete.
void FindSplits(const TileCounts& tiles, std::vector<HandSplit>& out);
std::vector<HandSplit> FindSplits(const TileCounts& tiles);

// The readings of `wait` in a split that holds it.
WaitReadings ReadWait(const HandSplit& split, TileIndex wait);

// Every split of `waiting` (3n + 1 tiles) plus one `wait`, each with its
// readings; empty when the wait does not complete the hand (or would be a
// fifth copy among these tiles: the caller counts the copies in calls).
WaitExplanation ExplainWait(const TileCounts& waiting, TileIndex wait);

// The explanation of a press on `hand` (the counts as entered) whose result
// is `outcome`: a row with a discard explains the 13 tiles left by it, the one
// row of a 13-tile hand the hand itself.
HandExplanation ExplainOutcome(const TileCounts& hand, const CalcOutcome& outcome);
