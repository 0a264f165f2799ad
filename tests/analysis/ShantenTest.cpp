// Shanten and effective tiles judged against an exact search of the complete
// hands (ShantenOracle.h) and against the wait search already there.

#include "analysis/Shanten.h"
#include "analysis/Efficiency.h"
#include "analysis/FastAgari.h"
#include "analysis/GreedyAgari.h"
#include "analysis/HandState.h"
#include "analysis/Mpsz.h"
#include "analysis/ShantenTable.h"
#include "tests/analysis/Oracle.h"
#include "tests/analysis/ShantenOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kMaxReported = 10;

TileCounts Hand(const char* mpsz)
{
    const MpszParse parsed = ParseMpsz(mpsz);
    EXPECT_TRUE(parsed.ok) << mpsz << ": " << parsed.error;
    return parsed.hand.Counts();
}

std::string Kinds(TileSet set)
{
    std::string text;
    for (TileIndex k : set)
        text += TileName(k);
    return text;
}

// A form's figure as text, "-" where the form does not apply.
std::string Figure(std::optional<int> figure) { return figure ? std::to_string(*figure) : "-"; }

// The judge's figure of a form, std::nullopt where it does not apply.
std::optional<int> JudgeForm(int figure)
{
    return figure == shanten_oracle::kNone ? std::nullopt : std::optional<int>(figure);
}

struct ShantenCase {
    const char* name;
    const char* hand;
    int least, regular;
    std::optional<int> pairs, orphans;
};

constexpr std::optional<int> N = std::nullopt;
constexpr ShantenCase kCases[] = {
    // Cases hand analysers are reported to get wrong.
    { "FifthEastDoesNotExist", "123456789m1111z", 1, 1, 5, 9 },
    { "QuadIsNotTripletAndPair", "123456789m5555p", 1, 1, 5, 11 },
    { "FourHonourKindsOnly", "11112222333444z", 1, 1, 5, 8 },
    { "SevenPairsWithTriplets", "66677888s55p2255m", 1, 1, 1, 13 },
    { "OrphansWithATriplet", "19m19p19s11134567z", 0, 6, 5, 0 },
    { "QuadIsOnePair", "5566m233799p4444z", 1, 2, 1, 10 },
    // Plain ones.
    { "Complete", "123m456p789s11122z", -1, -1, 4, 8 },
    { "CompleteSevenPairs", "1122m3344p5566s77z", -1, 3, -1, 10 },
    { "CompleteOrphans", "19m19p19s12345677z", -1, 7, 5, -1 },
    { "Waiting", "123m456p789s1112z", 0, 0, 5, 8 },
    { "NothingJoined", "159m159p159s1234z", 3, 8, 6, 3 },
    { "OneTile", "5m", 0, 0, N, N },
    { "TwoDifferent", "5m7z", 0, 0, N, N },
    { "TwoSame", "77z", -1, -1, N, N },
    { "FourTilesQuad", "1111z", 1, 1, N, N },
    { "FiveTiles", "12m345p", 0, 0, N, N },
    { "EightTiles", "1111m2222p", 1, 1, N, N },
    { "ElevenTilesComplete", "11122233344z", -1, -1, N, N },
};

TEST(ShantenCases, Table)
{
    for (const ShantenCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const TileCounts hand = Hand(c.hand);
        const Shanten s = ShantenOf(hand).value();
        EXPECT_EQ(s.least, c.least) << c.hand;
        EXPECT_EQ(s.regular, c.regular) << c.hand;
        EXPECT_EQ(s.pairs, c.pairs) << c.hand;
        EXPECT_EQ(s.orphans, c.orphans) << c.hand;
        // The judge agrees with the table, in both of its searches.
        const shanten_oracle::Figures f = shanten_oracle::Of(hand);
        EXPECT_EQ(f.least, c.least) << c.hand;
        EXPECT_EQ(f.regular, c.regular) << c.hand;
        EXPECT_EQ(JudgeForm(f.pairs), c.pairs) << c.hand;
        EXPECT_EQ(JudgeForm(f.orphans), c.orphans) << c.hand;
        EXPECT_EQ(shanten_oracle::RegularByWholeHands(hand), c.regular) << c.hand;
    }
}

// The discards that keep the shanten of a 3n+2 hand, by trying each discard
// with the shanten alone.
KeepingDiscards KeepingByEveryDiscard(const TileCounts& hand)
{
    KeepingDiscards kept;
    kept.shanten = kMaxTilesInHand;
    TileCounts left = hand;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        auto& c = left[static_cast<std::size_t>(k)];
        if (c == 0)
            continue;
        --c;
        const int least = LeastShanten(left).value();
        ++c;
        if (least < kept.shanten)
            kept = KeepingDiscards { least, TileSet() };
        if (least == kept.shanten)
            kept.kinds.Insert(k);
    }
    return kept;
}

