// The fast analysis against the greedy reference: edge cases, every one-suit
// shape, seeded random and near-complete hands, and the whole calculation of
// HandState against a literal reference of the calculation's steps.
//
// The FastSoak tests run the large counts (ten million hands); ctest leaves
// them out and bench/run-all runs them.

#include "analysis/FastAgari.h"
#include "analysis/GreedyAgari.h"
#include "analysis/HandState.h"
#include "analysis/Mpsz.h"
#include "analysis/SuitTable.h"
#include "tests/support/Hands.h"
#include "tests/support/Reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Joins the names in the order the set yields its kinds, so the expected strings in the wait
// tables have to list their tiles in that same order. An empty set becomes "-", which is how those
// tables spell a hand that waits on nothing.
std::string Names(TileSet kinds)
{
    std::string text;
    for (TileIndex k : kinds)
        text += TileName(k);
    return text.empty() ? "-" : text;
}

std::string RowsText(const WaitRows& rows)
{
    std::string text;
    for (const WaitRow& row : rows) {
        text += row.discard ? TileName(*row.discard) : "-";
        text += ':';
        for (TileIndex k : row.waits)
            text += TileName(k);
        text += ' ';
    }
    return text;
}

// Runs one press on a HandState and on the reference, both starting from the
// same leftovers, and compares the outcome and every field after it. Returns
// false (after reporting) on the first difference.
bool SameCalculation(const TileCounts& hand, bool show_furiten, std::int32_t previous_height,
    const TileCounts& leftover)
{
    HandState state;
    state.Hand = hand;
    state.TileCount = TotalTiles(hand);
    state.TestHand = leftover;
    state.BaseHand = leftover;
    state.ResultHeight = previous_height;
    ReferenceState reference;
    reference.Hand = hand;
    reference.TestHand = leftover;
    reference.BaseHand = leftover;
    reference.ResultHeight = previous_height;

    const CalcOutcome got = state.Calculate(FuritenIf(show_furiten));
    const CalcOutcome want = reference.Calculate(FuritenIf(show_furiten));
    const bool same = got == want && state.Hand == hand && state.TestHand == reference.TestHand
        && state.BaseHand == reference.BaseHand && state.ResultHeight == reference.ResultHeight
        && state.TileCount == TotalTiles(hand);
    EXPECT_TRUE(same) << ToMpsz(hand) << (show_furiten ? " with" : " without") << " furiten shown"
                      << "\n  rows " << RowsText(got.rows) << " want " << RowsText(want.rows)
                      << "\n  header " << static_cast<int>(got.header) << " want " << static_cast<int>(want.header)
                      << ", heights " << got.result_height << "/" << got.image_height
                      << " want " << want.result_height << "/" << want.image_height
                      << "\n  TestHand " << ToMpsz(state.TestHand) << " want " << ToMpsz(reference.TestHand)
                      << "\n  BaseHand " << ToMpsz(state.BaseHand) << " want " << ToMpsz(reference.BaseHand);
    return same;
}

// ---------------------------------------------------------------- hands

// The first `tiles` tiles of a freshly shuffled 136-tile wall.
TileCounts WallHand(std::mt19937_64& rng, int tiles) { return TileWall().Deal(rng, tiles); }

// Uniform over 0 to n - 1, both ends included. n must be at least 1, because the distribution
// needs its lower bound not to exceed its upper one.
int Below(std::mt19937_64& rng, int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(rng);
}

