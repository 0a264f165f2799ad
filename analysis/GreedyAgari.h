#pragma once

#include "analysis/TileSet.h"
#include "analysis/Tiles.h"

#include <array>
#include <cstdint>

// The greedy set pass over the nine counts of one suit: one run pass (a count
// of 2 starts two runs, 3 starts none, any other positive count one), then a
// triplet pass. True when the passes use every tile. The reference below and
// the writer of the suit fact table (tools/suittable) both split with it.
bool SuitSplitsGreedy(std::array<std::int32_t, kSuitKinds> suit);

// The reference winning-hand test: every kind with two or more tiles is tried as
// the pair, then each suit gets one greedy run pass (a count of 2 starts two
// runs, 3 starts none, any other positive count one) and a triplet pass; then
// seven pairs; then thirteen orphans. Exact for 14 tiles with counts 0..4.
bool IsCompleteGreedy(const TileCounts& tiles);

// The reference wait search over 13 tiles: every kind that, added as a
// fourteenth tile without making a fifth copy, completes the hand.
TileSet WaitsGreedy(const TileCounts& thirteen);
