// The splits of a finished hand and the shapes of its wait: named hands as a
// table, then every one-suit waiting shape and random waiting hands judged
// against a plain enumeration (SplitOracle.h).

#include "analysis/Explain.h"
#include "analysis/HandState.h"
#include "analysis/SplitSearch.h"
#include "tests/analysis/Oracle.h"
#include "tests/analysis/SplitOracle.h"
#include "tests/analysis/TestHands.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kMaxReported = 10;

std::string SplitText(const HandSplit& split)
{
    std::string text;
    if (split.form == SplitForm::SevenPairs)
        text = "pairs";
    else if (split.form == SplitForm::ThirteenOrphans)
        text = "orphans";
    for (int i = 0; i < split.block_count; ++i) {
        const Block& block = split.blocks[static_cast<std::size_t>(i)];
        if (!text.empty())
            text += ' ';
        if (block.kind == BlockKind::Pair)
            text += oracle::PairText(block.first);
        else
            text += oracle::SetText(block.kind == BlockKind::Run, block.first);
    }
    return text;
}

// The shapes' names in the test tables, in the order of WaitShape.
const char* ShapeWord(WaitShape shape)
{
    static constexpr const char* kWords[] = { "tanki", "shanpon", "kanchan", "penchan", "ryanmen", "kokushi", "kokushi13" };
    static_assert(std::size(kWords) == static_cast<std::size_t>(WaitShape::Kokushi13) + 1);
    return kWords[static_cast<std::size_t>(shape)];
}

// "11z 123m 456p 789s 555z ryanmen | ..." for every split of the wait.
std::string ExplainText(const WaitExplanation& explanation)
{
    std::string text;
    for (const ExplainedSplit& split : explanation.splits) {
        if (!text.empty())
            text += " | ";
        text += SplitText(split.split);
        for (int i = 0; i < split.readings.count; ++i)
            text += std::string(" ") + ShapeWord(split.readings.shapes[static_cast<std::size_t>(i)]);
    }
    return text;
}

std::string WaitText(const std::string& thirteen, const std::string& wait)
{
    return ExplainText(ExplainWait(Counts(thirteen), ParseMpsz(wait).hand.tiles[0]));
}

// The tiles a split is made of, counted from its blocks alone.
TileCounts TilesOf(const HandSplit& split)
{
    TileCounts tiles {};
    if (split.form == SplitForm::ThirteenOrphans)
        for (TileIndex k : kOrphanKinds)
            ++tiles[static_cast<std::size_t>(k)];
    for (int i = 0; i < split.block_count; ++i) {
        const Block& block = split.blocks[static_cast<std::size_t>(i)];
        const int size = block.kind == BlockKind::Pair ? (split.form == SplitForm::ThirteenOrphans ? 1 : 2) : 3;
        for (int j = 0; j < size; ++j)
            ++tiles[static_cast<std::size_t>(block.first + (block.kind == BlockKind::Run ? j : 0))];
    }
    return tiles;
}

// Checks the splits of thirteen + wait against the plain enumeration: the
// same splits in the same order, each made of exactly the 14 tiles, each
// with one reading a distinct block holding the wait. False on a mismatch.
bool WaitAgrees(const TileCounts& thirteen, TileIndex wait)
{
    TileCounts fourteen = thirteen;
    ++fourteen[static_cast<std::size_t>(wait)];
    const std::vector<std::string> expected = oracle::AllSplits(fourteen);
    const WaitExplanation explanation = ExplainWait(thirteen, wait);
    std::vector<std::string> found;
    bool agrees = true;
    for (const ExplainedSplit& split : explanation.splits) {
        found.push_back(SplitText(split.split));
        agrees = agrees && TilesOf(split.split) == fourteen;
        int holding = 0;
        for (int i = 0; i < split.split.block_count; ++i) {
            const Block& block = split.split.blocks[static_cast<std::size_t>(i)];
            holding += block.Holds(wait) && (i == 0 || !(split.split.blocks[static_cast<std::size_t>(i - 1)] == block));
        }
        if (split.split.form != SplitForm::Regular)
            holding = 1; // seven pairs and thirteen orphans read the wait once
        agrees = agrees && split.readings.count == holding;
    }
    agrees = agrees && found == expected && !expected.empty();
    if (!agrees) {
        std::string wanted;
        for (const std::string& s : expected)
            wanted += (wanted.empty() ? "" : " | ") + s;
        ADD_FAILURE() << ToMpsz(thirteen) << " + " << TileName(wait) << ": found " << ExplainText(explanation) << "; expected " << wanted;
    }
    return agrees;
}

struct ShapeCase {
    const char* name;
    const char* hand; // 13 tiles
    const char* wait;
    const char* splits; // every split with its readings, " | " between splits
};