// A complete hand: mostly four sets and a pair (runs, triplets, quads spread
// over runs), sometimes seven pairs or thirteen orphans.
TileCounts CompleteHand(std::mt19937_64& rng)
{
    // One draw in twenty gives thirteen orphans and one in twenty gives seven pairs. The other
    // eighteen fall through to four sets and a pair.
    const int form = Below(rng, 20);
    TileCounts counts {};
    if (form == 0) {
        for (TileIndex k : kOrphanKinds)
            counts[k] = 1;
        // One of each orphan kind makes 13 tiles; the second copy of a random one makes the
        // fourteenth.
        counts[kOrphanKinds[Below(rng, 13)]] += 1;
        return counts;
    }
    if (form == 1) {
        // The loop header does not advance the count. Only a kind not yet held counts as a new
        // pair, so the seven pairs are of seven different kinds and a quad never stands for two of
        // them.
        for (int pairs = 0; pairs < 7;) {
            const TileIndex k = Below(rng, kTileKinds);
            if (counts[k] == 0) {
                counts[k] = 2;
                ++pairs;
            }
        }
        return counts;
    }
    // Draws the pair and the sets without looking at the copy limit, then throws the whole hand
    // away if a kind went past four. Refilling with zeros at the top is what makes each attempt
    // start afresh.
    for (;;) {
        counts.fill(0);
        counts[Below(rng, kTileKinds)] += 2;
        for (int set = 0; set < 4; ++set) {
            // One set in three is a triplet of any kind, honours included; the others are runs,
            // which only the three suits can hold.
            if (Below(rng, 3) == 0) {
                counts[Below(rng, kTileKinds)] += 3;
            } else {
                // The run starts at 0 to 6 within its suit, so its last tile is at most 8 and
                // never spills into the next suit. For suit 1 and offset 6 the start is 15 and the
                // run covers kinds 15, 16 and 17.
                const int start = 9 * Below(rng, 3) + Below(rng, 7);
                for (int j = 0; j < 3; ++j)
                    counts[start + j] += 1;
            }
        }
        if (std::all_of(counts.begin(), counts.end(), [](int c) { return c <= 4; }))
            return counts;
    }
}

// A complete hand with `removed` tiles taken out and `added` random tiles put
// in (never a fifth copy): 13-tile hands that mostly wait, 14-tile hands near
// completion.
TileCounts NearCompleteHand(std::mt19937_64& rng, int removed, int added)
{
    TileCounts counts = CompleteHand(rng);
    // A draw that hits a kind not held is repeated, so exactly `removed` tiles go. The caller must
    // not ask for more than the 14 tiles of the complete hand, or the loop would never end.
    for (int i = 0; i < removed;) {
        const TileIndex k = Below(rng, kTileKinds);
        if (counts[k] > 0) {
            --counts[k];
            ++i;
        }
    }
    // Runs after the removal, so a tile just taken out may come back and the hand may be complete
    // again. Kinds already at four are drawn anew.
    for (int i = 0; i < added;) {
        const TileIndex k = Below(rng, kTileKinds);
        if (counts[k] < 4) {
            ++counts[k];
            ++i;
        }
    }
    return counts;
}

// A 13-tile or 14-tile hand from the mix the tests use: half random wall
// draws, half near-complete hands.
TileCounts MixedHand(std::mt19937_64& rng, int tiles)
{
    if (Below(rng, 2) == 0)
        return WallHand(rng, tiles);
    // Zero to two tiles are exchanged for random ones. For 13 tiles one more is removed than
    // added: with two swaps, 14 - 3 + 2 = 13. With no swaps the 14-tile hand stays complete and
    // the 13-tile hand is one tile short of complete.
    const int swaps = Below(rng, 3);
    return tiles == 13 ? NearCompleteHand(rng, 1 + swaps, swaps) : NearCompleteHand(rng, swaps, swaps);
}

// ---------------------------------------------------------------- checks

bool SameComplete(const TileCounts& fourteen)
{
    const bool fast = IsCompleteFast(fourteen);
    const bool greedy = IsCompleteGreedy(fourteen);
    // Reports the hand here, while the returned flag tells OverHands to stop, so a broken analysis
    // does not flood the log with millions of failures.
    EXPECT_EQ(fast, greedy) << ToMpsz(fourteen);
    return fast == greedy;
}

bool SameWaits(const TileCounts& thirteen)
{
    const TileSet fast = WaitsFast(thirteen);
    const TileSet greedy = WaitsGreedy(thirteen);
    // Compares the names so that a failure prints readable tiles; the return value compares the
    // sets themselves.
    EXPECT_EQ(Names(fast), Names(greedy)) << ToMpsz(thirteen);
    return fast == greedy;
}

bool SameDiscardWaits(const TileCounts& fourteen)
{
    DiscardWaits fast;
    const TileSet waiting = DiscardWaitsFast(fourteen, fast);
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        TileSet greedy;
        if (fourteen[k] > 0) {
            TileCounts left = fourteen;
            left[k] -= 1;
            greedy = WaitsGreedy(left);
        }
        if (waiting.Contains(k) != !greedy.Empty()) {
            ADD_FAILURE() << ToMpsz(fourteen) << " less " << TileName(k) << (greedy.Empty() ? " waits on nothing" : " waits")
                          << " but is " << (waiting.Contains(k) ? "" : "not ") << "reported";
            return false;
        }
        if (waiting.Contains(k) && fast[k] != greedy) {
            ADD_FAILURE() << ToMpsz(fourteen) << " less " << TileName(k) << ": waits " << Names(fast[k])
                          << ", want " << Names(greedy);
            return false;
        }
    }
    // The entries for counts already checked answer as the guarded ones.
    DiscardWaits unchecked;
    DiscardWaits both;
    const FourteenAnalysis analysis = AnalyseFourteenUnchecked(fourteen, both);
    const TileSet unchecked_waiting = DiscardWaitsUnchecked(fourteen, unchecked);
    if (analysis.complete != IsCompleteGreedy(fourteen) || analysis.waiting != waiting || unchecked_waiting != waiting) {
        ADD_FAILURE() << ToMpsz(fourteen) << ": the unchecked analyses differ from the guarded ones";
        return false;
    }
    for (TileIndex k : waiting) {
        if (both[k] != fast[k] || unchecked[k] != fast[k]) {
            ADD_FAILURE() << ToMpsz(fourteen) << " less " << TileName(k) << ": the unchecked analyses wait on "
                          << Names(both[k]) << " and " << Names(unchecked[k]) << ", want " << Names(fast[k]);
            return false;
        }
    }
    // The rows written straight from the analysis list the same waits, less
    // the discards that wait on their own kind when furiten rows are hidden.
    // Both row buffers start full of rows of another hand.
    for (const FuritenRows furiten : { FuritenRows::Shown, FuritenRows::Hidden }) {
        WaitRows want;
        for (TileIndex k : waiting)
            if (furiten == FuritenRows::Shown || !fast[k].Contains(k))
                want.push_back(WaitRow { k, WaitKinds(fast[k]) });
        WaitRows stale;
        for (TileIndex k = 0; k < kMaxTilesInHand; ++k)
            stale.push_back(WaitRow { k, WaitKinds(TileSet(0x3FFFFFFFFu)) });
        WaitRows with_complete = stale;
        WaitRows alone = stale;
        const bool complete = CompleteAndDiscardRowsUnchecked(fourteen, furiten, with_complete);
        DiscardRowsUnchecked(fourteen, furiten, alone);
        if (complete != analysis.complete || with_complete != want || alone != want) {
            ADD_FAILURE() << ToMpsz(fourteen) << (furiten == FuritenRows::Shown ? " with" : " without")
                          << " furiten rows: rows " << RowsText(with_complete) << "and " << RowsText(alone)
                          << "want " << RowsText(want);
            return false;
        }
    }
    return true;
}

// CheckDiscards alone on a hand the user built, against the reference's, with
// every field it leaves.
bool SameCheckDiscards(const TileCounts& fourteen, FuritenRows furiten)
{
    HandState state = HandState::Entered(fourteen);
    ReferenceState reference;
    reference.Hand = fourteen;
    const WaitRows got = state.CheckDiscards(furiten);
    const WaitRows want = reference.CheckDiscards(furiten);
    const bool same = got == want && state.TestHand == reference.TestHand && state.BaseHand == reference.BaseHand
        && state.ResultHeight == reference.ResultHeight;
    EXPECT_TRUE(same) << ToMpsz(fourteen) << (furiten == FuritenRows::Shown ? " with" : " without")
                      << " furiten rows: rows " << RowsText(got) << " want " << RowsText(want) << "\n  TestHand "
                      << ToMpsz(state.TestHand) << " want " << ToMpsz(reference.TestHand) << "\n  BaseHand "
                      << ToMpsz(state.BaseHand) << " want " << ToMpsz(reference.BaseHand);
    return same;
}

