// The analysis judged against an exact recursive search (Oracle.h): every
// one-suit shape, a million hands from a shuffled wall, and the waits and
// discard rows of random and nearly complete hands.

#include "analysis/HandState.h"
#include "tests/analysis/Oracle.h"
#include "tests/analysis/TestHands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kMaxReported = 10;

bool EngineComplete(const TileCounts& hand)
{
    HandState state;
    state.TestHand = hand;
    return state.CheckAgari();
}

TEST(Oracle, AgreesWithTheWorkedHands)
{
    // The judge is checked on hands whose answers are known by hand.
    const std::pair<const char*, bool> known[] = {
        { "11123455678999m", true },
        { "11112233m456p789s", true },
        { "12333456m789p111z", true },
        { "11223344556677m", true },
        { "1133557799m1122z", true },
        { "19m19p19s11234567z", true },
        { "111133557799m11z", false },
        { "123456789m11112z", false },
        { "89m1234567p111s11z", false },
        { "124569m111p234s11z", false },
        { "159m19p19s1123456z", false },
        { "22334455m111222p", true }, // pair of 2m, 345m 345m
    };
    for (const auto& [hand, complete] : known)
        EXPECT_EQ(oracle::IsComplete(Counts(hand)), complete) << hand;
    EXPECT_EQ(Names(oracle::Waits(Counts("1112345678999m"))), "1m2m3m4m5m6m7m8m9m");
    EXPECT_EQ(Names(oracle::Waits(Counts("1111234567789m"))), "4m7m");
}

// Every count vector of 0..4 on the nine kinds of one suit whose total can
// belong to a complete hand, made up to 14 tiles with honour triplets (and an
// honour pair when the suit's total is a multiple of 3). The suit used turns
// with the shape so that all three suits are covered.
template <typename Visit>
void ForEachOneSuitShape(int total_mod_3, int hand_tiles, Visit visit)
{
    oracle::ForEachSuitVector([&](TileCounts hand, int total) {
        if (total > hand_tiles || total % 3 != total_mod_3 || total == 0)
            return;
        int honour = 27;
        int missing = hand_tiles - total;
        if (missing % 3 == 2) {
            hand[33] = 2;
            missing -= 2;
        }
        for (; missing >= 3; missing -= 3)
            hand[static_cast<std::size_t>(honour++)] = 3;
        visit(hand);
    });
}

TEST(Exactness, EveryOneSuitShapeHoldingThePair)
{
    int checked = 0, complete = 0, wrong = 0;
    ForEachOneSuitShape(2, 14, [&](const TileCounts& hand) {
        ++checked;
        const bool expected = oracle::IsComplete(hand);
        complete += expected;
        if (EngineComplete(hand) != expected && ++wrong <= kMaxReported)
            ADD_FAILURE() << ToMpsz(hand) << ": expected " << (expected ? "complete" : "not complete");
    });
    EXPECT_EQ(wrong, 0) << "of " << checked << " hands";
    // Every shape was visited: the number of count vectors of 0..4 on nine
    // kinds with totals 2, 5, 8, 11 and 14.
    EXPECT_EQ(checked, 180387);
    EXPECT_GT(complete, 1000); // the shapes do exercise complete hands
}

TEST(Exactness, EveryOneSuitShapeWithAnHonourPair)
{
    int checked = 0, wrong = 0;
    ForEachOneSuitShape(0, 14, [&](const TileCounts& hand) {
        ++checked;
        const bool expected = oracle::IsComplete(hand);
        if (EngineComplete(hand) != expected && ++wrong <= kMaxReported)
            ADD_FAILURE() << ToMpsz(hand) << ": expected " << (expected ? "complete" : "not complete");
    });
    EXPECT_EQ(wrong, 0) << "of " << checked << " hands";
    EXPECT_EQ(checked, 92617); // totals 3, 6, 9 and 12
}

TEST(Exactness, EveryOneSuitShapeWaits)
{
    // Suit totals 1, 4, 7, 10 and 13 made up to 13 tiles: the wait search
    // against trying each kind with the judge.
    int checked = 0, wrong = 0;
    ForEachOneSuitShape(1, 13, [&](const TileCounts& hand) {
        ++checked;
        HandState state;
        state.BaseHand = hand;
        const TenpaiResult result = state.CheckTenpai(NoTile);
        const std::vector<TileIndex> expected = oracle::Waits(hand);
        if ((result.waits.ToVector() != expected || result.found != !expected.empty()) && ++wrong <= kMaxReported)
            ADD_FAILURE() << ToMpsz(hand) << ": waits " << Names(result.waits.ToVector()) << ", expected " << Names(expected);
    });
    EXPECT_EQ(wrong, 0) << "of " << checked << " hands";
    EXPECT_EQ(checked, 132345); // totals 1, 4, 7, 10 and 13
}

TEST(Exactness, MillionHandsFromAWall)
{
    oracle::Wall wall(20261218);
    int complete = 0, wrong = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        const TileCounts hand = wall.Deal(14);
        const bool expected = oracle::IsComplete(hand);
        complete += expected;
        if (EngineComplete(hand) != expected && ++wrong <= kMaxReported)
            ADD_FAILURE() << ToMpsz(hand) << ": expected " << (expected ? "complete" : "not complete");
    }
    EXPECT_EQ(wrong, 0);
    RecordProperty("complete", complete);
}