const ShapeCase kShapes[] = {
    { "Ryanmen", "23m456p789s11z555z", "1m", "11z 123m 456p 789s 555z ryanmen" },
    { "RyanmenOtherEnd", "23m456p789s11z555z", "4m", "11z 234m 456p 789s 555z ryanmen" },
    { "Kanchan", "13m456p789s11z555z", "2m", "11z 123m 456p 789s 555z kanchan" },
    { "PenchanBelow", "12m456p789s11z555z", "3m", "11z 123m 456p 789s 555z penchan" },
    { "PenchanAbove", "89m456p789s11z555z", "7m", "11z 789m 456p 789s 555z penchan" },
    { "Tanki", "123m456p789s1555z", "1z", "11z 123m 456p 789s 555z tanki" },
    { "Shanpon", "123m456p789s1155z", "5z", "11z 123m 456p 789s 555z shanpon" },
    { "ShanponOtherPair", "123m456p789s1155z", "1z", "55z 123m 456p 789s 111z shanpon" },
    // 3m sits in both runs of the one split: the middle of 234, the end of 345.
    // 3m sits in both runs of the one split: the middle of 234, the end of 345.
    { "KanchanAndRyanmenInOneSplit", "1123445m456p789s", "3m", "11m 234m 345m 456p 789s kanchan ryanmen" },
    { "KanchanOrRyanmenBySplit", "1123344m456p789s", "2m", "11m 234m 234m 456p 789s ryanmen | 44m 123m 123m 456p 789s kanchan" },
    { "TankiAndRyanmenInOneSplit", "2344m456p789s111z", "4m", "44m 234m 456p 789s 111z tanki ryanmen" },
    { "ShanponOrTankiBySplit", "1112344m456p789s", "4m", "11m 123m 444m 456p 789s shanpon | 44m 111m 234m 456p 789s tanki ryanmen" },
    // The nine-sided wait: each wait has one split; a run sorts before a
    // triplet of its kind.
    { "NineSided1m", "1112345678999m", "1m", "99m 123m 111m 456m 789m ryanmen shanpon" },
    { "NineSided2m", "1112345678999m", "2m", "22m 111m 345m 678m 999m tanki" },
    { "NineSided3m", "1112345678999m", "3m", "11m 123m 345m 678m 999m penchan ryanmen" },
    { "NineSided4m", "1112345678999m", "4m", "99m 111m 234m 456m 789m ryanmen ryanmen" },
    { "NineSided5m", "1112345678999m", "5m", "55m 111m 234m 678m 999m tanki" },
    { "NineSided6m", "1112345678999m", "6m", "11m 123m 456m 678m 999m ryanmen ryanmen" },
    { "NineSided7m", "1112345678999m", "7m", "99m 111m 234m 567m 789m ryanmen penchan" },
    { "NineSided8m", "1112345678999m", "8m", "88m 111m 234m 567m 999m tanki" },
    { "NineSided9m", "1112345678999m", "9m", "11m 123m 456m 789m 999m ryanmen shanpon" },
    { "SevenPairsOnly", "1133m5577p99s226z", "6z", "pairs 11m 33m 55p 77p 99s 22z 66z tanki" },
    { "SevenPairsAndRegular", "112233m445566p7s", "7s", "77s 123m 123m 456p 456p tanki | pairs 11m 22m 33m 44p 55p 66p 77s tanki" },
    { "ThirteenOrphansOneSided", "119m19p19s123456z", "7z", "orphans 11m kokushi" },
    { "ThirteenOrphansThirteenSided", "19m19p19s1234567z", "5z", "orphans 55z kokushi13" },
};

TEST(ExplainWait, NamedShapes)
{
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WaitText(c.hand, c.wait), c.splits) << c.hand << " + " << c.wait;
    }
}

TEST(ExplainWait, NotAWait)
{
    // A tile that completes nothing, and a fifth copy, have no splits.
    EXPECT_TRUE(ExplainWait(Counts("1112345678999m"), ParseMpsz("1p").hand.tiles[0]).splits.empty());
    EXPECT_TRUE(ExplainWait(Counts("1111234567899m"), ParseMpsz("1m").hand.tiles[0]).splits.empty());
}

struct CompleteCase {
    const char* name;
    const char* hand; // 14 tiles, or fewer as beside calls
    const char* splits;
};

const CompleteCase kComplete[] = {
    { "OneSplit", "123m456p789s11z555z", "11z 123m 456p 789s 555z" },
    { "ThreeRunsOrThreeTriplets", "111222333m456p77s", "77s 123m 123m 123m 456p | 77s 111m 222m 333m 456p" },
    { "SevenPairsAndRegular", "112233m445566p77s", "77s 123m 123m 456p 456p | pairs 11m 22m 33m 44p 55p 66p 77s" },
    { "SevenPairsOnly", "1133m5577p99s2266z", "pairs 11m 33m 55p 77p 99s 22z 66z" },
    { "ThirteenOrphans", "19m19p19s12345677z", "orphans 77z" },
    { "NotComplete", "1112345678999m1p", "" },
    { "FourIsNotTwoPairs", "1111m3355p7799s11z", "" },
    // The concealed tiles of hands with calls: one set fewer a call.
    { "ElevenBesideACall", "111222333m77s", "77s 123m 123m 123m | 77s 111m 222m 333m" },
    { "EightBesideTwoCalls", "123m555p11z", "11z 123m 555p" },
    { "FiveBesideThreeCalls", "34555m", "55m 345m" },
    { "TwoBesideFourCalls", "77z", "77z" },
    { "ElevenNotComplete", "123m456p789s12z", "" },
    { "NoSizeBetween", "123m456p789s1z", "" },
};

TEST(FindSplits, CompleteHands)
{
    for (const CompleteCase& c : kComplete) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (const HandSplit& split : FindSplits(Counts(c.hand)))
            text += (text.empty() ? "" : " | ") + SplitText(split);
        EXPECT_EQ(text, c.splits) << c.hand;
    }
}

// Every count vector of 0..4 on the nine kinds of one suit with `low` to
// `high` tiles (within 1..13), made up to 13 with honours so that each total
// meets its forms: 1 over a multiple of 3 beside honour triplets, 2 over
// beside an honour pair, a multiple of 3 beside a lone honour.
template <typename Visit>
void ForEachOneSuitThirteen(int low, int high, Visit visit)
{
    oracle::ForEachSuitVector([&](TileCounts hand, int total) {
        if (total < low || total > high)
            return;
        int missing = 13 - total;
        if (total % 3 == 2)
            hand[33] = 2, missing -= 2;
        else if (total % 3 == 0)
            hand[33] = 1, missing -= 1;
        for (int honour = 27; missing >= 3; missing -= 3)
            hand[static_cast<std::size_t>(honour++)] = 3;
        visit(hand);
    });
}

struct SuitSweep {
    int low, high; // the suit's totals
    int shapes; // count vectors of 0..4 on nine kinds with those totals
};

class OneSuitShapes : public ::testing::TestWithParam<SuitSweep> { };

TEST_P(OneSuitShapes, EverySplitOfEveryWait)
{
    int shapes = 0, waiting = 0, wrong = 0;
    ForEachOneSuitThirteen(GetParam().low, GetParam().high, [&](const TileCounts& thirteen) {
        ++shapes;
        const std::vector<TileIndex> waits = oracle::Waits(thirteen);
        waiting += !waits.empty();
        for (TileIndex wait : waits)
            if (wrong < kMaxReported)
                wrong += !WaitAgrees(thirteen, wait);
    });
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(shapes, GetParam().shapes); // every shape was visited
    EXPECT_GT(waiting, 1000);
}

// All 286,549 shapes of 1 to 13 tiles, in shards of similar work.
INSTANTIATE_TEST_SUITE_P(Totals, OneSuitShapes,
    ::testing::Values(SuitSweep { 1, 9, 42184 }, SuitSweep { 10, 10, 32211 }, SuitSweep { 11, 11, 48879 }, SuitSweep { 12, 12, 69675 }, SuitSweep { 13, 13, 93600 }),
    [](const ::testing::TestParamInfo<SuitSweep>& info) { return "From" + std::to_string(info.param.low) + "To" + std::to_string(info.param.high); });

class RandomWaitingHands : public ::testing::TestWithParam<int> { };

TEST_P(RandomWaitingHands, EverySplitOfEveryWait)
{
    // A complete hand less one tile always waits, at least on that tile;
    // four shards of 25,000 hands.
    oracle::Wall wall(20261219 + static_cast<std::uint64_t>(GetParam()));
    int waits = 0, wrong = 0;
    for (int i = 0; i < 25'000 && wrong < kMaxReported; ++i) {
        TileCounts hand = wall.Complete();
        TileIndex out = wall.Uniform(0, 33);
        while (hand[static_cast<std::size_t>(out)] == 0)
            out = (out + 1) % kTileKinds;
        --hand[static_cast<std::size_t>(out)];
        for (TileIndex wait : oracle::Waits(hand)) {
            ++waits;
            wrong += !WaitAgrees(hand, wait);
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(waits, 25'000);
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomWaitingHands, ::testing::Range(0, 4));

TEST(RandomShortHands, EverySplitOfEveryWait)
{
    // The concealed part of a hand with one to four calls: a random pair and
    // three to no random sets (runs and triplets alike), less one tile.
    oracle::Wall wall(2026);
    int waits = 0, wrong = 0;
    for (int i = 0; i < 20'000 && wrong < kMaxReported; ++i) {
        TileCounts hand {};
        hand[static_cast<std::size_t>(wall.Uniform(0, 33))] = 2;
        for (int s = 0; s < 3 - i % 4; ++s) {
            const bool run = wall.Uniform(0, 1) == 1;
            const TileIndex first = run ? 9 * wall.Uniform(0, 2) + wall.Uniform(0, 6) : wall.Uniform(0, 33);
            for (int j = 0; j < 3; ++j)
                ++hand[static_cast<std::size_t>(first + (run ? j : 0))];
        }
        bool valid = true;
        for (int v : hand)
            valid = valid && v <= 4;
        if (!valid)
            continue;
        TileIndex out = wall.Uniform(0, 33);
        while (hand[static_cast<std::size_t>(out)] == 0)
            out = (out + 1) % kTileKinds;
        --hand[static_cast<std::size_t>(out)];
        for (TileIndex wait : oracle::Waits(hand)) {
            ++waits;
            wrong += !WaitAgrees(hand, wait);
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(waits, 20'000);
}

TEST(ExplainOutcome, FollowsTheRowsOfAPress)
{
    // Nearly complete and complete 14-tile hands as the window presses them:
    // one explanation a row and a wait, in order, each wait's splits those of
    // the 13 tiles its row leaves; complete hands carry their own splits.
    oracle::Wall wall(11);
    int rows = 0, wrong = 0;
    for (int i = 0; i < 3'000 && wrong < kMaxReported; ++i) {
        const TileCounts hand = i % 2 ? wall.Complete() : wall.NearComplete();
        HandState state;
        for (TileIndex k = 0; k < kTileKinds; ++k)
            for (int c = 0; c < hand[static_cast<std::size_t>(k)]; ++c)
                state.AddTile(k);
        const CalcOutcome outcome = state.Calculate(FuritenRows::Shown);
        const HandExplanation explanation = ExplainOutcome(state.Hand, outcome);
        std::vector<std::string> own;
        for (const HandSplit& split : explanation.complete_splits)
            own.push_back(SplitText(split));
        bool agrees = own == (outcome.header == ResultHeader::Complete ? oracle::AllSplits(hand) : std::vector<std::string> {});
        agrees = agrees && explanation.rows.size() == outcome.rows.size();
        for (std::size_t r = 0; agrees && r < outcome.rows.size(); ++r) {
            ++rows;
            const WaitRow& row = outcome.rows[r];
            TileCounts thirteen = hand;
            --thirteen[static_cast<std::size_t>(*row.discard)];
            const std::vector<WaitExplanation>& waits = explanation.rows[r].waits;
            agrees = waits.size() == row.waits.size();
            for (std::size_t w = 0; agrees && w < waits.size(); ++w) {
                TileCounts fourteen = thirteen;
                ++fourteen[static_cast<std::size_t>(row.waits[w])];
                std::vector<std::string> splits;
                for (const ExplainedSplit& split : waits[w].splits)
                    splits.push_back(SplitText(split.split));
                agrees = waits[w].wait == row.waits[w] && splits == oracle::AllSplits(fourteen);
            }
        }
        if (!agrees && ++wrong)
            ADD_FAILURE() << ToMpsz(hand) << ": the explanation does not follow the press";
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(rows, 3'000);
}

// The kinds held, as the search starts from them: each kind alone at every
// count, then random counts of 0 to 4 over all 34 kinds (the two halves of a
// pair of counts, the last pair and the fold between them included).
TEST(SplitSearch, HeldKinds)
{
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        for (int count = 1; count <= kMaxCopies; ++count) {
            TileCounts counts {};
            counts[static_cast<std::size_t>(k)] = count;
            EXPECT_EQ(split_search::HeldKinds(counts), std::uint64_t { 1 } << k) << TileName(k) << " x" << count;
        }
    }
    std::mt19937_64 rng(3);
    for (int round = 0; round < 20000; ++round) {
        TileCounts counts {};
        std::uint64_t expected = 0;
        for (TileIndex k = 0; k < kTileKinds; ++k) {
            counts[static_cast<std::size_t>(k)] = static_cast<int>(rng() % 3 == 0 ? rng() % (kMaxCopies + 1) : 0);
            expected |= static_cast<std::uint64_t>(counts[static_cast<std::size_t>(k)] != 0) << k;
        }
        ASSERT_EQ(split_search::HeldKinds(counts), expected) << ToMpsz(counts);
    }
}

} // namespace