// The call's answer against every discard tried; a complete hand's discards
// leave it waiting, any other's at best keep its shanten.
bool KeepingAgrees(const TileCounts& hand, int least, int& wrong)
{
    const std::optional<KeepingDiscards> got = DiscardsKeepingShanten(hand);
    const KeepingDiscards expected = KeepingByEveryDiscard(hand);
    const bool ok = got == expected && expected.shanten == std::max(least, 0);
    if (!ok && ++wrong <= kMaxReported)
        ADD_FAILURE() << ToMpsz(hand) << ": keeping " << (got ? Kinds(got->kinds) + " at " + std::to_string(got->shanten) : "nothing")
                      << "; expected " << Kinds(expected.kinds) << " at " << expected.shanten;
    return ok;
}

// The fast figures, the judge's, and the existing analysis's verdicts agree.
void ExpectExact(const TileCounts& hand, int& wrong)
{
    const Shanten s = ShantenOf(hand).value();
    const shanten_oracle::Figures f = shanten_oracle::Of(hand);
    const int tiles = TotalTiles(hand);
    bool ok = s.least == f.least && s.regular == f.regular && s.pairs == JudgeForm(f.pairs)
        && s.orphans == JudgeForm(f.orphans) && LeastShanten(hand) == s.least && RegularShanten(hand) == s.regular;
    if (tiles == kMaxTilesInHand)
        ok = ok && (s.least == -1) == IsCompleteFast(hand);
    if (tiles == kMaxTilesInHand - 1)
        ok = ok && (s.least == 0) == !WaitsFast(hand).Empty();
    if (tiles % 3 == 2 && !KeepingAgrees(hand, s.least, wrong))
        return;
    if (!ok && ++wrong <= kMaxReported)
        ADD_FAILURE() << ToMpsz(hand) << ": least " << s.least << " regular " << s.regular << " pairs "
                      << Figure(s.pairs) << " orphans " << Figure(s.orphans) << "; expected " << f.least << " " << f.regular << " " << f.pairs << " "
                      << f.orphans;
}

// The least shanten of a hand the analysis answers.
int Least(const TileCounts& hand) { return LeastShanten(hand).value(); }

// The kinds (not held four times) whose draw lowers `least` of the hand:
// every draw tried.
template <typename Least>
TileSet DrawsThatLower(TileCounts hand, Least least)
{
    const int before = least(hand);
    TileSet lower;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        auto& c = hand[static_cast<std::size_t>(k)];
        if (c == kMaxCopies)
            continue;
        ++c;
        if (least(hand) < before)
            lower.Insert(k);
        --c;
    }
    return lower;
}

// Every count vector of `kinds` kinds from `base`, as a hand of its own
// whatever its size; codes from `first` in steps of `step`. Its shanten is
// judged, and a 3n+1 hand's effective tiles too.
void ExpectEveryShape(int base, int kinds, int first, int step, int& checked, int& wrong)
{
    int codes = 1;
    for (int j = 0; j < kinds; ++j)
        codes *= 5;
    for (int code = first; code < codes; code += step) {
        TileCounts hand {};
        int total = 0;
        for (int j = 0, rest = code; j < kinds; ++j, rest /= 5) {
            hand[static_cast<std::size_t>(base + j)] = rest % 5;
            total += rest % 5;
        }
        if (!ShantenApplies(total))
            continue;
        ExpectExact(hand, wrong);
        // And the effective tiles, every draw tried (the draws' shanten
        // judged exact by the same sweep).
        // Both give the hand's own shanten beside their answer.
        Shanten whole;
        if (total % 3 == 1) {
            const Acceptance got = EffectiveTiles(hand, &whole).value();
            const TileSet expected = DrawsThatLower(hand, Least);
            if ((got.shanten != Least(hand) || got.tiles != expected) && ++wrong <= kMaxReported)
                ADD_FAILURE() << ToMpsz(hand) << ": effective tiles " << Kinds(got.tiles) << "; expected " << Kinds(expected);
        } else {
            DiscardAcceptance rows;
            DiscardEffectiveTiles(hand, rows, DiscardRows::All, &whole).value();
        }
        if (whole != ShantenOf(hand).value() && ++wrong <= kMaxReported)
            ADD_FAILURE() << ToMpsz(hand) << ": the shanten beside the effective tiles is " << whole.least << " (regular "
                          << whole.regular << ")";
        ++checked;
    }
}

// Every one-suit shape; the suit turns with the shape (three tests, one a
// suit), so all three are covered.
class ShantenOneSuit : public testing::TestWithParam<int> { };

