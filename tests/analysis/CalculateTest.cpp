// The calculate button's analysis: twelve presses in order on one hand state,
// the hand changed between them by clicks as a user would.

#include "analysis/HandState.h"
#include "tests/analysis/TestHands.h"

#include <gtest/gtest.h>

namespace {

// The steps apply in the order clear, add, remove, then the press. Without clear, a row goes on
// from the hand the row before it left.
struct Press {
    const char* name;
    bool clear; // ClearHand before the clicks
    const char* add; // tiles added by clicks, in mpsz
    const char* remove; // tiles taken out by clicks, in mpsz
    bool furiten;
    ResultHeader header;
    const char* rows;
    int result_height;
    int image_height;
};

// The order of the rows matters, because the height of the last result carries over. Press 3 has
// 12 tiles and still shows the 34 from press 2, whereas press 5 shows 0 because press 4 set it to
// 0. Press 7 lists 13 rows, 13 * 34 = 442, and its header adds 20 to make 462. Press 9 puts back
// the 55s that press 8 took out.
constexpr Press kPresses[] = {
    { "1 EmptyHandAfterStart", false, "", "", false, ResultHeader::None, "", 0, 0 },
    { "2 NineGatesWaitsOnAllNine", true, "1112345678999m", "", false, ResultHeader::None, "-:1m2m3m4m5m6m7m8m9m", 34, 34 },
    { "3 TwelveTilesKeepTheHeight", false, "", "9m", false, ResultHeader::None, "", 34, 34 },
    { "4 NotWaiting", true, "13579m2468p1357s", "", false, ResultHeader::NotWaiting, "", 0, 20 },
    { "5 FiveTiles", true, "12345m", "", false, ResultHeader::None, "", 0, 0 },
    { "6 OnlyAFifthHonourWouldComplete", true, "123456789m1111z", "", false, ResultHeader::NotWaiting, "", 0, 20 },
    { "7 CompleteWithFuriten", true, "123456789m123p55s", "", true, ResultHeader::Complete, "1m:1m4m7m 2m:2m 3m:3m 4m:4m7m 5m:5m 6m:3m6m 7m:7m 8m:8m 9m:3m6m9m 1p:1p4p 2p:2p 3p:3p 5s:5s", 442, 462 },
    { "8 TwelveTilesKeepThirteenRows", false, "", "55s", true, ResultHeader::None, "", 442, 442 },
    { "9 CompleteWithoutFuriten", false, "55s", "", false, ResultHeader::Complete, "", 0, 20 },
    { "10 ThreeRows", true, "1234567m99p11555z", "", false, ResultHeader::None, "1m:9p1z 4m:9p1z 7m:9p1z", 102, 102 },
    { "10b ThreeRowsWithFuriten", false, "", "", true, ResultHeader::None, "1m:9p1z 4m:9p1z 7m:9p1z", 102, 102 },
    { "11 NoDiscardWaits", true, "1359m159p159s1234z", "", false, ResultHeader::None, "", 0, 0 },
    { "12 SevenPairsWithFuriten", true, "1122m3344p5566s77z", "", true, ResultHeader::Complete, "1m:1m 2m:2m 3p:3p 4p:4p 5s:5s 6s:6s 7z:7z", 238, 258 },
};

TEST(Calculate, TwelvePressesOnOneWindow)
{
    HandState state;
    for (const Press& p : kPresses) {
        SCOPED_TRACE(p.name);
        if (p.clear)
            state.ClearHand();
        Enter(state, p.add);
        const TileCounts removed = Counts(p.remove);
        for (TileIndex k = 0; k < kTileKinds; ++k)
            for (int c = 0; c < removed[static_cast<std::size_t>(k)]; ++c)
                ASSERT_TRUE(state.RemoveTile(k)) << TileName(k);
        const HandState before = state;

        const CalcOutcome outcome = state.Calculate(p.furiten ? FuritenRows::Shown : FuritenRows::Hidden);

        const std::string hand = ToMpsz(state.Hand);
        EXPECT_EQ(outcome.header, p.header) << hand;
        EXPECT_EQ(outcome.header_height, p.header == ResultHeader::None ? 0 : 20) << hand;
        EXPECT_EQ(Rows(outcome.rows), p.rows) << hand;
        EXPECT_EQ(outcome.result_height, p.result_height) << hand;
        EXPECT_EQ(state.ResultHeight, p.result_height) << hand;
        EXPECT_EQ(outcome.image_height, p.image_height) << hand;

        EXPECT_EQ(state.Hand, before.Hand) << hand;
        EXPECT_EQ(state.TileCount, before.TileCount) << hand;
        const int total = TotalTiles(state.Hand);
        if (total == 14) {
            TileIndex highest = kTileKinds - 1;
            while (state.Hand[static_cast<std::size_t>(highest)] == 0)
                --highest;
            TileCounts base = state.Hand;
            --base[static_cast<std::size_t>(highest)];
            EXPECT_EQ(ToMpsz(state.BaseHand), ToMpsz(base)) << hand;
            EXPECT_EQ(state.TestHand, With(base, 33)) << hand;
        } else if (total == 13) {
            EXPECT_EQ(ToMpsz(state.BaseHand), hand);
            EXPECT_EQ(state.TestHand, With(state.Hand, 33)) << hand;
        } else {
            EXPECT_EQ(state.TestHand, before.TestHand) << hand;
            EXPECT_EQ(state.BaseHand, before.BaseHand) << hand;
        }
    }
}

TEST(Calculate, SamePressTwiceGivesTheSameOutcome)
{
    HandState state;
    Enter(state, "123456789m123p55s");
    const CalcOutcome first = state.Calculate(FuritenRows::Shown);
    const HandState after_first = state;
    EXPECT_EQ(state.Calculate(FuritenRows::Shown), first);
    EXPECT_TRUE(SameState(state, after_first)) << Describe(state);
}

TEST(Calculate, OtherTotalsAfterClearShowTheLastRowsHeightWithoutHeader)
{
    // A complete hand with furiten gives 13 rows; after the clear button every
    // press of another total shows 442 and no header, down to an empty hand.
    HandState state;
    Enter(state, "123456789m123p55s");
    state.Calculate(FuritenRows::Shown);
    state.ClearHand();
    for (const char* hand : { "", "1m", "123456789m123p" }) {
        state.ClearHand();
        Enter(state, hand);
        const CalcOutcome outcome = state.Calculate(FuritenRows::Hidden);
        EXPECT_EQ(outcome.header, ResultHeader::None) << hand;
        EXPECT_TRUE(outcome.rows.empty()) << hand;
        EXPECT_EQ(outcome.image_height, 442) << hand;
    }
}

} // namespace
