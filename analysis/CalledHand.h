#pragma once

#include "analysis/CalcOutcome.h"
#include "analysis/Efficiency.h"
#include "analysis/HandState.h"
#include "analysis/Meld.h"
#include "analysis/TileSet.h"
#include "analysis/Tiles.h"

// The analyses of a hand with calls. Its concealed tiles are 14 (or 13) less
// three a call, and only the regular form (sets and one pair) applies: seven
// pairs and thirteen orphans need every tile concealed, and a closed quad is
// one set like any call. A kind whose four copies are all in the concealed
// tiles and the calls cannot be drawn, so it is never a wait nor an
// effective tile.

// The kinds whose four copies are all in `concealed` and `calls`.
TileSet ExhaustedKinds(const TileCounts& concealed, const Melds& calls);

// The calculate button's analysis of a hand with calls, as Calculate answers
// a hand without: for a size (concealed + 3 a call) of 14, whether it is
// complete and every discard that leaves a waiting hand with its waits; for
// 13, its waits or that it is not waiting; for any other size nothing. The
// heights are a fresh window's. `concealed` holds counts 0..4 that stay 0..4
// with the calls; anything else, and a hand without calls, gets nothing.
CalcOutcome CalculateWithCalls(const TileCounts& concealed, const Melds& calls, FuritenRows furiten);

// Takes out of an efficiency table of the concealed tiles (Efficiency) the
// draws that cannot come: the kinds in `exhausted`. Their remaining copies
// are none, so totals and the order stay; a row's furiten is read again from
// the draws left, the river and its discard.
void DropExhaustedDraws(EfficiencyTable& table, TileSet exhausted, TileSet river);