// Runs check(hand) on `count` hands drawn by `draw` from per-thread seeded
// generators, over every core; stops early once a check has failed.
void OverHands(std::uint64_t seed, std::size_t count, const std::function<TileCounts(std::mt19937_64&)>& draw,
    const std::function<bool(const TileCounts&)>& check)
{
    // The standard lets hardware_concurrency return 0 when the number is unknown, so the lower
    // bound keeps at least one worker. The upper bound is sixteen.
    const unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::atomic<bool> failed { false };
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        // Everything but the thread number is captured by reference, which is sound because all
        // workers are joined before this function returns. `t` is copied, since the loop goes on
        // changing it. `draw` and `check` are called from several threads at once and must not
        // share unguarded state.
        workers.emplace_back([&, t] {
            // With at most 16 threads, t is far below the factor, so no two seeds used here give
            // the same generator. A hand depends on the thread count as well as the seed, so a
            // machine with another number of cores sees other hands.
            std::mt19937_64 rng(seed * 1000003u + t);
            // Worker t takes the indices t, t + threads, t + 2 * threads and so on, which splits
            // `count` exactly: ten hands on four threads give 3, 3, 2 and 2. Relaxed order is
            // enough because the flag only asks the others to stop and carries no other data.
            for (std::size_t i = t; i < count && !failed.load(std::memory_order_relaxed); i += threads) {
                if (!check(draw(rng)))
                    failed = true;
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    EXPECT_FALSE(failed.load());
}

// Every shape of one suit (counts 0..4, at most 14 tiles) placed in the suit
// `rank % 3`, the rest of `total` tiles made up with honour triplets and at
// most one honour pair or single.
void OverOneSuitShapes(int total, const std::function<bool(const TileCounts&)>& check)
{
    std::vector<TileCounts> hands;
    // The shape is a nine-digit number in base 5 whose last digit moves fastest, so the loop
    // passes through 5^9 = 1,953,125 shapes and keeps those within the tile limits.
    std::array<std::int32_t, 9> shape {};
    std::uint32_t rank = 0;
    for (;;) {
        int in_suit = 0;
        for (auto c : shape)
            in_suit += c;
        if (in_suit <= total && in_suit <= kSuitShapeMaxTiles) {
            TileCounts counts {};
            // rank grows only with the shapes kept, so the kept shapes take the three suits in
            // turn. Each shape is tried in one suit, not in all three.
            const int suit = static_cast<int>(rank % 3);
            for (int j = 0; j < 9; ++j)
                counts[9 * suit + j] = shape[j];
            // Example for total 14 and 7 tiles in the suit: the rest of 7 becomes triplets of
            // honours 27 and 28 and a single 29. At worst, 14 tiles to fill, it takes four
            // triplets and a pair, five of the seven honours.
            int rest = total - in_suit;
            TileIndex honour = 27;
            for (; rest >= 3; rest -= 3)
                counts[honour++] = 3;
            if (rest > 0)
                counts[honour] = rest;
            hands.push_back(counts);
            ++rank;
        }
        // Adds one to the number: trailing fours turn to zero and the digit before them goes up,
        // so 0...04 is followed by 0...010. When all nine digits were four, i drops below zero and
        // the walk is over.
        int i = 8;
        while (i >= 0 && shape[i] == 4)
            shape[i--] = 0;
        if (i < 0)
            break;
        ++shape[i];
    }
    // Shared by all workers, hence atomic. OverHands draws at most hands.size() times, so the
    // index stays in range and each hand is handed out once. The generator and its seed play no
    // part.
    std::atomic<std::size_t> next { 0 };
    OverHands(
        0, hands.size(), [&](std::mt19937_64&) { return hands[next++]; }, check);
}

// ---------------------------------------------------------------- tests

struct CompleteCase {
    const char* name;
    const char* hand;
    bool complete;
};
// Each hand has fourteen tiles, and a suit letter applies to the digits before it. In
// QuadAsPairAndRuns, 11112233m splits into 11, 123 and 123. HonoursFormNoRuns holds 12344z, which
// would be a run and a pair if honours could run.
constexpr CompleteCase kComplete[] = {
    { "PairInOneSuitSetsInTwo", "11123455678999m", true },
    { "PairInSecondSuit", "111234m55p789s111z", true },
    { "PairInHonours", "123456m789p345s77z", true },
    { "HonourPairWithTriplets", "111999m555p11122z", true },
    { "QuadAsPairAndRuns", "11112233m456p789s", true },
    { "QuadAsTripletAndRun", "111123m456p789s22z", true },
    { "PairInsideRuns", "12333456m789p111z", true },
    { "TwoPartsHoldAPair", "11m11p123456789s1z", false },
    { "FourPairsAndRuns", "114477m123p789s11z", false },
    { "FourHonoursAreNoSet", "123456789m11112z", false },
    { "HonoursFormNoRuns", "123456789m12344z", false },
    { "NoRunAcrossSuits", "89m1234567p111s11z", false },
    { "SevenPairs", "1133557799m1122z", true },
    { "QuadIsNotTwoPairs", "111133557799m11z", false },
    { "SevenPairsAcrossSuits", "1122m3344p5566s77z", true },
    { "ThirteenOrphans", "19m19p19s11234567z", true },
    { "ThirteenOrphansTerminalDoubled", "119m19p19s1234567z", true },
    { "OrphansWithAMiddleTile", "159m19p19s1123456z", false },
    { "OrphansWithATriplet", "19m19p19s11123456z", false },
};

TEST(FastComplete, Table)
{
    for (const auto& c : kComplete) {
        SCOPED_TRACE(c.name);
        const TileCounts hand = Counts(c.hand);
        // Both analyses are held to the written answer, not just to each other, so an error they
        // share still shows up.
        EXPECT_EQ(IsCompleteFast(hand), c.complete) << c.hand;
        EXPECT_EQ(IsCompleteGreedy(hand), c.complete) << c.hand;
    }
}

struct WaitsCase {
    const char* name;
    const char* hand;
    const char* waits;
};
// Waits are listed in kind order. In FifthTileIsNoWait a fifth 1m would give 11, 111, 234, 567 and
// 789, yet 1m is not a wait because all four copies are in the hand. In
// SevenPairsAndStandardOverlap, 1m completes only as sets, 11 123 234 456 567, while 7m also makes
// seven pairs.
constexpr WaitsCase kWaits[] = {
    { "NineGates", "1112345678999m", "1m2m3m4m5m6m7m8m9m" },
    { "ThirteenWaysOrphans", "19m19p19s1234567z", "1m9m1p9p1s9s1z2z3z4z5z6z7z" },
    { "OrphansMissingOne", "119m19p19s123456z", "7z" },
    { "SevenPairsHonourSingle", "1199m1199p1199s1z", "1z" },
    { "FifthTileIsNoWait", "1111234567789m", "4m7m" },
    { "OnlyAFifthHonourCompletes", "123456789m1111z", "-" },
    { "NotWaiting", "13579m2468p1357s", "-" },
    { "TwoPairsEitherBecomesATriplet", "11m22p456789s111z", "1m2p" },
    { "HonourPairAndSuitPair", "11m456p789s11133z", "1m3z" },
    { "HonourSingleWait", "123m456p789s1112z", "2z" },
    { "HonourPairsBothWait", "123m456p789s1122z", "1z2z" },
    { "ThreeHonourPairsWaitNothing", "123m456p7s112233z", "-" },
    { "SideWaitInThirdSuit", "123m456p78s11122z", "6s9s" },
    { "PairAndSetsWaitInOneSuit", "2345678m111p999s", "2m5m8m" },
    { "SevenPairsAndStandardOverlap", "1122334455667m", "1m4m7m" },
};

TEST(FastWaits, Table)
{
    for (const auto& c : kWaits) {
        SCOPED_TRACE(c.name);
        const TileCounts hand = Counts(c.hand);
        EXPECT_EQ(Names(WaitsFast(hand)), c.waits) << c.hand;
        EXPECT_EQ(Names(WaitsGreedy(hand)), c.waits) << c.hand;
    }
}

TEST(FastPathTakes, OnlyCountsZeroToFourWithTheGivenTotal)
{
    TileCounts hand = Counts("1112345678999m");
    EXPECT_TRUE(FastPathTakes(hand, 13));
    EXPECT_FALSE(FastPathTakes(hand, 14));
    // Three and one become five and zero, so the total is still 13 and only the copy limit can
    // refuse the hand.
    hand[0] = 5;
    hand[1] = 0;
    EXPECT_FALSE(FastPathTakes(hand, 13)) << "a fifth copy";
    hand[0] = -1;
    hand[1] = 6;
    EXPECT_FALSE(FastPathTakes(hand, 13)) << "a negative count";
}

// The count check at every kind with every kind of bad count, the last two
// kinds (checked apart from the first 32) included; and the total of good ones.
TEST(FastPathTakes, EveryKindEveryBadCount)
{
    const TileCounts hand = Counts("1112345678999m1z");
    EXPECT_EQ(HeldTiles(hand), 14);
    TileCounts full {};
    full.fill(kMaxCopies);
    EXPECT_EQ(HeldTiles(full), kMaxCopies * kTileKinds);
    for (const std::int32_t bad : { -1, 5, 7, 8, 127, 128, 255, 256, 65536, -65536, INT32_MIN, INT32_MAX }) {
        for (TileIndex k = 0; k < kTileKinds; ++k) {
            TileCounts counts = hand;
            counts[static_cast<std::size_t>(k)] = bad;
            EXPECT_EQ(HeldTiles(counts), -1) << TileName(k) << " holding " << bad;
        }
    }
}

// Outside that domain the calls index no table: they give the reference's
// answers (a fifth copy, a negative count, a count far past any table, the
// wrong number of tiles).
TEST(FastPathTakes, OutsideTheDomainTheReferenceAnswers)
{
    struct Outside {
        const char* name;
        const char* hand;
        TileIndex kind;
        std::int32_t count;
    };
    const Outside cases[] = {
        { "FifthCopy", "112345678999m", 0, 5 },
        { "FifthHonour", "123m456p789s22z", kTileKinds - 1, 5 },
        { "Negative", "123m456p789s11122z", 5, -1 },
        { "FarPastTheTable", "123m456p789s", 3, 1000 },
        { "FifteenTiles", "123m456p789s11122z", 20, 1 },
        { "TwelveTiles", "123m456p789s111z", 0, 1 },
    };
    for (const Outside& c : cases) {
        SCOPED_TRACE(c.name);
        TileCounts hand = Counts(c.hand);
        hand[static_cast<std::size_t>(c.kind)] = c.count;
        EXPECT_EQ(IsCompleteFast(hand), IsCompleteGreedy(hand));
        EXPECT_EQ(WaitsFast(hand), WaitsGreedy(hand));
        DiscardWaits fast {};
        const TileSet waiting = DiscardWaitsFast(hand, fast);
        DiscardWaits both {};
        const FourteenAnalysis analysis = AnalyseFourteenFast(hand, both);
        EXPECT_EQ(analysis.waiting, waiting);
        EXPECT_EQ(analysis.complete, IsCompleteGreedy(hand));
        TileSet expected;
        for (TileIndex k = 0; k < kTileKinds; ++k) {
            if (hand[static_cast<std::size_t>(k)] <= 0)
                continue;
            TileCounts less = hand;
            --less[static_cast<std::size_t>(k)];
            const TileSet waits = WaitsGreedy(less);
            if (!waits.Empty()) {
                expected.Insert(k);
                EXPECT_EQ(fast[static_cast<std::size_t>(k)], waits) << TileName(k);
            }
        }
        EXPECT_EQ(waiting, expected);
    }
}

TEST(FastOneSuit, CompleteOverEveryShape)
{
    for (int total : { 14 })
        OverOneSuitShapes(total, SameComplete);
}

TEST(FastOneSuit, WaitsOverEveryShape)
{
    OverOneSuitShapes(13, SameWaits);
}

TEST(FastOneSuit, DiscardWaitsOverEveryShapeOfEightTiles)
{
    // Eight tiles in the suit and two honour triplets: the discard can be in
    // the suit or the honours, and the suit shape holds pairs and runs alike.
    OverOneSuitShapes(14, [](const TileCounts& hand) {
        // Shapes with another number of suit tiles return true and are skipped, which keeps the
        // slow greedy search, run once for each kind held, to a small part of all shapes.
        int in_suit = 0;
        for (TileIndex k = 0; k < 27; ++k)
            in_suit += hand[k];
        return in_suit != 8 || SameDiscardWaits(hand);
    });
}

TEST(FastRandom, CompleteOnFourteenTiles)
{
    OverHands(
        1, 1'000'000, [](std::mt19937_64& rng) { return MixedHand(rng, 14); }, SameComplete);
}

TEST(FastRandom, WaitsOnThirteenTiles)
{
    OverHands(
        2, 200'000, [](std::mt19937_64& rng) { return MixedHand(rng, 13); }, SameWaits);
}

TEST(FastRandom, DiscardWaitsOnFourteenTiles)
{
    OverHands(
        3, 20'000, [](std::mt19937_64& rng) { return MixedHand(rng, 14); }, SameDiscardWaits);
}

struct CalculationCase {
    const char* name;
    const char* hand;
    bool show_furiten;
};
constexpr CalculationCase kCalculations[] = {
    { "CompleteWithFuriten", "123456789m123p55s", true },
    { "CompleteWithoutFuriten", "123456789m123p55s", false },
    { "SevenPairsWithFuriten", "1122m3344p5566s77z", true },
    { "NotComplete", "1234567m99p11555z", false },
    { "ThirteenOrphansWithFuriten", "19m19p19s11234567z", true },
    { "OrphansAndAMiddleTile", "159m19p19s1234567z", false },
    { "SevenPairsAndAStray", "1133m5577p99s1134z", false },
    { "NoDiscardWaits", "1359m159p159s1234z", true },
    { "ThirteenWaiting", "1112345678999m", false },
    { "ThirteenNotWaiting", "13579m2468p1357s", false },
    { "ThirteenOnlyAFifthCompletes", "123456789m1111z", false },
    { "TwelveTiles", "111234567899m", false },
    { "Empty", "", false },
};

TEST(FastCalculation, Table)
{
    // A leftover that is not empty makes it visible whether a press rewrites the working arrays or
    // leaves them as they were.
    const TileCounts leftover = Counts("123m");
    for (const auto& c : kCalculations) {
        SCOPED_TRACE(c.name);
        // Each case runs from a zero and from a nonzero previous height, so a height that is kept
        // cannot be mistaken for one that is set.
        for (std::int32_t previous : { 0, 102 })
            SameCalculation(Counts(c.hand), c.show_furiten, previous, leftover);
    }
}

// A fifth copy or a negative count is outside what the analyses take; the
// state still answers as the reference does.
TEST(FastCalculation, OutsideTheFastPathAsTheReference)
{
    TileCounts hand = Counts("1112345678999m");
    // The three hands build on each other: a fifth copy with 13 tiles, then with 14 once 2m is
    // back, then with a negative honour that brings the sum down to 13 again.
    hand[0] = 5;
    hand[1] = 0;
    SameCalculation(hand, false, 34, {});
    hand[1] = 1;
    SameCalculation(hand, true, 34, {});
    hand[27] = -1;
    SameCalculation(hand, true, 34, {});
}

TEST(FastCalculation, RandomHands)
{
    OverHands(
        4, 20'000,
        [](std::mt19937_64& rng) { return MixedHand(rng, 12 + Below(rng, 3)); },
        [](const TileCounts& hand) {
            // The two presses differ in the furiten switch, the leftover and the previous height.
            // The second is skipped when the first fails.
            return SameCalculation(hand, false, 68, Counts("5z")) && SameCalculation(hand, true, 0, {});
        });
}

TEST(FastCalculation, CheckDiscardsOnRandomHands)
{
    OverHands(
        5, 20'000, [](std::mt19937_64& rng) { return MixedHand(rng, 14); },
        [](const TileCounts& hand) {
            return SameCheckDiscards(hand, FuritenRows::Hidden) && SameCheckDiscards(hand, FuritenRows::Shown);
        });
}

// ---------------------------------------------------------------- soak (bench/run-all)

TEST(FastSoak, CompleteOnTenMillionFourteenTileHands)
{
    OverHands(
        11, 10'000'000, [](std::mt19937_64& rng) { return MixedHand(rng, 14); }, SameComplete);
}

TEST(FastSoak, WaitsOnTenMillionThirteenTileHands)
{
    OverHands(
        12, 10'000'000, [](std::mt19937_64& rng) { return MixedHand(rng, 13); }, SameWaits);
}

TEST(FastSoak, CalculationOnAMillionHands)
{
    OverHands(
        13, 1'000'000,
        [](std::mt19937_64& rng) { return MixedHand(rng, 13 + Below(rng, 2)); },
        [](const TileCounts& hand) {
            // The second press starts with the hand itself in both working arrays and 442 as the
            // height, much as if an earlier press had left them there.
            return SameCalculation(hand, false, 0, {}) && SameCalculation(hand, true, 442, hand);
        });
}

TEST(FastSoak, CalculationOverEveryOneSuitShape)
{
    // Covers the 14-tile shapes with furiten shown and the 13-tile shapes without it, each from
    // cleared working fields.
    OverOneSuitShapes(14, [](const TileCounts& hand) { return SameCalculation(hand, true, 0, {}); });
    OverOneSuitShapes(13, [](const TileCounts& hand) { return SameCalculation(hand, false, 0, {}); });
}

} // namespace
