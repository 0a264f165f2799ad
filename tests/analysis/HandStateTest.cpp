// The four hand operations: what each accepts, and that a refusal leaves every
// field as it was.

#include "analysis/HandState.h"
#include "tests/analysis/TestHands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

namespace {

// Chooses which HandState operation a table row runs, so that accepted and refused calls of all
// three go through the same checks.
enum class Op { Add,
    Remove,
    Slot };

struct OpCase {
    const char* name;
    const char* hand; // entered tile by tile first
    Op op;
    // A tile kind for Add and Remove, a position in the displayed hand for Slot. It is a plain int
    // so that the table can pass values far outside either range.
    int arg;
    bool accepted;
    const char* after; // Hand afterwards
};

// Kinds run from 0 for 1m to 33 for 7z; 34 and 35 must be refused. A slot counts tiles in kind
// order: in 115m111z slots 0 and 1 are 1m, slot 2 is 5m and slots 3 to 5 are 1z, so slot 6 is the
// first one past the end. In 7z1m slot 0 is therefore the 1m, although 7z went in first.
constexpr OpCase kOps[] = {
    { "FullHandRefusesKindWithFewerThanFour", "123456789m12345p", Op::Add, 9, false, "123456789m12345p" },
    { "FullHandRefusesKindNotHeld", "123456789m12345p", Op::Add, 33, false, "123456789m12345p" },
    { "ThirteenTilesTakeAFourteenth", "123456789m1234p", Op::Add, 33, true, "123456789m1234p7z" },
    { "FullKindRefused", "1111m", Op::Add, 0, false, "1111m" },
    { "FullKindOfRedFivesRefused", "5505m", Op::Add, 4, false, "5555m" },
    { "OtherKindBesideFullKind", "1111m", Op::Add, 1, true, "11112m" },
    { "BlankCellAddRefused", "123m", Op::Add, 34, false, "123m" },
    { "LastCellAddRefused", "123m", Op::Add, 35, false, "123m" },
    { "BlankCellRemoveRefused", "123m", Op::Remove, 34, false, "123m" },
    { "LastCellRemoveRefused", "123m", Op::Remove, 35, false, "123m" },
    { "NegativeAddRefused", "123m", Op::Add, -1, false, "123m" },
    { "NegativeRemoveRefused", "123m", Op::Remove, -1, false, "123m" },
    { "HugeAddRefused", "123m", Op::Add, INT_MAX, false, "123m" },
    { "MostNegativeAddRefused", "123m", Op::Add, INT_MIN, false, "123m" },
    { "MostNegativeRemoveRefused", "123m", Op::Remove, INT_MIN, false, "123m" },
    { "LowestKindAdded", "123m", Op::Add, 0, true, "1123m" },
    { "HighestKindAdded", "123m", Op::Add, 33, true, "123m7z" },
    { "RemoveKindNotHeldRefused", "123m", Op::Remove, 5, false, "123m" },
    { "RemoveHeldKind", "1123m", Op::Remove, 0, true, "123m" },
    { "RemoveLastOfKind", "123m7z", Op::Remove, 33, true, "123m" },
    { "SlotInsideFirstKind", "115m111z", Op::Slot, 0, true, "15m111z" },
    { "SlotOfSingleKind", "115m111z", Op::Slot, 2, true, "11m111z" },
    { "SlotStartingLastKind", "115m111z", Op::Slot, 3, true, "115m11z" },
    { "LastSlot", "115m111z", Op::Slot, 5, true, "115m11z" },
    { "SlotPastLastTileRefused", "115m111z", Op::Slot, 6, false, "115m111z" },
    { "NegativeSlotRefused", "115m111z", Op::Slot, -1, false, "115m111z" },
    { "HugeSlotRefused", "115m111z", Op::Slot, INT_MAX, false, "115m111z" },
    { "MostNegativeSlotRefused", "115m111z", Op::Slot, INT_MIN, false, "115m111z" },
    { "SlotFollowsKindOrderNotEntryOrder", "7z1m", Op::Slot, 0, true, "7z" },
    { "SlotOnEmptyHandRefused", "", Op::Slot, 0, false, "" },
    { "FourteenthSlotOfFullHand", "123456789m12345p", Op::Slot, 13, true, "123456789m1234p" },
};

TEST(HandOperations, Table)
{
    for (const OpCase& c : kOps) {
        SCOPED_TRACE(c.name);
        HandState state;
        Enter(state, c.hand);
        // Give the working fields values of their own, so that any write shows.
        state.TestHand.fill(3);
        state.BaseHand.fill(-2);
        state.ResultHeight = 238;
        // Taken after the working fields are filled, so the checks below compare with those marked
        // values and not with zeros.
        const HandState before = state;

        bool accepted = false;
        switch (c.op) {
        case Op::Add:
            accepted = state.AddTile(c.arg);
            break;
        case Op::Remove:
            accepted = state.RemoveTile(c.arg);
            break;
        case Op::Slot:
            accepted = state.RemoveAtSlot(c.arg);
            break;
        }

        EXPECT_EQ(accepted, c.accepted) << c.hand;
        // Both sides go through the same text form, so the order of entry does not matter and a
        // red five written as 0 compares equal to a plain five.
        EXPECT_EQ(ToMpsz(state.Hand), ToMpsz(Counts(c.after))) << c.hand;
        // The stored total must follow every accepted change. It is compared with a fresh sum of
        // the counts, not with a number from the table.
        EXPECT_EQ(state.TileCount, TotalTiles(state.Hand)) << Describe(state);
        // The working arrays and the height belong to the calculation, so they must stay as they
        // were even when the operation is accepted.
        EXPECT_EQ(state.TestHand, before.TestHand);
        EXPECT_EQ(state.BaseHand, before.BaseHand);
        EXPECT_EQ(state.ResultHeight, before.ResultHeight);
        // A refusal has to leave the whole state alone, so here the hand and its total are
        // compared with the snapshot as well.
        if (!c.accepted) {
            EXPECT_TRUE(SameState(state, before)) << Describe(before) << " became " << Describe(state);
        }
    }
}

TEST(HandOperations, FreshStateIsAllZero)
{
    // A const object without an initializer compiles only if the type supplies its own defaults,
    // so the zeros checked here come from HandState and not from the test.
    const HandState state;
    EXPECT_EQ(state.Hand, TileCounts {});
    EXPECT_EQ(state.TestHand, TileCounts {});
    EXPECT_EQ(state.BaseHand, TileCounts {});
    EXPECT_EQ(state.TileCount, 0);
    EXPECT_EQ(state.ResultHeight, 0);
}

TEST(HandOperations, EmptyHandRefusesEveryRemoval)
{
    HandState state;
    const HandState before = state;
    // Goes past both ends of the kinds 0 to 33 and takes in 34 and 35. With no tiles held, even
    // slot 0 is out of range.
    for (int k = -2; k <= 36; ++k) {
        EXPECT_FALSE(state.RemoveTile(k)) << k;
        EXPECT_FALSE(state.RemoveAtSlot(k)) << k;
    }
    EXPECT_TRUE(SameState(state, before)) << Describe(state);
}

TEST(HandOperations, SixTileStripTakenApartSlotBySlot)
{
    // Two 1m, one 6m, three 1z: slots 0-1 show 1m, slot 2 6m, slots 3-5 1z.
    HandState state;
    Enter(state, "116m111z");
    // Removing the 6m closes the gap, so the 1z tiles move from slots 3-5 to slots 2-4. Slot 4 is
    // then the last 1z, and once that is gone only slots 0-3 are left and the same number is
    // refused.
    EXPECT_TRUE(state.RemoveAtSlot(2));
    EXPECT_EQ(ToMpsz(state.Hand), "11m111z");
    EXPECT_TRUE(state.RemoveAtSlot(4));
    EXPECT_EQ(ToMpsz(state.Hand), "11m11z");
    EXPECT_FALSE(state.RemoveAtSlot(4));
    EXPECT_FALSE(state.RemoveAtSlot(-1));
    EXPECT_EQ(state.TileCount, 4);
}

TEST(HandOperations, ClearHandKeepsResultHeightAndWorkingArrays)
{
    HandState state;
    Enter(state, "123456789m123p55s");
    state.Calculate(FuritenRows::Shown);
    ASSERT_EQ(state.ResultHeight, 442);
    const HandState before = state;

    state.ClearHand();

    EXPECT_EQ(state.Hand, TileCounts {});
    EXPECT_EQ(state.TileCount, 0);
    EXPECT_EQ(state.ResultHeight, 442);
    EXPECT_EQ(state.TestHand, before.TestHand);
    EXPECT_EQ(state.BaseHand, before.BaseHand);
    // A press on the empty hand analyses nothing and shows the kept height.
    EXPECT_EQ(state.Calculate(FuritenRows::Hidden).image_height, 442);
}

} // namespace