TEST_P(ShantenOneSuit, EveryShape)
{
    int checked = 0, wrong = 0;
    ExpectEveryShape(KindOf(GetParam(), 1), kSuitKinds, GetParam(), 3, checked, wrong);
    EXPECT_EQ(wrong, 0) << "of " << checked;
    EXPECT_GT(checked, 80000);
}

INSTANTIATE_TEST_SUITE_P(EverySuit, ShantenOneSuit, testing::Values(0, 1, 2),
    [](const testing::TestParamInfo<int>& info) { return std::string(1, kSuitLetters[static_cast<std::size_t>(info.param)]); });

TEST(ShantenExactness, EveryHonourShape)
{
    int checked = 0, wrong = 0;
    ExpectEveryShape(kFirstHonour, kHonourKinds, 0, 1, checked, wrong);
    EXPECT_EQ(wrong, 0) << "of " << checked;
}

// A million hands of each size from a shuffled wall.
class ShantenRandom : public testing::TestWithParam<int> { };

TEST_P(ShantenRandom, AMillionHands)
{
    const int tiles = GetParam();
    oracle::Wall wall(9000 + static_cast<std::uint64_t>(tiles));
    int wrong = 0;
    for (int i = 0; i < 1000000; ++i)
        ExpectExact(wall.Deal(tiles), wrong);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(EverySize, ShantenRandom, testing::Values(1, 2, 4, 5, 7, 8, 10, 11, 13, 14),
    [](const testing::TestParamInfo<int>& info) { return "Tiles" + std::to_string(info.param); });

// Complete hands and hands one exchange away, where the figures are small.
TEST(ShantenExactness, CompleteAndNearlyComplete)
{
    oracle::Wall wall(77);
    int wrong = 0;
    for (int i = 0; i < 100000; ++i) {
        TileCounts hand = i % 2 == 0 ? wall.Complete() : wall.NearComplete();
        ExpectExact(hand, wrong);
        // Less one tile: 13 tiles, mostly waiting.
        TileIndex k = wall.Uniform(0, kTileKinds - 1);
        while (hand[static_cast<std::size_t>(k)] == 0)
            k = (k + 1) % kTileKinds;
        --hand[static_cast<std::size_t>(k)];
        ExpectExact(hand, wrong);
    }
    EXPECT_EQ(wrong, 0);
}

// The judge's part-by-part search against its whole-hand search.
TEST(ShantenExactness, PartsAgreeWithWholeHands)
{
    oracle::Wall wall(4242);
    int wrong = 0;
    for (int i = 0; i < 400; ++i) {
        const int sizes[] = { 14, 13, 11, 8, 5, 2 };
        const TileCounts hand = i % 3 == 0 ? wall.NearComplete() : wall.Deal(sizes[i % 6]);
        const int whole = shanten_oracle::RegularByWholeHands(hand);
        const int regular = ShantenOf(hand).value().regular;
        if (whole != regular && ++wrong <= kMaxReported)
            ADD_FAILURE() << ToMpsz(hand) << ": regular " << regular << ", whole hands " << whole;
    }
    EXPECT_EQ(wrong, 0);
}

// A random hand of a 3n+1 or 3n+2 size, mostly 13 or 14 tiles, or a complete or
// nearly complete one made that size.
TileCounts HandOfKind(oracle::Wall& wall, int i, int remainder)
{
    const int small[] = { 1, 4, 7, 10, 2, 5, 8, 11 };
    if (i % 4 == 1) {
        TileCounts hand = i % 8 == 1 ? wall.Complete() : wall.NearComplete();
        if (remainder == 1) {
            TileIndex k = wall.Uniform(0, kTileKinds - 1);
            while (hand[static_cast<std::size_t>(k)] == 0)
                k = (k + 1) % kTileKinds;
            --hand[static_cast<std::size_t>(k)];
        }
        return hand;
    }
    if (i % 4 == 3)
        return wall.Deal(small[(i / 4) % 4 + (remainder == 2 ? 4 : 0)]);
    return wall.Deal(remainder == 1 ? 13 : 14);
}

// Every draw tried: the effective tiles are exactly the kinds (not held four
// times) whose draw lowers the shanten; a waiting 13-tile hand's effective
// tiles are its waits. The shanten of the draws is the fast one, judged exact
// above; on every tenth hand the judge's own is used. Two halves, run apart.
class EffectiveTilesDraws : public testing::TestWithParam<int> { };

TEST_P(EffectiveTilesDraws, EveryDrawOfFiftyThousandHands)
{
    oracle::Wall wall(31 + static_cast<std::uint64_t>(GetParam()));
    int wrong = 0;
    for (int i = 0; i < 50000; ++i) {
        const TileCounts hand = HandOfKind(wall, i, 1);
        Shanten whole;
        const Acceptance got = EffectiveTiles(hand, &whole).value();
        const bool judge = i % 10 == 0;
        const auto least = [&](const TileCounts& h) { return judge ? shanten_oracle::Of(h).least : *LeastShanten(h); };
        const int before = least(hand);
        const TileSet expected = DrawsThatLower(hand, least);
        bool ok = got.shanten == before && got.tiles == expected && whole == ShantenOf(hand).value();
        if (TotalTiles(hand) == kMaxTilesInHand - 1 && before == 0)
            ok = ok && got.tiles == WaitsFast(hand);
        if (!ok && ++wrong <= kMaxReported)
            ADD_FAILURE() << ToMpsz(hand) << ": shanten " << got.shanten << " tiles " << Kinds(got.tiles)
                          << "; expected " << before << " " << Kinds(expected);
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Halves, EffectiveTilesDraws, testing::Values(0, 1));

// Every discard and then every draw tried, with the shanten already judged
// exact above; a waiting discard's effective tiles are the wait search's. Four
// quarters, run apart.
class DiscardTableDraws : public testing::TestWithParam<int> { };

TEST_P(DiscardTableDraws, EveryDiscardAndDrawOfTwentyFiveThousandHands)
{
    oracle::Wall wall(32 + 100 * static_cast<std::uint64_t>(GetParam()));
    int wrong = 0;
    for (int i = 0; i < 25000; ++i) {
        const TileCounts hand = HandOfKind(wall, i, 2);
        DiscardAcceptance rows;
        Shanten whole;
        const TileSet held = DiscardEffectiveTiles(hand, rows, DiscardRows::All, &whole).value();
        if (whole != ShantenOf(hand).value() && ++wrong <= kMaxReported)
            ADD_FAILURE() << ToMpsz(hand) << ": the shanten beside the table is " << whole.least;
        DiscardWaits waits;
        const bool fourteen = TotalTiles(hand) == kMaxTilesInHand;
        const TileSet waiting = fourteen ? DiscardWaitsFast(hand, waits) : TileSet();
        TileCounts left = hand;
        bool ok = true;
        TileSet expected_held;
        for (TileIndex d = 0; d < kTileKinds; ++d) {
            auto& cd = left[static_cast<std::size_t>(d)];
            if (cd == 0)
                continue;
            expected_held.Insert(d);
            --cd;
            const int before = *LeastShanten(left);
            const TileSet expected = DrawsThatLower(left, Least);
            ++cd;
            const Acceptance& row = rows[static_cast<std::size_t>(d)];
            ok = ok && row.shanten == before && row.tiles == expected;
            if (fourteen)
                ok = ok && (before == 0) == waiting.Contains(d) && (before != 0 || row.tiles == waits[static_cast<std::size_t>(d)]);
            if (!ok) {
                if (++wrong <= kMaxReported)
                    ADD_FAILURE() << ToMpsz(hand) << " discarding " << TileName(d) << ": shanten " << row.shanten
                                  << " tiles " << Kinds(row.tiles) << "; expected " << before << " " << Kinds(expected);
                break;
            }
        }
        if (held != expected_held && ++wrong <= kMaxReported)
            ADD_FAILURE() << ToMpsz(hand) << ": discards " << Kinds(held);
        // The keeping rows alone are the same rows, for the kinds that keep.
        KeepingAgrees(hand, ShantenOf(hand).value().least, wrong);
        DiscardAcceptance keeping_rows;
        Shanten beside_keeping;
        const TileSet keeping = DiscardEffectiveTiles(hand, keeping_rows, DiscardRows::Keeping, &beside_keeping).value();
        bool same = keeping == DiscardsKeepingShanten(hand).value().kinds && beside_keeping == whole;
        for (TileIndex k : keeping)
            same = same && keeping_rows[static_cast<std::size_t>(k)] == rows[static_cast<std::size_t>(k)];
        if (!same && ++wrong <= kMaxReported)
            ADD_FAILURE() << ToMpsz(hand) << ": the keeping rows " << Kinds(keeping) << " differ from the table's";
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Quarters, DiscardTableDraws, testing::Values(0, 1, 2, 3));

// A few hands as people enter them, each row against every draw tried:
// complete and nearly complete hands, where a discard keeps the share or
// loses it and the other parts gain under the splits left; and hands whose
// discards leave seven pairs or thirteen orphans at or below the regular
// form, among them a pair's tile out (its kind then lowers seven pairs), a
// single out while fewer than seven kinds would be held, and an orphan held
// once out beside a pair of orphans (its kind then lowers thirteen orphans).
TEST(DiscardTable, RowsOfHandsPeopleEnter)
{
    const char* const hands[] = {
        "123m456p789s11122z",
        "123m345m567p789s11z",
        "1112345678999m5p",
        "12m456p789s111z3p55z",
        "234m3456p678s1355z",
        "113m456p789s1123z4z",
        "1144m2277p5588s16z",
        "1122m3344p5566s17z",
        "1122m3344p5566s77z",
        "112233m4455p6677s",
        "111122m3333p4444s",
        "19m19p19s1234567z5m",
        "119m19p19s123456z5m",
        "19m19p19s12345677z",
        "1199m1199p1199s11z",
    };
    for (const char* text : hands) {
        SCOPED_TRACE(text);
        const TileCounts hand = Hand(text);
        DiscardAcceptance rows;
        const TileSet held = DiscardEffectiveTiles(hand, rows).value();
        for (TileIndex d : held) {
            TileCounts left = hand;
            --left[static_cast<std::size_t>(d)];
            const Acceptance& row = rows[static_cast<std::size_t>(d)];
            EXPECT_EQ(row.shanten, Least(left)) << "discarding " << TileName(d);
            EXPECT_EQ(Kinds(row.tiles), Kinds(DrawsThatLower(left, Least))) << "discarding " << TileName(d);
        }
    }
}

// The efficiency table with what the player has seen.
TileCounts Tiles(const char* mpsz)
{
    TileCounts counts {};
    for (const char* group = mpsz; *group;) {
        const char* letter = group;
        while (*letter >= '0' && *letter <= '9')
            ++letter;
        const int suit = static_cast<int>(std::string_view("mpsz").find(*letter));
        for (const char* d = group; d < letter; ++d)
            ++counts[static_cast<std::size_t>(9 * suit + (*d == '0' ? 4 : *d - '1'))];
        group = letter + 1;
    }
    return counts;
}

// The first `rows` rows of the table as text.
std::string Describe(const EfficiencyTable& table, int rows)
{
    std::string text;
    for (int i = 0; i < table.count && i < rows; ++i) {
        const EfficiencyRow& row = table.rows[static_cast<std::size_t>(i)];
        if (!text.empty())
            text += ' ';
        text += row.discard ? TileName(*row.discard) : "-";
        text += ':' + std::to_string(row.shanten) + ':' + Kinds(row.tiles) + ':' + std::to_string(row.total);
        if (row.furiten)
            text += ":furiten";
    }
    return text;
}

struct EfficiencyCase {
    const char* name;
    const char* hand;
    const char* river;
    const char* seen;
    const char* rows; // discard:shanten:tiles:total[:furiten], in the table's order
};

constexpr EfficiencyCase kEfficiency[] = {
    { "WaitingHand", "123m456p789s1112z", "", "", "-:0:2z:3" },
    { "SeenCopiesLeaveTheCount", "123m456p789s1112z", "", "22z", "-:0:2z:1" },
    { "RiverMakesFuriten", "123m456p789s1112z", "2z", "", "-:0:2z:2:furiten" },
    { "RiverOffTheWaitsIsNotFuriten", "123m456p789s1112z", "9m1z", "", "-:0:2z:3" },
    { "NotWaitingIsNeverFuriten", "13m456p789s11123z", "2m", "", "-:1:2m2z3z:9" },
    // The first rows: shanten ascending, then more copies left first.
    { "RiverReordersAndMarks", "123m456p789s11123z", "3z", "", "3z:0:2z:3 2z:0:3z:2:furiten 1m:1:1m4m2z3z:12" },
    { "TiesGoByKind", "123m456p789s11123z", "", "", "2z:0:3z:3 3z:0:2z:3 1m:1:1m4m2z3z:13 4p:1:4p7p2z3z:13" },
    { "WaitingOnTheDiscardIsFuriten", "11234m456p789s111z", "", "", "2m:0:2m5m:7:furiten 4p:0:4p7p:7:furiten" },
    { "TwoTilesSeenElsewhere", "5m7z", "", "5m", "5m:0:7z:3 7z:0:5m:2" },
};

TEST(Efficiency, Table)
{
    // The hand with all of a kind seen is refused earlier; it is the caller's
    // check, shown here by a negative count.
    EXPECT_EQ(RemainingCopies(Tiles("11m"), Tiles(""), Tiles("1111m"))[0], -2);
    for (const EfficiencyCase& c : kEfficiency) {
        SCOPED_TRACE(c.name);
        const TileCounts hand = Tiles(c.hand);
        const TileCounts river = Tiles(c.river);
        TileSet river_kinds;
        for (TileIndex k = 0; k < kTileKinds; ++k)
            if (river[static_cast<std::size_t>(k)] > 0)
                river_kinds.Insert(k);
        const EfficiencyTable table = Efficiency(hand, RemainingCopies(hand, river, Tiles(c.seen)), river_kinds).value();
        const std::string expected = c.rows;
        const int rows = 1 + static_cast<int>(std::count(expected.begin(), expected.end(), ' '));
        EXPECT_EQ(Describe(table, rows), expected) << c.hand;
    }
}

// The totals add whatever counts the caller gives, up to 7 a kind as well as
// past that or below zero, and order the rows by them alike.
TEST(Efficiency, TotalsOfAnyCounts)
{
    const TileCounts hand = Tiles("123m456p789s11123z");
    const auto with = [](std::int32_t two, std::int32_t three, std::int32_t others) {
        TileCounts remaining;
        remaining.fill(others);
        remaining[kFirstHonour + 1] = two;
        remaining[kFirstHonour + 2] = three;
        return remaining;
    };
    const struct {
        const char* name;
        TileCounts remaining;
        const char* rows;
    } cases[] = {
        { "SevenAndSix", with(7, 6, 7), "3z:0:2z:7 2z:0:3z:6 1m:1:1m4m2z3z:27" },
        { "SixAndSeven", with(6, 7, 0), "2z:0:3z:7 3z:0:2z:6 1m:1:1m4m2z3z:13" },
        { "PastSeven", with(-3, 100, 1), "2z:0:3z:100 3z:0:2z:-3 1m:1:1m4m2z3z:99" },
        { "BelowZero", with(2, 3, -1), "2z:0:3z:3 3z:0:2z:2 2m:1:2m2z3z:4" },
        // Totals far outside what four copies a kind can make.
        { "FarPastFour", with(5000, 6000, 0), "2z:0:3z:6000 3z:0:2z:5000 1m:1:1m4m2z3z:11000" },
        { "FarBelowZero", with(-5000, -6000, 0), "3z:0:2z:-5000 2z:0:3z:-6000 1m:1:1m4m2z3z:-11000" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(Efficiency(hand, c.remaining, TileSet()).value(), 3), c.rows);
    }
}

// A table kept from hand to hand: each hand's rows are its own, whatever
// the hand before left, and a size without a table leaves it as it was.
TEST(Efficiency, FillsATableKeptFromAnotherHand)
{
    const char* const hands[] = { "19m19p19s12345677z", "123m456p789s11123z", "5m7z", "1122m3344p5566s7z", "24699m24789p18s57z", "123m", "5m" };
    for (const bool seen : { false, true }) {
        EfficiencyTable kept;
        for (const char* text : hands) {
            SCOPED_TRACE(text);
            const TileCounts hand = Tiles(text);
            const TileCounts remaining = RemainingCopies(hand, {}, seen ? Tiles("1m5z") : TileCounts {});
            const EfficiencyTable before = kept;
            const std::optional<EfficiencyTable> fresh = Efficiency(hand, remaining, TileSet());
            // The hand's shanten beside it, left as it was with no table.
            const Shanten untouched { 9, 9, std::nullopt, 9 };
            Shanten shanten = untouched;
            ASSERT_EQ(FillEfficiency(hand, remaining, TileSet(), kept, &shanten), fresh.has_value());
            if (!fresh) {
                EXPECT_EQ(Describe(kept, kMaxTilesInHand), Describe(before, kMaxTilesInHand));
                EXPECT_EQ(shanten, untouched);
                continue;
            }
            EXPECT_EQ(Describe(kept, kMaxTilesInHand), Describe(*fresh, kMaxTilesInHand));
            EXPECT_EQ(shanten, ShantenOf(hand).value());
        }
    }
}

// A press of 13 or 14 tiles whose shanten is 1 or more, answered without a
// search, is the search's answer, for either box setting: random hands and
// complete or nearly complete ones, and hands that would wait only on a
// fifth tile of a kind, which does not exist.
TEST(FarFromWaiting, IsThePressOfTheSearch)
{
    oracle::Wall wall(33);
    std::vector<TileCounts> hands = { Tiles("1111m234p567s789s"), Tiles("1111m234p567s789s5z"), Tiles("11112222m33p444s5z") };
    for (int i = 0; i < 40000; ++i)
        hands.push_back(HandOfKind(wall, i, 1 + i % 2));
    int far = 0;
    for (const TileCounts& hand : hands) {
        const int tiles = TotalTiles(hand);
        if (tiles < kMaxTilesInHand - 1 || LeastShanten(hand).value() < 1)
            continue;
        ++far;
        for (const FuritenRows furiten : { FuritenRows::Hidden, FuritenRows::Shown })
            ASSERT_EQ(HandState::FarFromWaiting(tiles), HandState::Entered(hand).Calculate(furiten)) << ToMpsz(hand);
    }
    EXPECT_GT(far, 10000);
}

// The discards that keep the shanten, by hand.
TEST(KeepingDiscards, Table)
{
    struct Case {
        const char* name;
        const char* hand;
        int shanten;
        const char* kinds;
    };
    const Case cases[] = {
        // Every discard of a complete hand leaves it waiting.
        { "Complete", "123m456p789s11122z", 0, "1m2m3m4p5p6p7s8s9s1z2z" },
        { "CompleteSevenPairs", "1122m3344p5566s77z", 0, "1m2m3p4p5s6s7z" },
        { "CompleteOrphans", "19m19p19s12345677z", 0, "1m9m1p9p1s9s1z2z3z4z5z6z7z" },
        // Seven pairs below the regular form: only the singles keep it.
        { "PairsBelowRegular", "1144m2277p5588s16z", 0, "1z6z" },
        { "OneFromWaiting", "123m456p789s11123z", 0, "2z3z" },
        { "PairsAndRegularAlike", "1122m3344p5566s17z", 0, "1z7z" },
        { "OrphansOnly", "19m19p19s1234567z5m", 0, "5m" },
        // A quad's fourth tile keeps the shanten; a run's tiles do not.
        { "QuadTile", "1111m456p789s1237z", 2, "1m1z2z3z7z" },
        { "TwoTiles", "5m7z", 0, "5m7z" },
        { "FiveTilesComplete", "11m456p", 0, "1m4p5p6p" },
        { "FiveTiles", "11m457p", 0, "4p7p" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<KeepingDiscards> got = DiscardsKeepingShanten(Hand(c.hand));
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->shanten, c.shanten) << c.hand;
        EXPECT_EQ(Kinds(got->kinds), c.kinds) << c.hand;
        int wrong = 0;
        EXPECT_TRUE(KeepingAgrees(Hand(c.hand), ShantenOf(Hand(c.hand)).value().least, wrong));
    }
}

// Counts no hand can hold, and sizes without a shanten: every call answers
// "does not apply" before it looks anything up, whatever part holds them.
TEST(ShantenDomain, OutsideIsRefusedBeforeAnyLookUp)
{
    struct Outside {
        const char* name;
        TileCounts hand;
    };
    std::vector<Outside> cases;
    const auto with = [](const char* mpsz, TileIndex k, std::int32_t count) {
        TileCounts hand = Hand(mpsz);
        hand[static_cast<std::size_t>(k)] = count;
        return hand;
    };
    cases.push_back({ "FifthCopyInASuit", with("123m456p789s112z", KindOf(0, 5), 5) });
    cases.push_back({ "FifthCopyOfAnHonour", with("123m456p789s", kTileKinds - 1, 5) });
    cases.push_back({ "NegativeCount", with("123m456p789s11123z", KindOf(1, 9), -1) });
    cases.push_back({ "CountFarPastTheTable", with("", KindOf(2, 1), 1000000) });
    cases.push_back({ "FifteenTiles", Hand("123m456p789s11122z") });
    cases.back().hand[0] += 1;
    cases.push_back({ "SeventeenTiles", with("1111m2222p3333s44z", kFirstHonour + 2, 3) });
    cases.push_back({ "Empty", TileCounts {} });
    cases.push_back({ "ThreeTiles", Hand("123m") });
    cases.push_back({ "TwelveTiles", Hand("123m456p789s111z") });
    for (const Outside& c : cases) {
        SCOPED_TRACE(c.name);
        DiscardAcceptance rows {};
        rows[0].shanten = 7;
        EXPECT_EQ(ShantenOf(c.hand), std::nullopt);
        EXPECT_EQ(LeastShanten(c.hand), std::nullopt);
        EXPECT_EQ(EffectiveTiles(c.hand), std::nullopt);
        EXPECT_EQ(DiscardEffectiveTiles(c.hand, rows), std::nullopt);
        EXPECT_EQ(DiscardEffectiveTiles(c.hand, rows, DiscardRows::Keeping), std::nullopt);
        EXPECT_EQ(rows[0].shanten, 7) << "rows untouched";
        EXPECT_EQ(RegularShanten(c.hand), std::nullopt);
        EXPECT_EQ(DiscardsKeepingShanten(c.hand), std::nullopt);
        EXPECT_FALSE(Efficiency(c.hand, TileCounts {}, TileSet()).has_value());
    }
}

// Each call answers its own sizes only: effective tiles 3n+1, the discard
// table 3n+2; the shanten both.
TEST(ShantenDomain, EachCallTakesItsSizes)
{
    const TileCounts thirteen = Hand("123m456p789s1112z");
    const TileCounts fourteen = Hand("123m456p789s11123z");
    DiscardAcceptance rows;
    EXPECT_TRUE(ShantenOf(thirteen).has_value());
    EXPECT_TRUE(ShantenOf(fourteen).has_value());
    EXPECT_TRUE(EffectiveTiles(thirteen).has_value());
    EXPECT_EQ(EffectiveTiles(fourteen), std::nullopt);
    EXPECT_EQ(DiscardEffectiveTiles(thirteen, rows), std::nullopt);
    EXPECT_TRUE(DiscardEffectiveTiles(fourteen, rows).has_value());
    EXPECT_EQ(DiscardsKeepingShanten(thirteen), std::nullopt);
    EXPECT_TRUE(DiscardsKeepingShanten(fourteen).has_value());
    // Seven pairs and thirteen orphans apply to 13 and 14 tiles only.
    EXPECT_EQ(ShantenOf(Hand("123m456p789s1z")).value().pairs, std::nullopt);
    EXPECT_EQ(ShantenOf(Hand("123m456p789s1z")).value().orphans, std::nullopt);
    EXPECT_EQ(ShantenOf(thirteen).value().pairs, 5);
}

// Decoding an entry and encoding it again gives it back, for every entry of
// both tables; and facts at the edges of every field survive the trip.
TEST(ShantenTableLayout, EveryEntryRoundTrips)
{
    int wrong = 0;
    const auto check = [&](const ShantenPartEntry& entry, std::uint32_t at) {
        const ShantenPartEntry again = EncodeShantenPart(DecodeShantenPart(entry));
        if ((again.word[0] != entry.word[0] || again.word[1] != entry.word[1]) && ++wrong <= kMaxReported)
            ADD_FAILURE() << "entry " << at << " does not round-trip";
    };
    for (std::uint32_t r = 0; r < kSuitShapes; ++r)
        check(kShantenSuitTable[r], r);
    for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(kHonourShapeCodes); ++c)
        check(kShantenHonourTable[c], c);
    EXPECT_EQ(wrong, 0);

    // Figures rising by 3 with every set (a regular part), and figures whose
    // rises grow (one that is not), with every other field at its edge.
    ShantenPartFacts edges;
    edges.kinds = kSuitKinds;
    edges.pairs = kHonourKinds;
    edges.orphan_kinds = kHonourKinds;
    edges.orphan_pairs = kHonourKinds;
    for (int i = 1; i < kShantenCombos; ++i) {
        edges.share[static_cast<std::size_t>(i)] = 3 * (i / 2) + 2 * (i % 2);
        edges.gains[static_cast<std::size_t>(i)] = i % 2 == 0 ? 0x1FFu : 0x101u;
    }
    EXPECT_EQ(DecodeShantenPart(EncodeShantenPart(edges)), edges);
    EXPECT_EQ(EncodeShantenPart(edges).word[0] & kShantenIrregular, 0u);
    ShantenPartFacts growing = edges;
    growing.share = { 0, 2, 1, 2, 1, 5, 4, 8, 7, 11 };
    EXPECT_EQ(DecodeShantenPart(EncodeShantenPart(growing)), growing);
    EXPECT_NE(EncodeShantenPart(growing).word[0] & kShantenIrregular, 0u);
    const ShantenPartFacts none;
    EXPECT_EQ(DecodeShantenPart(EncodeShantenPart(none)), none);
    // The shanten's own read of the layout agrees with the decoder.
    const ShantenPartFacts sample = DecodeShantenPart(kShantenSuitTable[12345]);
    EXPECT_EQ(ShantenPartOrphanKinds(kShantenSuitTable[12345]), sample.orphan_kinds);
    EXPECT_EQ(ShantenGainMask(kShantenSuitTable[12345], 7), sample.gains[7]);
}

} // namespace

namespace {

// Ten million hands of 13 and of 14 tiles against the judge, and a million
// discard tables by brute force: left to bench/run-all, not to ctest.
TEST(ShantenSoak, TenMillionHandsOfThirteenAndFourteen)
{
    for (const int tiles : { 13, 14 }) {
        oracle::Wall wall(77000 + static_cast<std::uint64_t>(tiles));
        int wrong = 0;
        for (int i = 0; i < 10000000; ++i)
            ExpectExact(wall.Deal(tiles), wrong);
        EXPECT_EQ(wrong, 0) << tiles << " tiles";
    }
}

TEST(ShantenSoak, AMillionDiscardTables)
{
    oracle::Wall wall(78000);
    int wrong = 0;
    for (int i = 0; i < 1000000; ++i) {
        const TileCounts hand = i % 2 == 0 ? wall.Deal(14) : wall.NearComplete();
        DiscardAcceptance rows;
        const TileSet held = DiscardEffectiveTiles(hand, rows).value();
        for (TileIndex d : held) {
            TileCounts left = hand;
            --left[static_cast<std::size_t>(d)];
            const int before = *LeastShanten(left);
            const TileSet expected = DrawsThatLower(left, Least);
            const Acceptance& row = rows[static_cast<std::size_t>(d)];
            if ((row.shanten != before || row.tiles != expected) && ++wrong <= kMaxReported)
                ADD_FAILURE() << ToMpsz(hand) << " discarding " << TileName(d);
        }
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace
