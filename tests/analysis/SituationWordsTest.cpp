// Situation words: what each word sets, how a line's words sit over the
// defaults, and where a hand line's words begin.

#include "analysis/SituationWords.h"
#include "analysis/Mpsz.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

Situation Read(const char* text)
{
    SituationWords words;
    std::string error;
    EXPECT_TRUE(ReadSituationWords(text, words, error)) << text << ": " << error;
    return ResolveSituation({}, words);
}

std::string Indicators(const std::array<TileIndex, kMaxIndicators>& tiles, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += TileName(tiles[static_cast<std::size_t>(i)]);
    return text;
}

TEST(SituationWords, NoWordsIsTheDefaultTable)
{
    const Situation s = Read("");
    EXPECT_EQ(s, Situation {});
    EXPECT_FALSE(s.tsumo);
    EXPECT_EQ(s.ron_from, CalledFrom::Left);
    EXPECT_EQ(s.seat, Wind::South);
    EXPECT_EQ(s.round, Wind::East);
    EXPECT_EQ(s.rules, RulesOf(RuleSet::Tenhou));
}

// Each word, English and Japanese, against the one field it changes.
struct WordCase {
    const char* name;
    const char* words;
    Situation (*expected)();
};

template <typename F>
Situation With(F change)
{
    Situation s;
    change(s);
    return s;
}

const WordCase kWords[] = {
    { "Tsumo", "tsumo", [] { return With([](Situation& s) { s.tsumo = true; }); } },
    { "TsumoJapanese", "ツモ", [] { return With([](Situation& s) { s.tsumo = true; }); } },
    { "Ron", "ron", [] { return Situation {}; } },
    { "RonJapanese", "ロン", [] { return Situation {}; } },
    { "RonAcross", "ron=across", [] { return With([](Situation& s) { s.ron_from = CalledFrom::Across; }); } },
    { "RonRight", "ron=right", [] { return With([](Situation& s) { s.ron_from = CalledFrom::Right; }); } },
    { "RonFromKamicha", "ロン=上家", [] { return Situation {}; } },
    { "RonFromShimocha", "ron=下家", [] { return With([](Situation& s) { s.ron_from = CalledFrom::Right; }); } },
    { "SeatEast", "seat=E", [] { return With([](Situation& s) { s.seat = Wind::East; }); } },
    { "SeatNorthKanji", "seat=北", [] { return With([](Situation& s) { s.seat = Wind::North; }); } },
    { "SeatWordWest", "西家", [] { return With([](Situation& s) { s.seat = Wind::West; }); } },
    { "RoundSouth", "round=S", [] { return With([](Situation& s) { s.round = Wind::South; }); } },
    { "RoundWordNorth", "北場", [] { return With([](Situation& s) { s.round = Wind::North; }); } },
    { "Riichi", "riichi", [] { return With([](Situation& s) { s.riichi = true; }); } },
    { "RiichiJapanese", "リーチ", [] { return With([](Situation& s) { s.riichi = true; }); } },
    { "DoubleRiichi", "ダブリー", [] { return With([](Situation& s) { s.double_riichi = true; }); } },
    { "Ippatsu", "一発", [] { return With([](Situation& s) { s.ippatsu = true; }); } },
    { "Haitei", "海底", [] { return With([](Situation& s) { s.haitei = true; }); } },
    { "Houtei", "houtei", [] { return With([](Situation& s) { s.houtei = true; }); } },
    { "Rinshan", "嶺上", [] { return With([](Situation& s) { s.rinshan = true; }); } },
    { "Chankan", "槍槓", [] { return With([](Situation& s) { s.chankan = true; }); } },
    { "Tenhou", "天和", [] { return With([](Situation& s) { s.tenhou = true; }); } },
    { "Chiihou", "chiihou", [] { return With([](Situation& s) { s.chiihou = true; }); } },
    { "Honba", "本場=3", [] { return With([](Situation& s) { s.honba = 3; }); } },
    { "HonbaFullWidth", "honba＝１２", [] { return With([](Situation& s) { s.honba = 12; }); } },
    { "Sticks", "供託=2", [] { return With([](Situation& s) { s.sticks = 2; }); } },
    { "SticksMost", "sticks=999", [] { return With([](Situation& s) { s.sticks = 999; }); } },
    { "Majsoul", "rules=majsoul", [] { return With([](Situation& s) { s.rules = RulesOf(RuleSet::Majsoul); }); } },
    { "TenhouRules", "rules=tenhou", [] { return Situation {}; } },
    { "Kiriage", "kiriage", [] { return With([](Situation& s) { s.rules.kiriage = true; }); } },
    { "NoAka", "no-aka", [] { return With([](Situation& s) { s.rules.aka = false; }); } },
    { "NoOpenTanyao", "no-open-tanyao", [] { return With([](Situation& s) { s.rules.open_tanyao = false; }); } },
    { "NoKazoe", "no-kazoe", [] { return With([](Situation& s) { s.rules.kazoe = false; }); } },
    { "NoStacking", "no-yakuman-stacking", [] { return With([](Situation& s) { s.rules.yakuman_stacking = false; }); } },
    { "DoubleYakuman", "double-yakuman", [] { return With([](Situation& s) { s.rules.double_yakuman = true; }); } },
    { "NoPao", "no-pao", [] { return With([](Situation& s) { s.rules.pao = false; }); } },
    { "DoubleWindFu", "double-wind-fu=2", [] { return With([](Situation& s) { s.rules.double_wind_fu = 2; }); } },
    { "SameWordTwice", "riichi riichi", [] { return With([](Situation& s) { s.riichi = true; }); } },
    { "FullWidthSpaces", "tsumo　riichi", [] { return With([](Situation& s) { s.tsumo = s.riichi = true; }); } },
};

TEST(SituationWords, EachWord)
{
    for (const WordCase& c : kWords) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.words), c.expected()) << c.words;
    }
}

// Kept by kind, red fives apart: "ura=4z0p" and "裏ドラ=0p4z" say one thing.
TEST(SituationWords, IndicatorsByKind)
{
    SituationWords words;
    std::string error;
    ASSERT_TRUE(ReadSituationWords("dora=7z9m ura=4z0p 裏ドラ=0p4z", words, error)) << error;
    const Situation s = ResolveSituation({}, words);
    EXPECT_EQ(Indicators(s.dora, s.dora_count), "9m7z");
    EXPECT_EQ(Indicators(s.ura, s.ura_count), "5p4z");
    EXPECT_EQ(words.ura_reds, (RedsBySuit { 0, 1, 0 }));
    EXPECT_EQ(words.dora_reds, (RedsBySuit { 0, 0, 0 }));
    const Situation five = Read("ドラ=１２３４５ｓ");
    EXPECT_EQ(Indicators(five.dora, five.dora_count), "1s2s3s4s5s");
}

struct RefusedWord {
    const char* name;
    const char* words;
    const char* error;
};

constexpr RefusedWord kRefusedWords[] = {
    { "Unknown", "riichii", "unknown situation word 'riichii'" },
    { "UnknownJapanese", "立直", "unknown situation word '立直'" },
    { "NoOnAFlag", "no-riichi", "unknown situation word 'no-riichi'" },
    { "UnknownWithValue", "wall=3", "unknown situation word 'wall=3'" },
    { "RonFromNobody", "ron=self", "'ron=self': ron= takes left, across or right (上家, 対面, 下家)" },
    // A wind names a seat, not whose discard it was: ron= takes a direction.
    { "RonFromAWind", "ron=東", "'ron=東': ron= takes left, across or right (上家, 対面, 下家)" },
    { "LowercaseWind", "seat=e", "'seat=e': a wind is E, S, W or N (東, 南, 西, 北)" },
    { "NoWind", "round=", "'round=': a wind is E, S, W or N (東, 南, 西, 北)" },
    { "NegativeHonba", "honba=-1", "'honba=-1': a count is a whole number from 0 to 999" },
    { "HonbaTooLarge", "honba=1000", "'honba=1000': a count is a whole number from 0 to 999" },
    { "SticksNoNumber", "供託=", "'供託=': a count is a whole number from 0 to 999" },
    { "UnknownRuleSet", "rules=wrc", "'rules=wrc': the rule sets are tenhou and majsoul" },
    { "DoubleWindThree", "double-wind-fu=3", "'double-wind-fu=3': a double wind pair is 2 or 4 fu" },
    { "SixDora", "dora=123456m", "'dora=123456m': more than 5 indicators (a table shows at most 5)" },
    { "SixUra", "ura=1m2m3m4m5m6m", "'ura=1m2m3m4m5m6m': more than 5 indicators (a table shows at most 5)" },
    { "BadIndicator", "dora=8z", "'dora=8z': '8z' at position 1 is no tile: the honours are 1z to 7z" },
    { "CallAsIndicator", "dora=[123m]", "'dora=[123m]': unexpected character '[' at position 1: only digits, the suit letters m p s z and spaces may appear" },
    { "ManyIndicators", "ura=111122223333444m", "'ura=111122223333444m': more than 5 indicators (a table shows at most 5)" },
    { "TsumoAndRon", "tsumo ron", "'ron': a second word for how the hand was won" },
    { "RonTwoWays", "ron=left ron=right", "'ron=right': a second word for whose discard was won on" },
    { "TwoSeats", "seat=E 南家", "'南家': a second word for the seat wind" },
    { "TwoRuleSets", "rules=tenhou rules=majsoul", "'rules=majsoul': a second word for the rule set" },
    { "KiriageBothWays", "kiriage no-kiriage", "'no-kiriage': a second word for kiriage" },
    { "TwoDoraLists", "dora=1m dora=2m", "'dora=2m': a second word for the dora indicators" },
};

TEST(SituationWords, Refused)
{
    for (const RefusedWord& c : kRefusedWords) {
        SCOPED_TRACE(c.name);
        SituationWords words;
        std::string error;
        EXPECT_FALSE(ReadSituationWords(c.words, words, error)) << c.words;
        EXPECT_EQ(error, c.error) << c.words;
    }
}

// The defaults (the options) under a line's words: each field the line says
// wins, the rest are the defaults'; the line's rule set comes first and every
// single rule said anywhere goes over it.
TEST(SituationWords, LineWordsOverDefaults)
{
    SituationWords defaults;
    std::string error;
    ASSERT_TRUE(ReadSituationWords("seat=E dora=1m kiriage no-aka honba=2 rules=tenhou", defaults, error)) << error;
    SituationWords line;
    ASSERT_TRUE(ReadSituationWords("tsumo dora=3p seat=W aka rules=majsoul", line, error)) << error;
    const Situation s = ResolveSituation(defaults, line);
    EXPECT_TRUE(s.tsumo);
    EXPECT_EQ(s.seat, Wind::West);
    EXPECT_EQ(Indicators(s.dora, s.dora_count), "3p");
    EXPECT_EQ(s.honba, 2);
    EXPECT_TRUE(s.rules.kiriage); // a default single rule over the line's set
    EXPECT_TRUE(s.rules.aka); // the line's single rule over the default's
    EXPECT_TRUE(s.rules.double_yakuman); // the line's set

    // A bare "ron" keeps the defaults' direction; an empty dora= clears theirs.
    SituationWords ron_across;
    ASSERT_TRUE(ReadSituationWords("tsumo dora=1m", ron_across, error));
    SituationWords bare;
    ASSERT_TRUE(ReadSituationWords("ron dora=", bare, error)) << error;
    const Situation r = ResolveSituation(ron_across, bare);
    EXPECT_FALSE(r.tsumo);
    EXPECT_EQ(r.dora_count, 0);
    SituationWords across;
    ASSERT_TRUE(ReadSituationWords("ron=across", across, error));
    EXPECT_EQ(ResolveSituation(across, bare).ron_from, CalledFrom::Across);
}

struct SplitCase {
    const char* name;
    const char* line;
    const char* hand;
    const char* words;
};

constexpr SplitCase kSplits[] = {
    { "NoWords", "123m456p789s11z22z", "123m456p789s11z22z", "" },
    { "Words", "123m456p789s11z22z tsumo riichi", "123m456p789s11z22z ", "tsumo riichi" },
    { "SpacesInTheHand", "123 m 456p  riichi", "123 m 456p  ", "riichi" },
    { "LoneSuitLetter", "123 m riichi", "123 m ", "riichi" },
    { "Calls", "234m406p2234s2s [777=z] (9999m) seat=E", "234m406p2234s2s [777=z] (9999m) ", "seat=E" },
    { "JapaneseWord", "123m　ツモ", "123m　", "ツモ" },
    { "FullWidthTiles", "１２３ｍ ｔｓｕｍｏ", "１２３ｍ ", "ｔｓｕｍｏ" },
    { "OnlyWords", "tsumo riichi", "", "tsumo riichi" },
    { "LetterThenDigit", "123m m4", "123m m4", "" },
    { "WordGluedToTiles", "123mriichi", "123mriichi", "" },
    { "TabBeforeWords", "11z\tron=left", "11z\t", "ron=left" },
};

TEST(SituationWords, SplitsTheHandLine)
{
    for (const SplitCase& c : kSplits) {
        SCOPED_TRACE(c.name);
        const HandAndWords split = SplitSituationWords(c.line);
        EXPECT_EQ(split.hand, c.hand);
        EXPECT_EQ(split.words, c.words);
    }
}

// Lines of words read at once against the same words read one by one,
// split where a line's separators are (ASCII white space and U+3000): where
// each word ends, where its '=' is and whether it holds a full-width form
// come out the same whatever the words around it, at any place in the line
// and at its end. Words of every length around eight bytes, near misses,
// full-width forms, control bytes and a NUL inside words among them.
TEST(SituationWords, LinesReadAsTheirWords)
{
    const std::vector<std::string> pool = {
        "tsumo",
        "ron",
        "riichi",
        "double-riichi",
        "ippatsu",
        "haitei",
        "houtei",
        "rinshan",
        "chankan",
        "tenhou",
        "chiihou",
        "aka",
        "no-aka",
        "open-tanyao",
        "no-open-tanyao",
        "kazoe",
        "no-kazoe",
        "yakuman-stacking",
        "no-yakuman-stacking",
        "double-yakuman",
        "no-double-yakuman",
        "kiriage",
        "no-kiriage",
        "pao",
        "no-pao",
        "ツモ",
        "ロン",
        "リーチ",
        "ダブリー",
        "一発",
        "海底",
        "河底",
        "嶺上",
        "槍槓",
        "天和",
        "地和",
        "東家",
        "南家",
        "西家",
        "北家",
        "東場",
        "南場",
        "西場",
        "北場",
        "ron=left",
        "ron=across",
        "ron=right",
        "ron=上家",
        "ロン=対面",
        "seat=E",
        "seat=S",
        "seat=北",
        "round=W",
        "round=南",
        "dora=3m",
        "dora=0p",
        "dora=7z",
        "dora=",
        "dora=1m9p",
        "ura=4z0p",
        "裏ドラ=0p4z",
        "ドラ=１２ｍ",
        "honba=2",
        "honba=12",
        "本場=3",
        "sticks=999",
        "供託=1",
        "rules=tenhou",
        "rules=majsoul",
        "double-wind-fu=2",
        "double-wind-fu=4",
        "ｔｓｕｍｏ",
        "honba＝１",
        "seat＝E",
        "riichii",
        "ron=",
        "=3",
        "a",
        "r",
        "roun=E",
        "seat=E=",
        "no-riichi",
        "tsumo-",
        "ron\x01",
        std::string("ron\0", 4),
        "dora=8z",
        "dora=1m\x7f",
        "tsumoron",
        "kiriage=",
        "double-riichiX",
        "\xEF",
        "\xE3\x80",
        "ｒｏｎ",
        "ツモ＝",
        "ドラ＝３ｍ",
    };
    const std::vector<std::string> separators = { " ", "  ", "\t", "\r", "\n\v\f", "\u3000", " \u3000 " };
    std::mt19937_64 rng(7);
    const auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
    };
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        std::vector<std::string> each;
        const int count = std::uniform_int_distribution<int>(0, 5)(rng);
        if (count > 0 && rng() % 4 == 0)
            line += pick(separators);
        for (int w = 0; w < count; ++w) {
            if (w > 0)
                line += pick(separators);
            each.push_back(pick(pool));
            line += each.back();
        }
        if (rng() % 4 == 0)
            line += pick(separators);
        SCOPED_TRACE(line);

        SituationWords at_once;
        std::string error_at_once;
        const bool read = ReadSituationWords(line, at_once, error_at_once);
        SituationWords one_by_one;
        std::string error_one_by_one;
        bool read_each = true;
        for (const std::string& word : each) {
            if (!ReadSituationWord(word, one_by_one, error_one_by_one)) {
                read_each = false;
                break;
            }
        }
        ASSERT_EQ(read, read_each);
        if (!read) {
            EXPECT_EQ(error_at_once, error_one_by_one);
            continue;
        }
        EXPECT_EQ(at_once.values, one_by_one.values);
        // Resolved over no defaults, and over defaults that say only the
        // default rule set (which the line's own words all go over).
        SituationWords tenhou;
        std::string no_error;
        ASSERT_TRUE(ReadSituationWords("rules=tenhou", tenhou, no_error));
        EXPECT_EQ(ResolveSituation({}, at_once), ResolveSituation(tenhou, at_once));
        EXPECT_EQ(at_once.said, one_by_one.said);
        EXPECT_EQ(at_once.rule_set, one_by_one.rule_set);
        EXPECT_EQ(at_once.dora_reds, one_by_one.dora_reds);
        EXPECT_EQ(at_once.ura_reds, one_by_one.ura_reds);
    }
}

// A hand line's words begin at its first token that, alone, is all words:
// tokens of tiles and calls before it, of any length and with separators of
// every kind between them, do not move where the words begin.
TEST(SituationWords, SplitsAtTheFirstWordToken)
{
    const std::vector<std::string> tokens = {
        "123m",
        "456p789s11z22z",
        "234m406p2234s2s",
        "[777=z]",
        "(9999m)",
        "[3-45p]",
        "m",
        "１２３ｍ",
        "123mriichi",
        "m4",
        "12345678m",
        "1234567p",
        "\xE3\x80",
        "\xEF\xBC",
        "\x01",
        "tsumo",
        "ron=left",
        "ツモ",
        "ｔｓｕｍｏ",
        "dora=3m",
        "seat=E",
    };
    const std::vector<std::string> separators = { " ", "  ", "\t", "\u3000", " \u3000 " };
    std::mt19937_64 rng(11);
    const auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
    };
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        std::size_t words_at = std::string::npos;
        const int count = std::uniform_int_distribution<int>(1, 6)(rng);
        for (int t = 0; t < count; ++t) {
            if (t > 0 || rng() % 4 == 0)
                line += pick(separators);
            const std::string token = pick(tokens);
            const HandAndWords alone = SplitSituationWords(token);
            if (words_at == std::string::npos && alone.hand.empty() && alone.words == token)
                words_at = line.size();
            line += token;
        }
        SCOPED_TRACE(line);
        const HandAndWords split = SplitSituationWords(line);
        const std::size_t at = words_at == std::string::npos ? line.size() : words_at;
        EXPECT_EQ(split.hand, std::string_view(line).substr(0, at));
        EXPECT_EQ(split.words, std::string_view(line).substr(at));
    }
}

} // namespace