namespace {

// A window's hand entered by clicks and the same hand made at once: every
// field alike, and so is every press of the calculate button after them. The
// hands are random click orders of 0 to 14 tiles, many near complete.
TEST(HandEntered, SameStateAndPressAsTheClicksTileByTile)
{
    std::mt19937_64 rng(20261218);
    std::uniform_int_distribution<int> kind(0, kTileKinds - 1);
    for (int n = 0; n < 200000; ++n) {
        const int tiles = n % 15 < 3 ? n % 15 : 13 + n % 2;
        std::vector<TileIndex> clicks;
        TileCounts counts {};
        while (static_cast<int>(clicks.size()) < tiles) {
            // Runs and pairs as well as strays, so that many hands wait.
            const int k = kind(rng);
            const int step = k < kFirstHonour && k % 9 <= 6 && n % 3 == 0 ? 1 : 0;
            for (int i = 0; i < 3 && static_cast<int>(clicks.size()) < tiles; ++i) {
                const int t = k + step * i;
                if (counts[t] < kMaxCopies) {
                    ++counts[t];
                    clicks.push_back(t);
                }
            }
        }
        std::shuffle(clicks.begin(), clicks.end(), rng);
        HandState clicked;
        for (TileIndex k : clicks)
            ASSERT_TRUE(clicked.AddTile(k));
        HandState entered = HandState::Entered(counts);
        const auto same = [&] {
            return clicked.Hand == entered.Hand && clicked.TileCount == entered.TileCount
                && clicked.TestHand == entered.TestHand && clicked.BaseHand == entered.BaseHand
                && clicked.ResultHeight == entered.ResultHeight;
        };
        ASSERT_TRUE(same()) << ToMpsz(counts);
        const FuritenRows furiten = n % 2 == 1 ? FuritenRows::Shown : FuritenRows::Hidden;
        ASSERT_EQ(clicked.Calculate(furiten), entered.Calculate(furiten)) << ToMpsz(counts);
        ASSERT_TRUE(same()) << ToMpsz(counts);
    }
}

} // namespace
