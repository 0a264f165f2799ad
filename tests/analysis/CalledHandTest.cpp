// The analyses of a hand with calls: the regular form alone, the size counted
// three a call, and no wait (nor draw) on a kind whose four copies are all in
// the hand and its calls; judged on named hands and against the exact search
// of tests/analysis/Oracle.h over random hands with random calls.

#include "analysis/CalledHand.h"
#include "analysis/Mpsz.h"
#include "tests/analysis/Oracle.h"
#include "tests/analysis/TestHands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

// The kind of a tile's name, "5m".
TileIndex Kind(const char* name)
{
    return ParseMpsz(name).hand.tiles[0];
}

// A dealt hand in mpsz, its calls after it.
std::string Describe(const TileCounts& concealed, const Melds& calls)
{
    std::string text = ToMpsz(concealed);
    for (const Meld& call : calls)
        text += " " + ToMpsz(call);
    return text;
}

struct CalledCase {
    const char* name;
    const char* hand; // mpsz with calls
    bool furiten;
    ResultHeader header;
    const char* rows;
};

constexpr CalledCase kCalledHands[] = {
    { "WaitsBesideAPon", "23m456p789s55z [777=z]", false, ResultHeader::None, "-:1m4m" },
    { "ClosedQuadIsOneSet", "123m456p789s5m (1111z)", false, ResultHeader::None, "-:5m" },
    { "FourCallsWaitOnTheLastTile", "5m [123p] [456p] [789p] [111z]", false, ResultHeader::None, "-:5m" },
    { "TankiOnACopyLeft", "2m [111-m] [234p] [567s] [789s]", false, ResultHeader::None, "-:2m" },
    { "TankiOnTheFourthCopyIsNoWait", "1m [111-m] [234p] [567s] [789s]", false, ResultHeader::NotWaiting, "" },
    { "KanchanOnCopiesInCalls", "13m55p [2-34m] [222+z] [789s]", false, ResultHeader::None, "-:2m" },
    { "KanchanOnTheFourthCopyIsNoWait", "13m55p [2-34m] [222+m] [789s]", false, ResultHeader::NotWaiting, "" },
    // Seven pairs and thirteen orphans need every tile concealed.
    { "PairsAndASingleAreNoSevenPairs", "1122m33p4s [123s] [777z]", false, ResultHeader::NotWaiting, "" },
    { "PairsBesideAClosedQuad", "1133m5577p99s (1111z)", false, ResultHeader::NotWaiting, "" },
    { "OrphansBesideACall", "19m19p19s1234z [666z]", false, ResultHeader::NotWaiting, "" },
    { "CompleteWithAPon", "234m406p2234s2s [777=z]", true, ResultHeader::Complete,
        "2m:2m5m 3m:3m 4m:1m4m 4p:4p7p 5p:5p 6p:3p6p 2s:2s5s 3s:3s4s 4s:1s3s4s" },
    // Complete: every discard waits on its own kind.
    { "CompleteWithAPonNoFuriten", "234m406p2234s2s [777=z]", false, ResultHeader::Complete, "" },
    { "FourCallsComplete", "55m [123p] [456p] [789p] [111z]", true, ResultHeader::Complete, "5m:5m" },
    { "FourCallsCompleteNoFuriten", "55m [123p] [456p] [789p] [111z]", false, ResultHeader::Complete, "" },
    { "DiscardLeavingALiveWait", "12m44p9s [333-m] [678s] [789s]", false, ResultHeader::None, "9s:3m" },
    { "DiscardLeavingOnlyTheFourthCopy", "12m44p9s [333-m] [3-45m] [789s]", false, ResultHeader::None, "" },
    { "NotWaitingAfterAnyDiscard", "159m19p [123s] [456s] [789s]", false, ResultHeader::None, "" },
    // Other sizes are not analysed.
    { "TwelveTiles", "123456789p [123m]", false, ResultHeader::None, "" },
    { "ElevenTiles", "12345678p [123m]", false, ResultHeader::None, "" },
};

TEST(CalculateWithCalls, NamedHands)
{
    for (const CalledCase& c : kCalledHands) {
        SCOPED_TRACE(c.name);
        const MpszParse parsed = ParseMpsz(c.hand);
        ASSERT_TRUE(parsed.ok) << c.hand << ": " << parsed.error;
        const CalcOutcome outcome = CalculateWithCalls(parsed.hand.Counts(), parsed.hand.calls, c.furiten ? FuritenRows::Shown : FuritenRows::Hidden);
        EXPECT_EQ(outcome.header, c.header) << c.hand;
        EXPECT_EQ(Rows(outcome.rows), c.rows) << c.hand;
        const int header = c.header == ResultHeader::None ? 0 : kHeaderHeight;
        EXPECT_EQ(outcome.header_height, header) << c.hand;
        EXPECT_EQ(outcome.result_height, kRowHeight * static_cast<int>(outcome.rows.size())) << c.hand;
        EXPECT_EQ(outcome.image_height, header + outcome.result_height) << c.hand;
    }
}

// Random calls dealt first from a full wall, the concealed tiles from what is
// left, so that no kind is held more than four times in all.
struct DealtHand {
    TileCounts concealed {};
    Melds calls;
};

DealtHand Deal(std::mt19937_64& rng, int size)
{
    for (;;) {
        DealtHand dealt;
        TileCounts wall {};
        wall.fill(kMaxCopies);
        const int calls = std::uniform_int_distribution<int>(1, 4)(rng);
        bool fits = true;
        for (int i = 0; i < calls && fits; ++i) {
            Meld call;
            const int shape = std::uniform_int_distribution<int>(0, 3)(rng);
            call.kind = static_cast<MeldKind>(shape);
            if (call.kind == MeldKind::Chi) {
                const int suit = std::uniform_int_distribution<int>(0, kSuits - 1)(rng);
                call.first = KindOf(suit, std::uniform_int_distribution<int>(1, kSuitKinds - 2)(rng));
                call.called = call.first + std::uniform_int_distribution<int>(0, 2)(rng);
                call.from = CalledFrom::Left;
            } else {
                call.first = std::uniform_int_distribution<TileIndex>(0, kTileKinds - 1)(rng);
                call.called = call.kind == MeldKind::ClosedQuad ? NoTile : call.first;
                call.from = call.kind == MeldKind::ClosedQuad ? CalledFrom::None : CalledFrom::Across;
            }
            TileCounts taken {};
            call.AddTo(taken);
            for (TileIndex k = 0; k < kTileKinds; ++k) {
                wall[static_cast<std::size_t>(k)] -= taken[static_cast<std::size_t>(k)];
                fits = fits && wall[static_cast<std::size_t>(k)] >= 0;
            }
            dealt.calls.items[static_cast<std::size_t>(dealt.calls.count++)] = call;
        }
        const int concealed = size - 3 * calls;
        if (!fits || concealed < 0)
            continue;
        // Near-complete hands now and then: tiles of few kinds close together.
        const bool close = std::uniform_int_distribution<int>(0, 1)(rng) == 0;
        const TileIndex low = std::uniform_int_distribution<TileIndex>(0, kTileKinds - 7)(rng);
        for (int t = 0; t < concealed;) {
            const TileIndex k = close ? low + std::uniform_int_distribution<TileIndex>(0, 6)(rng)
                                      : std::uniform_int_distribution<TileIndex>(0, kTileKinds - 1)(rng);
            if (wall[static_cast<std::size_t>(k)] == 0)
                continue;
            --wall[static_cast<std::size_t>(k)];
            ++dealt.concealed[static_cast<std::size_t>(k)];
            ++t;
        }
        return dealt;
    }
}

// The regular-form waits of `waiting` by trial, a kind whose four copies are
// in `all` (the hand and its calls) left out.
std::vector<TileIndex> OracleWaits(const TileCounts& waiting, const TileCounts& all)
{
    std::vector<TileIndex> waits;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        if (all[static_cast<std::size_t>(k)] >= kMaxCopies)
            continue;
        TileCounts trial = waiting;
        ++trial[static_cast<std::size_t>(k)];
        if (oracle::StandardForm(trial))
            waits.push_back(k);
    }
    return waits;
}

TEST(CalculateWithCalls, AgreesWithTheExactSearch)
{
    std::mt19937_64 rng(20);
    int complete = 0;
    int waiting = 0;
    for (int i = 0; i < 20000; ++i) {
        const int size = i % 2 == 0 ? kMaxTilesInHand : kMaxTilesInHand - 1;
        const DealtHand dealt = Deal(rng, size);
        TileCounts all = dealt.concealed;
        dealt.calls.AddTo(all);
        const std::string hand = Describe(dealt.concealed, dealt.calls);
        const bool furiten = i % 4 < 2;
        const CalcOutcome outcome = CalculateWithCalls(dealt.concealed, dealt.calls, furiten ? FuritenRows::Shown : FuritenRows::Hidden);
        std::vector<WaitRow> rows;
        ResultHeader header = ResultHeader::None;
        if (size == kMaxTilesInHand - 1) {
            const std::vector<TileIndex> waits = OracleWaits(dealt.concealed, all);
            if (waits.empty())
                header = ResultHeader::NotWaiting;
            else
                rows.push_back(WaitRow { std::nullopt, waits });
        } else {
            if (oracle::StandardForm(dealt.concealed))
                header = ResultHeader::Complete;
            for (TileIndex d = 0; d < kTileKinds; ++d) {
                if (dealt.concealed[static_cast<std::size_t>(d)] == 0)
                    continue;
                TileCounts less = dealt.concealed;
                --less[static_cast<std::size_t>(d)];
                TileCounts all_less = all;
                --all_less[static_cast<std::size_t>(d)];
                const std::vector<TileIndex> waits = OracleWaits(less, all_less);
                const bool own = std::find(waits.begin(), waits.end(), d) != waits.end();
                if (!waits.empty() && (furiten || !own))
                    rows.push_back(WaitRow { d, waits });
            }
        }
        ASSERT_EQ(outcome.header, header) << hand;
        ASSERT_EQ(Rows(outcome.rows), Rows(rows)) << hand;
        complete += header == ResultHeader::Complete;
        waiting += !rows.empty();
    }
    // The deal reaches the answers worth judging.
    EXPECT_GT(complete, 400);
    EXPECT_GT(waiting, 3000);
}

TEST(DropExhaustedDraws, TakesOutTheKindsThatCannotCome)
{
    EfficiencyTable table;
    table.count = 2;
    table.rows[0] = EfficiencyRow { Kind("9s"), 0, TileSet((std::uint64_t { 1 } << Kind("3m")) | (std::uint64_t { 1 } << Kind("6m"))), 4, true };
    table.rows[1] = EfficiencyRow { Kind("1m"), 1, TileSet(std::uint64_t { 1 } << Kind("3m")), 0, false };
    TileSet river;
    river.Insert(Kind("3m"));
    TileSet exhausted;
    exhausted.Insert(Kind("3m"));
    DropExhaustedDraws(table, exhausted, river);
    EXPECT_EQ(table.rows[0].tiles.Bits(), std::uint64_t { 1 } << Kind("6m"));
    EXPECT_FALSE(table.rows[0].furiten); // the river's 3m is no longer among its waits
    EXPECT_TRUE(table.rows[1].tiles.Empty());
    EXPECT_EQ(table.rows[0].total, 4);
}

TEST(ExhaustedKinds, CountTheCallsTiles)
{
    const MpszParse parsed = ParseMpsz("1m5p [111-m] [4-06p] (5555s)");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    TileSet expected;
    expected.Insert(Kind("1m"));
    expected.Insert(Kind("5s"));
    EXPECT_EQ(ExhaustedKinds(parsed.hand.Counts(), parsed.hand.calls), expected);
}

} // namespace
