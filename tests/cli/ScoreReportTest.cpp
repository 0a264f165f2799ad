// The --score writers on scores made by hand: every key and word of the
// text and the JSON, the payments in each way they are said, yakuman, pao,
// no yaku, and the values of a row's waits.

#include "cli/JsonReport.h"
#include "cli/TextReport.h"
#include "cli/Writer.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>

namespace {

// What the writers wrote, as a string.
std::string Text(const Writer& out)
{
    return std::string(out.View());
}

std::string ScoreText(const HandScore& score, const Situation& situation)
{
    Writer out;
    WriteScoreText(out, score, situation);
    return Text(out);
}

std::string ScoreKey(const ScoreAnswer& answer)
{
    Writer out;
    WriteScoreKey(out, answer);
    return Text(out);
}

std::string RowValuesText(const RowValues& row, const Situation& situation)
{
    Writer out;
    WriteRowValuesText(out, row, situation);
    return Text(out);
}

// The key follows the row's other keys: what is written after them.
std::string RowValuesKey(const RowValues& row)
{
    Writer out;
    out.BeginObject();
    out.Key("discard");
    out.Null();
    const std::size_t before = out.Size();
    WriteRowValuesKey(out, row);
    return Text(out).substr(before);
}

struct ScoreFixture {
    HandScore score;
    WinningHand hand;
    Situation situation;
};

void AddYaku(HandScore& s, std::initializer_list<YakuEntry> yaku)
{
    for (const YakuEntry& y : yaku)
        s.yaku[static_cast<std::size_t>(s.yaku_count++)] = y;
}

void AddFu(HandScore& s, std::initializer_list<FuEntry> parts)
{
    for (const FuEntry& f : parts)
        s.fu_parts[static_cast<std::size_t>(s.fu_part_count++)] = f;
}

void AddBlocks(HandScore& s, std::initializer_list<ScoredBlock> blocks)
{
    for (const ScoredBlock& b : blocks)
        s.reading.blocks[static_cast<std::size_t>(s.reading.block_count++)] = b;
}

// 234m406p2234s2s [777=z], honba=1 sticks=1: 役牌 中 and 赤ドラ, 2 han 30 fu,
// won on 2s from the left of South (East).
ScoreFixture Example()
{
    ScoreFixture f;
    f.situation.honba = 1;
    f.situation.sticks = 1;
    f.hand.melds.items[0] = { MeldKind::Pon, 33, 33, CalledFrom::Across, 0 };
    f.hand.melds.count = 1;
    HandScore& s = f.score;
    s.complete = true;
    AddYaku(s, { { Yaku::Chun, 1, 0 }, { Yaku::Aka, 1, 0 } });
    s.han = 2;
    s.fu = 30;
    AddFu(s, { { FuPart::Base, 20, NoTile }, { FuPart::OpenTriplet, 4, 33 }, { FuPart::Tanki, 2, 19 } });
    s.basic = 480;
    s.base = 2000;
    s.pay = { 2300, 0, 0, 0 };
    s.total = 3300;
    AddBlocks(s, { { BlockKind::Run, 1, false, -1, 0, false }, { BlockKind::Run, 12, false, -1, 1, false }, { BlockKind::Run, 19, false, -1, 0, false }, { BlockKind::Pair, 19, false, -1, 0, true }, { BlockKind::Triplet, 33, false, 0, 0, false } });
    s.wait = WaitShape::Tanki;
    return f;
}

TEST(ScoreReport, ExampleInJson)
{
    ScoreAnswer answer;
    const ScoreFixture f = Example();
    answer.complete = true;
    answer.score = f.score;
    answer.hand = f.hand;
    std::string out = ScoreKey(answer);
    EXPECT_EQ(out, "\"score\": {\"yaku\": [{\"name\": \"役牌 中\", \"han\": 1}, {\"name\": \"赤ドラ\", \"han\": 1}], \"yakuman\": 0, "
                   "\"han\": 2, \"fu\": 30, \"fu_parts\": [{\"part\": \"副底\", \"fu\": 20}, {\"part\": \"明刻\", \"fu\": 4, \"tile\": \"7z\"}, "
                   "{\"part\": \"単騎\", \"fu\": 2, \"tile\": \"2s\"}], \"limit\": null, "
                   "\"base\": 2000, \"pay\": {\"E\": 2300}, \"total\": 3300, "
                   "\"reading\": [\"234m\", \"406p\", \"234s\", \"22s\", \"[777=z]\"], \"wait\": \"単騎\"}");
    answer.complete = false;
    out = ScoreKey(answer);
    EXPECT_EQ(out, "\"score\": null");
}

TEST(ScoreReport, ExampleInText)
{
    const ScoreFixture f = Example();
    const std::string out = ScoreText(f.score, f.situation);
    EXPECT_EQ(out, "  役牌 中 1翻\n"
                   "  赤ドラ 1翻\n"
                   "  2翻 30符\n"
                   "  符: 副底 20 + 明刻 7z 4 + 単騎 2s 2 = 26 → 30\n"
                   "  ロン 2000点 + 1本場 300点 + 供託 1000点 計3300点\n");
}

// The payment line in each way players say it.
struct PaymentCase {
    const char* name;
    Wind seat;
    bool tsumo;
    int honba;
    std::array<std::int32_t, 4> pay;
    int base;
    int total;
    const char* line;
};

constexpr PaymentCase kPayments[] = {
    { "NonDealerRon", Wind::South, false, 0, { 0, 0, 7700, 0 }, 7700, 7700, "  ロン 7700点 計7700点\n" },
    { "NonDealerTsumo", Wind::South, true, 0, { 3900, 0, 2000, 2000 }, 7900, 7900, "  ツモ 2000-3900点 計7900点\n" },
    { "NonDealerTsumoHonba", Wind::West, true, 2, { 4100, 2200, 0, 2200 }, 7900, 8500, "  ツモ 2000-3900点 + 2本場 600点 計8500点\n" },
    { "DealerTsumo", Wind::East, true, 0, { 0, 3900, 3900, 3900 }, 11700, 11700, "  親ツモ 3900オール 計11700点\n" },
    { "DealerRonHonba", Wind::East, false, 1, { 0, 12300, 0, 0 }, 12000, 12300, "  ロン 12000点 + 1本場 300点 計12300点\n" },
};

TEST(ScoreReport, PaymentWords)
{
    for (const PaymentCase& c : kPayments) {
        SCOPED_TRACE(c.name);
        HandScore s;
        s.complete = true;
        AddYaku(s, { { Yaku::Riichi, 1, 0 } });
        s.han = 4;
        s.fu = 30;
        AddFu(s, { { FuPart::SevenPairs, 25, NoTile } });
        s.pay = c.pay;
        s.base = c.base;
        s.total = c.total;
        Situation situation;
        situation.seat = c.seat;
        situation.tsumo = c.tsumo;
        situation.honba = c.honba;
        const std::string out = ScoreText(s, situation);
        // The payments are the last line.
        EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1), c.line) << out;
    }
}

TEST(ScoreReport, YakumanWithPao)
{
    // 大三元 and 字一色 on a tsumo, the feeder of the third dragon (West) liable.
    HandScore s;
    s.complete = true;
    AddYaku(s, { { Yaku::Daisangen, 0, 1 }, { Yaku::Tsuuiisou, 0, 1 } });
    s.yakuman = 2;
    s.limit = Limit::Yakuman;
    s.basic = 16000;
    s.base = 64000;
    s.pay = { 16000, 0, 32000, 16000 };
    s.total = 64000;
    s.liable = static_cast<std::int8_t>(Wind::West);
    s.reading.form = SplitForm::Regular;
    AddBlocks(s, { { BlockKind::Pair, 27, false, -1, 0, false } });
    s.wait = WaitShape::Shanpon;
    Situation situation;
    situation.tsumo = true;
    const std::string text = ScoreText(s, situation);
    EXPECT_EQ(text, "  大三元 役満\n"
                    "  字一色 役満\n"
                    "  ダブル役満\n"
                    "  支払い 東家 16000点 西家 32000点 北家 16000点 (責任払い 西家) 計64000点\n");
    // The payments by seat already hold the honba (the liable player's share
    // differs from the others'), so the honba is said to be in them, not added.
    s.pay = { 16100, 0, 40100, 8100 };
    s.total = 64300;
    situation.honba = 1;
    const std::string with_honba = ScoreText(s, situation);
    EXPECT_EQ(with_honba.substr(with_honba.rfind('\n', with_honba.size() - 2) + 1),
        "  支払い 東家 16100点 西家 40100点 北家 8100点 (責任払い 西家、1本場 300点込み) 計64300点\n");
    s.pay = { 16000, 0, 32000, 16000 };
    s.total = 64000;
    situation.honba = 0;
    ScoreAnswer answer;
    answer.complete = true;
    answer.score = s;
    const std::string json = ScoreKey(answer);
    EXPECT_EQ(json, "\"score\": {\"yaku\": [{\"name\": \"大三元\", \"yakuman\": 1}, {\"name\": \"字一色\", \"yakuman\": 1}], \"yakuman\": 2, "
                    "\"han\": null, \"fu\": null, \"fu_parts\": [], \"limit\": \"役満\", \"base\": 64000, "
                    "\"pay\": {\"E\": 16000, \"W\": 32000, \"N\": 16000}, \"total\": 64000, \"reading\": [\"11z\"], \"wait\": \"双碰\"}");
}

TEST(ScoreReport, ThirteenOrphansReadsEveryKind)
{
    ScoreAnswer answer;
    answer.complete = true;
    answer.score.complete = true;
    AddYaku(answer.score, { { Yaku::Kokushi13, 0, 2 } });
    answer.score.yakuman = 2;
    answer.score.limit = Limit::Yakuman;
    answer.score.reading.form = SplitForm::ThirteenOrphans;
    AddBlocks(answer.score, { { BlockKind::Pair, 0, false, -1, 0, true } });
    answer.score.wait = WaitShape::Kokushi13;
    for (const TileIndex k : kOrphanKinds)
        answer.hand.concealed[static_cast<std::size_t>(k)] = 1;
    answer.hand.concealed[0] = 2;
    const std::string json = ScoreKey(answer);
    EXPECT_NE(json.find("\"fu_parts\": [], "), std::string::npos) << json;
    EXPECT_NE(json.find("\"reading\": [\"11m\", \"9m\", \"1p\", \"9p\", \"1s\", \"9s\", \"1z\", \"2z\", \"3z\", \"4z\", \"5z\", \"6z\", \"7z\"], \"wait\": \"十三面\""),
        std::string::npos)
        << json;
}

// A score's JSON is written into room made once for the longest score: a
// score with every list full, the longest names and the longest numbers is
// written whole, in either shape of its reading.
TEST(ScoreReport, TheLongestScoreFits)
{
    ScoreAnswer answer;
    answer.complete = true;
    HandScore& s = answer.score;
    s.complete = true;
    for (int i = 0; i < kMaxYakuEntries; ++i)
        s.yaku[static_cast<std::size_t>(s.yaku_count++)] = YakuEntry { Yaku::Kokushi13, 0, static_cast<std::int8_t>(i % 2) };
    s.yakuman = INT_MIN;
    s.han = INT_MIN;
    s.fu = INT_MIN;
    for (int i = 0; i < kMaxFuEntries; ++i)
        s.fu_parts[static_cast<std::size_t>(s.fu_part_count++)] = FuEntry { FuPart::ClosedRon, -128, 33 };
    s.limit = Limit::Kazoe;
    s.base = INT_MIN;
    s.pay = { INT_MIN, INT_MIN, INT_MIN, INT_MIN };
    s.total = INT_MIN;
    s.wait = WaitShape::Kokushi13;
    // Seven blocks, each a quad called from the right with its red five.
    for (int i = 0; i < kMaxMelds; ++i)
        answer.hand.melds.items[static_cast<std::size_t>(i)] = { MeldKind::OpenQuad, 13, 13, CalledFrom::Right, 1 };
    answer.hand.melds.count = kMaxMelds;
    for (int i = 0; i < 7; ++i)
        s.reading.blocks[static_cast<std::size_t>(s.reading.block_count++)] = ScoredBlock { BlockKind::Triplet, 13, true, static_cast<std::int8_t>(i % kMaxMelds), 1, false };
    for (const SplitForm form : { SplitForm::Regular, SplitForm::ThirteenOrphans }) {
        s.reading.form = form;
        for (const TileIndex k : kOrphanKinds)
            answer.hand.concealed[static_cast<std::size_t>(k)] = 2;
        const std::string json = ScoreKey(answer);
        EXPECT_EQ(json.substr(0, 20), "\"score\": {\"yaku\": [{") << json;
        EXPECT_EQ(json.substr(json.size() - 23), "], \"wait\": \"十三面\"}") << json;
    }
}

TEST(ScoreReport, NoYaku)
{
    HandScore s;
    s.complete = true;
    s.no_yaku = true;
    const std::string text = ScoreText(s, Situation {});
    EXPECT_EQ(text, "  役なし\n");
    ScoreAnswer answer;
    answer.complete = true;
    answer.score = s;
    const std::string json = ScoreKey(answer);
    EXPECT_EQ(json, "\"score\": {\"yaku\": [], \"no_yaku\": true, \"yakuman\": null, \"han\": null, \"fu\": null, \"fu_parts\": null, "
                    "\"limit\": null, \"base\": null, \"pay\": null, \"total\": null, \"reading\": null, \"wait\": null}");
}

// A row of two waits: one with a value both ways, one with a yaku only by
// tsumo; then the same row furiten, and a row with no yaku at all.
TEST(ScoreReport, RowValues)
{
    RowValues row;
    row.values.count = 2;
    WaitValue& first = row.values.waits[0];
    first.tile = 0;
    first.ron.complete = true;
    AddYaku(first.ron, { { Yaku::Pinfu, 1, 0 } });
    first.ron.han = 1;
    first.ron.fu = 30;
    first.ron.base = 1000;
    first.ron.pay = { 0, 0, 0, 1000 };
    first.ron.total = 1000;
    first.tsumo.complete = true;
    AddYaku(first.tsumo, { { Yaku::MenzenTsumo, 1, 0 }, { Yaku::Pinfu, 1, 0 } });
    first.tsumo.han = 2;
    first.tsumo.fu = 20;
    first.tsumo.base = 1500;
    first.tsumo.pay = { 700, 0, 400, 400 };
    first.tsumo.total = 1500;
    WaitValue& second = row.values.waits[1];
    second.tile = 3;
    second.ron.complete = true;
    second.ron.no_yaku = true;
    second.tsumo = first.tsumo;
    Situation s;
    std::string text = RowValuesText(row, s);
    EXPECT_EQ(text, "    1m: ロン 1000点 (1翻 30符), ツモ 400-700点 (2翻 20符)\n"
                    "    4m: ロン 役なし, ツモ 400-700点 (2翻 20符)\n");
    std::string json = RowValuesKey(row);
    EXPECT_EQ(json.rfind(", \"values\": [{\"tile\": \"1m\", \"ron\": {\"yaku\": [{\"name\": \"平和\", \"han\": 1}], ", 0), 0u) << json;
    EXPECT_NE(json.find("{\"tile\": \"4m\", \"ron\": {\"yaku\": [], \"no_yaku\": true, "), std::string::npos) << json;

    row.furiten = true;
    text = RowValuesText(row, s);
    EXPECT_EQ(text, "    1m: ロン フリテン, ツモ 400-700点 (2翻 20符)\n"
                    "    4m: ロン フリテン, ツモ 400-700点 (2翻 20符)\n");
    json = RowValuesKey(row);
    EXPECT_EQ(json.rfind(", \"values\": [{\"tile\": \"1m\", \"ron\": null, \"tsumo\": {", 0), 0u) << json;
    EXPECT_NE(json.find("{\"tile\": \"4m\", \"ron\": null, \"tsumo\": {"), std::string::npos) << json;

    row.no_yaku = true;
    text = RowValuesText(row, s);
    EXPECT_EQ(text, "    どの待ちも役なし\n");
}

} // namespace