TEST(Exactness, NearlyCompleteHands)
{
    oracle::Wall wall(7);
    int complete = 0, wrong = 0;
    for (int i = 0; i < 300'000; ++i) {
        const TileCounts hand = i % 2 ? wall.Complete() : wall.NearComplete();
        const bool expected = oracle::IsComplete(hand);
        complete += expected;
        if (EngineComplete(hand) != expected && ++wrong <= kMaxReported)
            ADD_FAILURE() << ToMpsz(hand) << ": expected " << (expected ? "complete" : "not complete");
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(complete, 150'000);
}

// What the calculation must list for a 14-tile hand, by the judge: one row
// for every kind held (ascending) whose discard leaves waits, unless furiten
// is off and the discarded kind is one of them.
WaitRows ExpectedRows(const TileCounts& hand, bool furiten)
{
    WaitRows rows;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        if (hand[static_cast<std::size_t>(k)] == 0)
            continue;
        TileCounts thirteen = hand;
        --thirteen[static_cast<std::size_t>(k)];
        std::vector<TileIndex> waits = oracle::Waits(thirteen);
        const bool own_kind = std::find(waits.begin(), waits.end(), k) != waits.end();
        if (!waits.empty() && (furiten || !own_kind))
            rows.push_back(WaitRow { k, std::move(waits) });
    }
    return rows;
}

// Checks one press on a fresh state against the judge; false on a mismatch.
bool PressAgrees(const TileCounts& hand, bool furiten)
{
    HandState state;
    for (TileIndex k = 0; k < kTileKinds; ++k)
        for (int c = 0; c < hand[static_cast<std::size_t>(k)]; ++c)
            state.AddTile(k);
    const CalcOutcome outcome = state.Calculate(FuritenIf(furiten));
    const std::string shown = ToMpsz(hand) + (furiten ? " with furiten" : "");
    bool agrees = true;
    const auto check = [&](bool ok, const std::string& what) {
        if (!ok) {
            ADD_FAILURE() << shown << ": " << what;
            agrees = false;
        }
    };
    if (TotalTiles(hand) == 14) {
        const bool complete = oracle::IsComplete(hand);
        check(outcome.header == (complete ? ResultHeader::Complete : ResultHeader::None), "header");
        const WaitRows expected = ExpectedRows(hand, furiten);
        check(outcome.rows == expected, "rows " + Rows(outcome.rows) + ", expected " + Rows(expected));
        check(outcome.result_height == 34 * static_cast<int>(expected.size()), "result height");
        check(outcome.image_height == (complete ? 20 : 0) + outcome.result_height, "image height");
        // Every discard not listed leaves no wait, or (furiten off) waits
        // that include the discarded kind itself.
        for (TileIndex k = 0; k < kTileKinds; ++k) {
            if (hand[static_cast<std::size_t>(k)] == 0)
                continue;
            const bool listed = std::any_of(outcome.rows.begin(), outcome.rows.end(), [&](const WaitRow& r) { return r.discard == k; });
            if (listed)
                continue;
            TileCounts thirteen = hand;
            --thirteen[static_cast<std::size_t>(k)];
            const std::vector<TileIndex> waits = oracle::Waits(thirteen);
            const bool own_kind = std::find(waits.begin(), waits.end(), k) != waits.end();
            check(waits.empty() || (!furiten && own_kind), "unlisted discard " + TileName(k) + " waits on " + Names(waits));
        }
    } else {
        const std::vector<TileIndex> waits = oracle::Waits(hand);
        if (waits.empty()) {
            check(outcome.header == ResultHeader::NotWaiting && outcome.rows.empty(), "not waiting expected");
            check(outcome.result_height == 0 && outcome.image_height == 20, "heights of not waiting");
        } else {
            check(outcome.header == ResultHeader::None, "no header expected");
            check(outcome.rows.size() == 1 && !outcome.rows[0].discard && outcome.rows[0].waits == waits,
                "waits " + Rows(outcome.rows) + ", expected " + Names(waits));
            check(outcome.result_height == 34 && outcome.image_height == 34, "heights of one row");
        }
    }
    return agrees;
}

// The brute-force comparison is split into shards that ctest runs side by side.
constexpr int kShards = 8;

class RandomPresses : public ::testing::TestWithParam<int> { };

TEST_P(RandomPresses, AgreeWithBruteForce)
{
    // 100,000 hands of 14 and 100,000 of 13 from the wall, over all shards;
    // furiten alternates (it can matter only for complete hands, which the
    // next test gives plenty of).
    oracle::Wall wall(1000 + static_cast<std::uint64_t>(GetParam()));
    int wrong = 0;
    for (int i = 0; i < 100'000 / kShards && wrong < kMaxReported; ++i) {
        wrong += !PressAgrees(wall.Deal(14), i % 2 == 0);
        wrong += !PressAgrees(wall.Deal(13), false);
    }
    EXPECT_EQ(wrong, 0);
}

TEST_P(RandomPresses, NearlyCompleteAgreeWithBruteForce)
{
    oracle::Wall wall(2000 + static_cast<std::uint64_t>(GetParam()));
    int wrong = 0;
    for (int i = 0; i < 20'000 / kShards && wrong < kMaxReported; ++i) {
        const TileCounts hand = i % 2 ? wall.Complete() : wall.NearComplete();
        wrong += !PressAgrees(hand, true);
        wrong += !PressAgrees(hand, false);
        // The same hand less one tile: a 13-tile hand that often waits.
        TileCounts thirteen = hand;
        for (TileIndex k = wall.Uniform(0, 33);; k = (k + 1) % kTileKinds) {
            if (thirteen[static_cast<std::size_t>(k)] > 0) {
                --thirteen[static_cast<std::size_t>(k)];
                break;
            }
        }
        wrong += !PressAgrees(thirteen, false);
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomPresses, ::testing::Range(0, kShards));

} // namespace
