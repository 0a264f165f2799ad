#pragma once

#include "analysis/CalcOutcome.h"
#include "analysis/HandState.h"
#include "analysis/Mpsz.h"
#include "analysis/Tiles.h"
#include "tests/support/Hands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Helpers shared by the analysis tests: hands are written in mpsz and shown in
// mpsz in every failure message.

// Enters an mpsz hand into the state tile by tile, as clicks in the order
// written; every click must be accepted.
inline void Enter(HandState& state, const std::string& mpsz)
{
    const MpszParse parsed = ParseMpsz(mpsz);
    ASSERT_TRUE(parsed.ok) << mpsz << ": " << parsed.error;
    for (int i = 0; i < parsed.hand.count; ++i)
        ASSERT_TRUE(state.AddTile(parsed.hand.tiles[static_cast<std::size_t>(i)])) << mpsz << " tile " << i;
}

// Waits in the order given, as names: "1m4m7m".
inline std::string Names(const std::vector<TileIndex>& kinds)
{
    std::string text;
    for (TileIndex k : kinds)
        text += TileName(k);
    return text;
}

// Rows as "discard:waits" separated by spaces, "-" for no discard:
// "1m:1m4m7m 2m:2m", or "-:1m2m3m" for a 13-tile hand.
template <class RowList>
inline std::string Rows(const RowList& rows)
{
    std::string text;
    for (const WaitRow& row : rows) {
        if (!text.empty())
            text += ' ';
        text += row.discard ? TileName(*row.discard) : "-";
        text += ':';
        text += Names(row.waits.ToVector());
    }
    return text;
}

// Every field of a state, for "a refusal changes no field".
inline bool SameState(const HandState& a, const HandState& b)
{
    return a.Hand == b.Hand && a.TestHand == b.TestHand && a.BaseHand == b.BaseHand && a.TileCount == b.TileCount && a.ResultHeight == b.ResultHeight;
}

inline std::string Describe(const HandState& s)
{
    return "Hand=" + ToMpsz(s.Hand) + " TestHand=" + ToMpsz(s.TestHand) + " BaseHand=" + ToMpsz(s.BaseHand) + " TileCount=" + std::to_string(s.TileCount) + " ResultHeight=" + std::to_string(s.ResultHeight);
}

// counts plus one tile of kind k.
inline TileCounts With(TileCounts counts, TileIndex k)
{
    ++counts[static_cast<std::size_t>(k)];
    return counts;
}
