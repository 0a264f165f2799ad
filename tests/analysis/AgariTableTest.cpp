// The winning-hand test, the wait search and the discard analysis on the
// hands that show each rule, through the hand state (whatever engine it uses).

#include "analysis/HandState.h"
#include "tests/analysis/TestHands.h"

#include <gtest/gtest.h>

namespace {

// Hands are written as digits followed by their suit letter, so 55s is two tiles of 5s, and each
// must total 14 tiles.
struct AgariCase {
    const char* name;
    const char* hand;
    bool complete;
};

// Many rows force the search to drop its first choice of pair. In 11123455678999m, taking 11 as
// the pair leaves 123 and 456, then 5 7 8 with no 6; taking 55 gives 111 234 678 999.
// QuadIsNotTwoPairs has four 1m, which seven pairs must not count as two of its pairs.
constexpr AgariCase kAgari[] = {
    { "OnesFailAsPairFivesSucceed", "11123455678999m", true },
    { "SecondSuitPairAfterOnesFail", "111234m55p789s111z", true },
    { "ThreesArePairAfterOnesAndTwosFail", "11122233m456p444z", true },
    { "FourOnesAsPairAndTwoRuns", "11112233m456p789s", true },
    { "FourOnesAsTripletAndRun", "111123m456p789s22z", true },
    { "FourTwosAsPairAndTwoRuns", "22223344m567p111z", true },
    { "PairInsideRuns", "12333456m789p111z", true },
    { "ThreeTripletsAndARun", "11122233345699m", true },
    { "StandardAndSevenPairsAlike", "11223344556677m", true },
    { "FourRunsAndHonourPair", "123456m789p345s77z", true },
    { "FourTripletsAndHonourPair", "111999m555p11122z", true },
    { "SevenPairsOnly", "1133557799m1122z", true },
    { "QuadIsNotTwoPairs", "111133557799m11z", false },
    { "ThirteenOrphansHonourDoubled", "19m19p19s11234567z", true },
    { "ThirteenOrphansTerminalDoubled", "119m19p19s1234567z", true },
    { "ThirteenOrphansWithMiddleTile", "159m19p19s1123456z", false },
    { "ThirteenOrphansWithThirdHonour", "19m19p19s11123456z", false },
    { "FourHonoursAreNoSet", "123456789m11112z", false },
    { "HonoursFormNoRuns", "123456789m12377z", false },
    { "NoRunAcrossSuits", "89m1234567p111s11z", false },
    { "ThreeSuitsWithRunsAndTriplet", "123456m111p234s11z", true },
    { "RunFindsNoThree", "124569m111p234s11z", false },
};

// CheckAgari judges TestHand, so the counts go straight there and no tile is entered. The copy
// taken before the call proves that the check leaves the whole state as it was, even if it takes
// tiles out while searching.
TEST(CheckAgari, Table)
{
    for (const AgariCase& c : kAgari) {
        SCOPED_TRACE(c.name);
        HandState state;
        state.TestHand = Counts(c.hand);
        // A mistyped hand stops the test here, because ASSERT leaves the function while the EXPECT
        // lines let the later rows run.
        ASSERT_EQ(TotalTiles(state.TestHand), 14) << c.hand;
        const HandState before = state;
        EXPECT_EQ(state.CheckAgari(), c.complete) << c.hand;
        EXPECT_TRUE(SameState(state, before)) << c.hand << ": " << Describe(state);
    }
}

// The excluded kind affects only found: if it is among the waits, found is false, yet waits still
// lists it. NoTile excludes nothing.
struct TenpaiCase {
    const char* name;
    const char* hand; // 13 tiles
    TileIndex excluded;
    bool found;
    const char* waits;
};

// Kinds count from 0, so 4 is 5m, 27 is 1z and 33 is 7z. Nine gates waits on 5m, hence excluding 4
// gives found false with all nine waits listed, while excluding 27 changes nothing. In
// 1111234567789m a further 1m would make 11 111 234 567 789, but it would be a fifth copy, so only
// 4m and 7m remain.
constexpr TenpaiCase kTenpai[] = {
    { "NineGates", "1112345678999m", NoTile, true, "1m2m3m4m5m6m7m8m9m" },
    { "NineGatesExcludingAWait", "1112345678999m", 4, false, "1m2m3m4m5m6m7m8m9m" },
    { "NineGatesExcludingANonWait", "1112345678999m", 27, true, "1m2m3m4m5m6m7m8m9m" },
    { "ThirteenWayOrphans", "19m19p19s1234567z", NoTile, true, "1m9m1p9p1s9s1z2z3z4z5z6z7z" },
    { "SixPairsWaitOnTheSeventh", "1199m1199p1199s1z", NoTile, true, "1z" },
    { "FourOnesNeverWaitOnAFifth", "1111234567789m", NoTile, true, "4m7m" },
    { "OnlyAFifthHonourWouldComplete", "123456789m1111z", NoTile, false, "" },
    { "NotWaiting", "13579m2468p1357s", NoTile, false, "" },
    { "ExcludingTheLowestKind", "1112345678999m", 0, false, "1m2m3m4m5m6m7m8m9m" },
    { "ExcludingTheHighestKind", "19m19p19s1234567z", 33, false, "1m9m1p9p1s9s1z2z3z4z5z6z7z" },
    { "ExcludingAKindOfANotWaitingHand", "13579m2468p1357s", 0, false, "" },
};

TEST(CheckTenpai, Table)
{
    for (const TenpaiCase& c : kTenpai) {
        SCOPED_TRACE(c.name);
        HandState state;
        Enter(state, c.hand);
        // The search works on BaseHand, while Enter fills Hand and TileCount; both are set so that
        // the checks below can tell if the search touches the entered hand.
        state.BaseHand = Counts(c.hand);
        ASSERT_EQ(TotalTiles(state.BaseHand), 13) << c.hand;
        // A height other than zero makes any write to ResultHeight by the wait search show up.
        state.ResultHeight = 102;
        const HandState before = state;

        const TenpaiResult result = state.CheckTenpai(c.excluded);

        EXPECT_EQ(result.found, c.found) << c.hand;
        EXPECT_EQ(Names(result.waits.ToVector()), c.waits) << c.hand;
        // The last trial stays behind: BaseHand with one more tile of kind 33.
        EXPECT_EQ(ToMpsz(state.TestHand), ToMpsz(With(before.BaseHand, 33))) << c.hand;
        EXPECT_EQ(state.BaseHand, before.BaseHand) << c.hand;
        EXPECT_EQ(state.Hand, before.Hand) << c.hand;
        EXPECT_EQ(state.TileCount, before.TileCount) << c.hand;
        EXPECT_EQ(state.ResultHeight, before.ResultHeight) << c.hand;
    }
}

// The four 1z must still be four after the search: a trial that tried a fifth copy may not leave
// it behind, and the one extra tile left is that of kind 33.
TEST(CheckTenpai, FourHonoursLeaveAFifthInTheLastTrial)
{
    HandState state;
    state.BaseHand = Counts("123456789m1111z");
    state.CheckTenpai(NoTile);
    EXPECT_EQ(state.TestHand[33], 1);
    EXPECT_EQ(state.TestHand[27], 4);
}

// The same thirteen tiles clicked in opposite orders: the state keeps counts,
// so the hand, the waits and the rows come out the same.
TEST(CheckTenpai, WaitsDoNotDependOnEntryOrder)
{
    HandState forward, backward;
    Enter(forward, "1112345678999m");
    Enter(backward, "9998765432111m");
    EXPECT_EQ(forward.Hand, backward.Hand);
    const CalcOutcome ascending = forward.Calculate(FuritenRows::Hidden);
    const CalcOutcome descending = backward.Calculate(FuritenRows::Hidden);
    EXPECT_EQ(Rows(ascending.rows), "-:1m2m3m4m5m6m7m8m9m");
    EXPECT_EQ(Rows(descending.rows), Rows(ascending.rows));
    EXPECT_EQ(descending, ascending);
}

// Each row reads as discard, colon, waits, with rows in ascending order of the discard. The height
// is 34 for each row, so three rows give 102 and thirteen give 442.
struct DiscardCase {
    const char* name;
    const char* hand; // 14 tiles, entered tile by tile
    bool furiten;
    const char* rows;
    int result_height;
};

// Every discard from a complete hand waits at least on the tile just thrown, so with furiten off
// those hands list nothing. In 1234567m99p11555z, throwing 1m leaves 234m 567m 555z and the pairs
// 99p and 11z, which wait on 9p and 1z. The thrown kind is not among them, so furiten makes no
// difference.
constexpr DiscardCase kDiscards[] = {
    { "CompleteOverThirteenKinds", "123456789m123p55s", true, "1m:1m4m7m 2m:2m 3m:3m 4m:4m7m 5m:5m 6m:3m6m 7m:7m 8m:8m 9m:3m6m9m 1p:1p4p 2p:2p 3p:3p 5s:5s", 442 },
    { "CompleteOverThirteenKindsNoFuriten", "123456789m123p55s", false, "", 0 },
    { "SevenPairs", "1122m3344p5566s77z", true, "1m:1m 2m:2m 3p:3p 4p:4p 5s:5s 6s:6s 7z:7z", 238 },
    { "SevenPairsNoFuriten", "1122m3344p5566s77z", false, "", 0 },
    { "ThreeDiscardsWaitOnTheSameTwo", "1234567m99p11555z", true, "1m:9p1z 4m:9p1z 7m:9p1z", 102 },
    { "ThreeDiscardsWaitOnTheSameTwoNoFuriten", "1234567m99p11555z", false, "1m:9p1z 4m:9p1z 7m:9p1z", 102 },
    { "TwoDiscardsEachWaitingOnTheOther", "123456789m123p57s", true, "5s:7s 7s:5s", 68 },
    { "TwoDiscardsEachWaitingOnTheOtherNoFuriten", "123456789m123p57s", false, "5s:7s 7s:5s", 68 },
    { "NoDiscardWaits", "1359m159p159s1234z", true, "", 0 },
    { "NoDiscardWaitsNoFuriten", "1359m159p159s1234z", false, "", 0 },
};

TEST(CheckDiscards, Table)
{
    for (const DiscardCase& c : kDiscards) {
        SCOPED_TRACE(c.name);
        HandState state;
        Enter(state, c.hand);
        ASSERT_EQ(state.TileCount, 14) << c.hand;
        // A height left by an earlier press must not leak into this one.
        state.ResultHeight = 340;
        const HandState before = state;

        const WaitRows rows = state.CheckDiscards(c.furiten ? FuritenRows::Shown : FuritenRows::Hidden);

        EXPECT_EQ(Rows(rows), c.rows) << c.hand;
        EXPECT_EQ(state.ResultHeight, c.result_height) << c.hand;
        EXPECT_EQ(state.Hand, before.Hand) << c.hand;
        EXPECT_EQ(state.TileCount, before.TileCount) << c.hand;
        // Left behind: Hand less one tile of the highest kind held, and that
        // plus one tile of kind 33 from the last trial.
        TileIndex highest = kTileKinds - 1;
        while (state.Hand[static_cast<std::size_t>(highest)] == 0)
            --highest;
        TileCounts base = state.Hand;
        --base[static_cast<std::size_t>(highest)];
        EXPECT_EQ(ToMpsz(state.BaseHand), ToMpsz(base)) << c.hand;
        EXPECT_EQ(state.TestHand, With(base, 33)) << c.hand << ": " << ToMpsz(state.TestHand);
    }
}

} // namespace
