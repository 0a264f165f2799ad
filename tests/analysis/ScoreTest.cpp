// The scorer: a named table of hands as players score them (every yaku, fu
// part, limit and rule), then seeded random hands with calls and situations
// under every rule, and every wait of random waiting hands, judged against
// the plain scorer of ScoreOracle.h.

#include "analysis/Score.h"
#include "tests/analysis/ScoreHands.h"
#include "tests/analysis/ScoreOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

using score_hands::HandText;
using score_hands::ReadHand;
using score_hands::ReadSituation;
using score_hands::SituationText;

constexpr int kMaxReported = 10;

// The blocks of a reading as (kind, first, quad, called, winning), sorted.
using BlockKey = std::tuple<int, int, bool, bool, bool>;

std::vector<BlockKey> KeysOf(const Reading& r)
{
    std::vector<BlockKey> keys;
    for (int i = 0; i < r.block_count; ++i) {
        const ScoredBlock& b = r.blocks[static_cast<std::size_t>(i)];
        keys.emplace_back(static_cast<int>(b.kind), b.first, b.quad, b.meld >= 0, b.winning);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<BlockKey> KeysOf(const score_oracle::Way& w)
{
    std::vector<BlockKey> keys;
    for (const score_oracle::Blk& b : w.blocks) {
        const int kind = b.kind == score_oracle::Kind::Pair ? 0 : b.kind == score_oracle::Kind::Run ? 1
                                                                                                    : 2;
        keys.emplace_back(kind, b.first, b.quad, b.called, b.winning);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<std::tuple<int, int, int>> PartsOf(const FuEntry* begin, const FuEntry* end)
{
    std::vector<std::tuple<int, int, int>> parts;
    for (const FuEntry* p = begin; p != end; ++p)
        parts.emplace_back(static_cast<int>(p->part), p->fu, p->tile);
    std::sort(parts.begin(), parts.end());
    return parts;
}

// The score as one line: "立直 1, ドラ 2 | 3翻 40符 | S:5200 | total 5200".
std::string Summary(const HandScore& s)
{
    if (!s.complete)
        return "not complete";
    if (s.no_yaku)
        return "役なし";
    std::string t;
    for (const YakuEntry& e : s) {
        if (!t.empty())
            t += ", ";
        t += YakuName(e.yaku);
        t += e.yakuman ? (e.yakuman == 2 ? " 役満x2" : " 役満") : " " + std::to_string(e.han);
    }
    t += " |";
    if (s.yakuman == 0)
        t += " " + std::to_string(s.han) + "翻 " + std::to_string(s.fu) + "符";
    else
        t += " 役満x" + std::to_string(s.yakuman);
    if (LimitName(s.limit) && s.yakuman == 0)
        t += std::string(" ") + LimitName(s.limit);
    t += " |";
    static const char* const kWinds[] = { "E", "S", "W", "N" };
    for (int w = 0; w < 4; ++w)
        if (s.pay[static_cast<std::size_t>(w)] > 0)
            t += std::string(" ") + kWinds[w] + ":" + std::to_string(s.pay[static_cast<std::size_t>(w)]);
    t += " | total " + std::to_string(s.total);
    return t;
}

std::string OracleSummary(const score_oracle::Outcome& o)
{
    HandScore s;
    s.complete = o.complete;
    s.no_yaku = o.no_yaku;
    for (const YakuEntry& e : o.yaku)
        s.yaku[static_cast<std::size_t>(s.yaku_count++)] = e;
    s.yakuman = o.yakuman;
    s.han = o.han;
    s.fu = o.fu;
    s.limit = o.limit;
    s.pay = o.pay;
    s.total = o.total;
    return Summary(s);
}

// The fast scorer against the plain one on one hand and situation.
bool Agrees(const WinningHand& hand, const Situation& situation, const HandScore& fast)
{
    const score_oracle::Outcome o = score_oracle::Score(hand, situation);
    bool same = fast.complete == o.complete && fast.no_yaku == o.no_yaku;
    if (same && o.complete)
        same = KeysOf(fast.reading) == KeysOf(o.way) && fast.reading.form == o.way.form && fast.wait == o.way.wait;
    if (same && o.complete && !o.no_yaku) {
        same = std::vector<YakuEntry>(fast.begin(), fast.end()) == o.yaku && fast.yakuman == o.yakuman && fast.han == (o.yakuman ? 0 : o.han)
            && fast.fu == (o.yakuman ? 0 : o.fu) && fast.limit == o.limit && fast.basic == o.basic && fast.base == o.base && fast.pay == o.pay
            && fast.total == o.total
            && PartsOf(fast.fu_parts.data(), fast.fu_parts.data() + fast.fu_part_count) == PartsOf(o.parts.data(), o.parts.data() + o.parts.size());
    }
    if (!same)
        ADD_FAILURE() << HandText(hand) << " " << SituationText(situation) << "\n  scored: " << Summary(fast) << " (fu " << fast.fu << ", base " << fast.base << ")"
                      << "\n  oracle: " << OracleSummary(o) << " (fu " << o.fu << ", base " << o.base << ")";
    return same;
}

// ------------------------------------------------------------ named hands

struct NamedCase {
    const char* name;
    const char* hand; // the concealed tiles, the winning tile last, then the calls
    const char* words; // the situation; the defaults are ron from the left (the dealer), seat S, round E
    const char* score; // Summary()
    const char* fu = nullptr; // the fu parts, when the case is about them
};

// A seat S hand won by ron from the left is paid by E, the dealer; a dealer
// (seat E) is paid by N on a ron from the left.
const NamedCase kNamed[] = {
    // The hand of the JSON example: 中 and a red five, 2 han 30 fu, one honba, one stick.
    { "RedFiveAndChun", "234m406p2234s2s [777=z]", "honba=1 sticks=1", "役牌 中 1, 赤ドラ 1 | 2翻 30符 | E:2300 | total 3300", "副底 20, 単騎 2, 明刻 4" },
    // The point tables.
    { "Pinfu2Han30FuRon", "234m99m567p234s67s8s", "riichi", "立直 1, 平和 1 | 2翻 30符 | E:2000 | total 2000", "副底 20, 門前加符 10" },
    { "PinfuTsumo20Fu", "234m99m567p234s67s8s", "tsumo", "門前清自摸和 1, 平和 1 | 2翻 20符 | E:700 W:400 N:400 | total 1500", "副底 20" },
    { "DealerPinfuTsumo20Fu", "234m99m567p234s67s8s", "tsumo seat=E", "門前清自摸和 1, 平和 1 | 2翻 20符 | S:700 W:700 N:700 | total 2100" },
    { "Ron4Han30Fu", "234m55p567p234s67s8s", "riichi dora=1m", "立直 1, 平和 1, 断幺九 1, ドラ 1 | 4翻 30符 | E:7700 | total 7700" },
    { "DealerRon4Han30Fu", "234m55p567p234s67s8s", "riichi dora=1m seat=E", "立直 1, 平和 1, 断幺九 1, ドラ 1 | 4翻 30符 | N:11600 | total 11600" },
    { "Kiriage4Han30Fu", "234m55p567p234s67s8s", "riichi dora=1m kiriage", "立直 1, 平和 1, 断幺九 1, ドラ 1 | 4翻 30符 満貫 | E:8000 | total 8000" },
    { "DealerKiriage4Han30Fu", "234m55p567p234s67s8s", "riichi dora=1m seat=E kiriage", "立直 1, 平和 1, 断幺九 1, ドラ 1 | 4翻 30符 満貫 | N:12000 | total 12000" },
    { "Tsumo1Han30Fu", "123m456p789s13s99p2s", "tsumo", "門前清自摸和 1 | 1翻 30符 | E:500 W:300 N:300 | total 1100", "副底 20, ツモ 2, 嵌張 2" },
    { "DealerTsumo4Han30Fu", "234m55p567p234s68s7s", "tsumo riichi seat=E dora=1m", "立直 1, 門前清自摸和 1, 断幺九 1, ドラ 1 | 4翻 30符 | S:3900 W:3900 N:3900 | total 11700" },
    { "Tsumo4Han30Fu", "234m55p567p234s68s7s", "tsumo riichi dora=1m", "立直 1, 門前清自摸和 1, 断幺九 1, ドラ 1 | 4翻 30符 | E:3900 W:2000 N:2000 | total 7900" },
    { "Ron3Han60Fu", "111m234p46s55s5s (6666p)", "riichi dora=1p3p", "立直 1, ドラ 2 | 3翻 60符 | E:7700 | total 7700", "副底 20, 門前加符 10, 単騎 2, 暗刻 8, 暗槓 16" },
    { "Kiriage3Han60Fu", "111m234p46s55s5s (6666p)", "riichi dora=1p3p kiriage", "立直 1, ドラ 2 | 3翻 60符 満貫 | E:8000 | total 8000" },
    { "Honba and sticks on a tsumo", "123m456p789s13s99p2s", "tsumo honba=2 sticks=3", "門前清自摸和 1 | 1翻 30符 | E:700 W:500 N:500 | total 4700" },
    { "HonbaOnADealerRon", "234m55p567p234s67s8s", "riichi seat=E honba=3 sticks=1", "立直 1, 平和 1, 断幺九 1 | 3翻 30符 | N:6700 | total 7700" },
    // Fu parts.
    { "OpenPinfuShapeRonIs30", "234m55p678s67s8s [2-34p]", "", "断幺九 1 | 1翻 30符 | E:1000 | total 1000", "副底 20, 喰い平和 10" },
    { "OpenTsumoRoundsUpTo30", "234m55p678s67s8s [2-34p]", "tsumo", "断幺九 1 | 1翻 30符 | E:500 W:300 N:300 | total 1100", "副底 20, ツモ 2" },
    { "NoOpenTanyao", "234m55p678s67s8s [2-34p]", "no-open-tanyao", "役なし" },
    { "PenchanAndTerminalTriplet", "12m999p456s777s66s3m", "riichi", "立直 1 | 1翻 50符 | E:1600 | total 1600", "副底 20, 門前加符 10, 辺張 2, 暗刻 8, 暗刻 4" },
    { "DoubleWindPair4", "123m456p789s11z23s4s", "seat=E riichi", "立直 1 | 1翻 40符 | N:2000 | total 2000", "副底 20, 門前加符 10, 雀頭 4" },
    { "DoubleWindPair2", "123m456p789s11z23s4s", "seat=E riichi double-wind-fu=2", "立直 1 | 1翻 40符 | N:2000 | total 2000", "副底 20, 門前加符 10, 雀頭 2" },
    { "OpenQuads", "123m789s5z5z [1111+z] [999=9p]", "", "役牌 場風 1, 混全帯幺九 1 | 2翻 60符 | E:3900 | total 3900", "副底 20, 単騎 2, 雀頭 2, 明槓 16, 明槓 16" },
    { "SevenPairs25Fu", "1133m5577p99s226z6z", "", "七対子 2 | 2翻 25符 | E:1600 | total 1600", "七対子 25" },
    { "SevenPairsTsumo", "1133m5577p99s226z6z", "tsumo", "門前清自摸和 1, 七対子 2 | 3翻 25符 | E:1600 W:800 N:800 | total 3200" },
    // The mis-scored hands.
    { "TripletByRonIsOpen", "111m234m333p77z55s5s", "riichi", "立直 1 | 1翻 50符 | E:1600 | total 1600", "副底 20, 門前加符 10, 暗刻 8, 暗刻 4, 明刻 2, 雀頭 2" },
    { "TripletByTsumoIsClosed", "111m234m333p77z55s5s", "riichi tsumo", "立直 1, 門前清自摸和 1, 三暗刻 2 | 4翻 40符 満貫 | E:4000 W:2000 N:2000 | total 8000" },
    { "RyanpeikouNotSevenPairs", "223344m556677p8s8s", "", "断幺九 1, 二盃口 3 | 4翻 40符 満貫 | E:8000 | total 8000" },
    { "ChiTileLeavesTheTripletClosed", "222p333s444s5m5m [3-45m]", "tsumo", "断幺九 1, 三暗刻 2 | 3翻 40符 | E:2600 W:1300 N:1300 | total 5200" },
    { "ThirteenOrphansNoFu", "119m19p19s123456z7z", "", "国士無双 役満 | 役満x1 | E:32000 | total 32000", "" },
    // Every yaku.
    { "Ippatsu", "234m55p567p234s67s8s", "riichi ippatsu", "立直 1, 一発 1, 平和 1, 断幺九 1 | 4翻 30符 | E:7700 | total 7700" },
    { "Iipeikou", "112233m456p789s5p5p", "", "一盃口 1 | 1翻 40符 | E:1300 | total 1300" },
    { "YakuhaiEachTriplet", "123m555z666z4s4s [111=z]", "", "役牌 白 1, 役牌 發 1, 役牌 場風 1 | 3翻 50符 | E:6400 | total 6400" },
    { "SeatWind", "123m456p789s33z22z2z", "riichi", "立直 1, 役牌 自風 1 | 2翻 40符 | E:2600 | total 2600" },
    { "Haitei", "123m456p789s13s99p2s", "tsumo haitei", "門前清自摸和 1, 海底摸月 1 | 2翻 30符 | E:1000 W:500 N:500 | total 2000" },
    { "Houtei", "234m55p678s67s8s [2-34p]", "houtei", "断幺九 1, 河底撈魚 1 | 2翻 30符 | E:2000 | total 2000" },
    { "Rinshan", "234m55p678s67s8s [2222-p]", "tsumo rinshan", "断幺九 1, 嶺上開花 1 | 2翻 30符 | E:1000 W:500 N:500 | total 2000" },
    { "Chankan", "123m456p789s13s99p2s", "chankan", "槍槓 1 | 1翻 40符 | E:1300 | total 1300" },
    { "DoubleRiichi", "234m55p567p234s67s8s", "double-riichi", "平和 1, 断幺九 1, ダブル立直 2 | 4翻 30符 | E:7700 | total 7700" },
    { "SanshokuClosed", "123m123p123s456m5z5z", "", "三色同順 2 | 2翻 40符 | E:2600 | total 2600" },
    { "SanshokuOpen", "123m123p456m5z5z [1-23s]", "", "三色同順 1 | 1翻 30符 | E:1000 | total 1000" },
    { "IttsuClosed", "123456789m55p23s4s", "", "平和 1, 一気通貫 2 | 3翻 30符 | E:3900 | total 3900" },
    { "IttsuOpen", "456789m55p23s4s [1-23m]", "", "一気通貫 1 | 1翻 30符 | E:1000 | total 1000" },
    { "ChantaClosed", "123m789p99s444z12s3s", "", "混全帯幺九 2 | 2翻 40符 | E:2600 | total 2600" },
    { "ChantaOpen", "123m789p99s12s3s [444-z]", "", "混全帯幺九 1 | 1翻 30符 | E:1000 | total 1000" },
    { "Toitoi", "999m888p5s5s [444-s] [333=p]", "", "対々和 2 | 2翻 40符 | E:2600 | total 2600" },
    { "Sanankou", "222m444p666s78s55z9s", "riichi", "立直 1, 三暗刻 2 | 3翻 50符 | E:6400 | total 6400" },
    { "SanshokuDoukou", "222m222p789s1z1z [222-s]", "", "三色同刻 2 | 2翻 40符 | E:2600 | total 2600" },
    { "Sankantsu", "234m5p5p [2222-p] (3333s) [7777=s]", "", "断幺九 1, 三槓子 2 | 3翻 60符 | E:7700 | total 7700" },
    { "Honroutou", "111m999p11z99s9s [111=s]", "", "対々和 2, 混老頭 2 | 4翻 50符 満貫 | E:8000 | total 8000" },
    { "Shousangen", "123m55z666z77z7z [456-p]", "", "役牌 發 1, 役牌 中 1, 小三元 2 | 4翻 40符 満貫 | E:8000 | total 8000" },
    { "JunchanClosed", "123m789m999p11s78s9s", "", "純全帯幺九 3 | 3翻 40符 | E:5200 | total 5200" },
    { "JunchanOpen", "789m999p11s78s9s [1-23m]", "", "純全帯幺九 2 | 2翻 30符 | E:2000 | total 2000" },
    { "HonitsuClosed", "123m456m789m444z1z1z", "", "一気通貫 2, 混一色 3 | 5翻 50符 満貫 | E:8000 | total 8000" },
    { "HonitsuOpen", "123m456m11z44z4z [789-m]", "", "一気通貫 1, 混一色 2 | 3翻 30符 | E:3900 | total 3900" },
    { "Baiman", "1122335566p7788p", "", "平和 1, 二盃口 3, 清一色 6 | 10翻 30符 倍満 | E:16000 | total 16000" },
    { "ChinitsuOpen", "222p345p99p78p9p [1-23p]", "", "清一色 5 | 5翻 30符 満貫 | E:8000 | total 8000" },
    { "Haneman", "222p456p78p99p9p [1-23p]", "", "一気通貫 1, 清一色 5 | 6翻 30符 跳満 | E:12000 | total 12000" },

    { "UraOnlyWithRiichi", "234m55p567p234s67s8s", "ura=1m", "平和 1, 断幺九 1 | 2翻 30符 | E:2000 | total 2000" },
    { "UraWithRiichi", "234m55p567p234s67s8s", "riichi ura=1m dora=3s", "立直 1, 平和 1, 断幺九 1, ドラ 1, 裏ドラ 1 | 5翻 30符 満貫 | E:8000 | total 8000" },
    { "DoraNeedsAYaku", "123m456p789s13s99p2s", "dora=1m1m1m", "役なし" },
    { "DoraWrapsAround", "123m456p789s11z23s4s", "riichi dora=9m4z7z", "立直 1, ドラ 3 | 4翻 40符 満貫 | E:8000 | total 8000" },
    { "NoAka", "234m406p2234s2s [777=z]", "no-aka", "役牌 中 1 | 1翻 30符 | E:1000 | total 1000" },
    // Limits.
    { "KazoeYakuman", "123456789m11m23m4m", "riichi tsumo dora=9m", "立直 1, 門前清自摸和 1, 平和 1, 一気通貫 2, 清一色 6, ドラ 3 | 14翻 20符 数え役満 | E:16000 W:8000 N:8000 | total 32000" },
    { "KazoeOff", "123456789m11m23m4m", "riichi tsumo dora=9m no-kazoe", "立直 1, 門前清自摸和 1, 平和 1, 一気通貫 2, 清一色 6, ドラ 3 | 14翻 20符 三倍満 | E:12000 W:6000 N:6000 | total 24000" },
    { "Sanbaiman", "123456789m11m23m4m", "riichi tsumo", "立直 1, 門前清自摸和 1, 平和 1, 一気通貫 2, 清一色 6 | 11翻 20符 三倍満 | E:12000 W:6000 N:6000 | total 24000" },
    // Yakuman, double yakuman and stacking.
    { "ThirteenSided", "19m19p19s1234567z7z", "", "国士無双十三面 役満 | 役満x1 | E:32000 | total 32000" },
    { "ThirteenSidedDouble", "19m19p19s1234567z7z", "rules=majsoul", "国士無双十三面 役満x2 | 役満x2 | E:64000 | total 64000" },
    { "SuuankouTsumo", "111m222p333s44z33z3z", "tsumo", "四暗刻 役満 | 役満x1 | E:16000 W:8000 N:8000 | total 32000" },
    { "SuuankouByRonIsSanankou", "111m222p333s44z33z3z", "", "対々和 2, 三暗刻 2 | 4翻 50符 満貫 | E:8000 | total 8000" },
    { "SuuankouTanki", "111m222p333s444z5z5z", "", "四暗刻単騎 役満 | 役満x1 | E:32000 | total 32000" },
    { "SuuankouTankiDouble", "111m222p333s444z5z5z", "double-yakuman", "四暗刻単騎 役満x2 | 役満x2 | E:64000 | total 64000" },
    { "Daisangen", "234m5p5p [555-z] [666+z] [777=z]", "", "大三元 役満 | 役満x1 | E:16000 N:16000 | total 32000" },
    { "Shousuushii", "111z222z333z789m4z4z", "tsumo", "小四喜 役満 | 役満x1 | E:16000 W:8000 N:8000 | total 32000" },
    { "ShousuushiiAndTsuuiisou", "111z222z333z4z4z [555-z]", "", "小四喜 役満, 字一色 役満 | 役満x2 | E:64000 | total 64000" },
    { "NoStacking", "111z222z333z4z4z [555-z]", "no-yakuman-stacking", "小四喜 役満, 字一色 役満 | 役満x1 | E:32000 | total 32000" },
    { "Daisuushii", "111z222z333z5m5m [444-z]", "", "大四喜 役満 | 役満x1 | E:32000 | total 32000" },
    { "DaisuushiiDouble", "111z222z333z5m5m [444-z]", "rules=majsoul", "大四喜 役満x2 | 役満x2 | E:64000 | total 64000" },
    { "Tsuuiisou", "11z22z3344z55z6677z", "", "字一色 役満 | 役満x1 | E:32000 | total 32000" },
    { "Ryuuiisou", "223344s666s88s66z6z", "", "緑一色 役満 | 役満x1 | E:32000 | total 32000" },
    { "RyuuiisouWithoutHatsu", "223344s888s4s4s [666-s]", "", "緑一色 役満 | 役満x1 | E:32000 | total 32000" },
    { "Chinroutou", "111m999m111p9s9s [999=p]", "", "清老頭 役満 | 役満x1 | E:32000 | total 32000" },
    { "Suukantsu", "5m5m [2222-p] (3333s) [7777=s] [1111+z]", "", "四槓子 役満 | 役満x1 | E:32000 | total 32000" },
    { "Chuuren", "1122345678999m1m", "", "九蓮宝燈 役満 | 役満x1 | E:32000 | total 32000" },
    { "JunseiChuuren", "1112345678999m9m", "", "純正九蓮宝燈 役満 | 役満x1 | E:32000 | total 32000" },
    { "JunseiChuurenDouble", "1112345678999m9m", "rules=majsoul", "純正九蓮宝燈 役満x2 | 役満x2 | E:64000 | total 64000" },
    { "Tenhou", "123m456p789s13s99p2s", "tsumo seat=E tenhou", "天和 役満 | 役満x1 | S:16000 W:16000 N:16000 | total 48000" },
    { "Chiihou", "123m456p789s13s99p2s", "tsumo chiihou", "地和 役満 | 役満x1 | E:16000 W:8000 N:8000 | total 32000" },
    { "TenhouAndSuuankou", "111m222p333s44z55z5z", "tsumo seat=E tenhou", "天和 役満, 四暗刻 役満 | 役満x2 | S:32000 W:32000 N:32000 | total 96000" },
    // Pao.
    { "PaoTsumo", "234m5p5p [555-z] [666+z] [777=z]", "tsumo honba=1 sticks=1", "大三元 役満 | 役満x1 | N:32300 | total 33300" },
    { "PaoRon", "234m5p5p [555-z] [666+z] [777=z]", "honba=1", "大三元 役満 | 役満x1 | E:16300 N:16000 | total 32300" },
    { "PaoRonByTheLiable", "234m5p5p [555-z] [666+z] [777=z]", "ron=across honba=1", "大三元 役満 | 役満x1 | N:32300 | total 32300" },
    { "PaoDealerRon", "234m5p5p [555-z] [666+z] [777=z]", "seat=E", "大三元 役満 | 役満x1 | W:24000 N:24000 | total 48000" },
    { "PaoTsumoWithAnotherYakuman", "1112z2z [555-z] [666+z] [777=z]", "tsumo honba=1", "大三元 役満, 字一色 役満 | 役満x2 | E:16100 W:8100 N:40100 | total 64300" },
    { "PaoOff", "234m5p5p [555-z] [666+z] [777=z]", "tsumo no-pao", "大三元 役満 | 役満x1 | E:16000 W:8000 N:8000 | total 32000" },
    { "NoPaoWhenTheThirdIsConcealed", "234m777z5p5p [555-z] [666+z]", "tsumo", "大三元 役満 | 役満x1 | E:16000 W:8000 N:8000 | total 32000" },
    { "PaoDaisuushii", "5m5m [111-z] [222=z] [333+z] [444=z]", "tsumo", "大四喜 役満 | 役満x1 | N:32000 | total 32000" },
};

std::string PartsText(const HandScore& s)
{
    std::string t;
    for (int i = 0; i < s.fu_part_count; ++i) {
        const FuEntry& p = s.fu_parts[static_cast<std::size_t>(i)];
        t += (t.empty() ? "" : ", ") + std::string(FuPartName(p.part)) + " " + std::to_string(p.fu);
    }
    return t;
}

TEST(ScoreHand, NamedHands)
{
    for (const NamedCase& c : kNamed) {
        SCOPED_TRACE(c.name);
        const WinningHand hand = ReadHand(c.hand);
        const Situation situation = ReadSituation(c.words);
        ASSERT_EQ(SituationRefusal(hand.melds, situation), nullptr) << c.hand << " " << c.words;
        const HandScore score = ScoreHand(hand, situation);
        EXPECT_EQ(Summary(score), c.score) << c.hand << " " << c.words;
        if (c.fu) {
            EXPECT_EQ(PartsText(score), c.fu) << c.hand << " " << c.words;
        }
        Agrees(hand, situation, score);
    }
}

struct RefusalCase {
    const char* name;
    const char* hand;
    const char* words;
    const char* given; // the refusal of a win as given, nullptr for none
    const char* both; // of a waiting hand valued both ways
};

const RefusalCase kRefusals[] = {
    { "RiichiOpen", "234m55p678s67s8s [2-34p]", "riichi", "riichi with an open call", "riichi with an open call" },
    { "RiichiClosedQuad", "234m55p678s67s8s (2222p)", "riichi", nullptr, nullptr },
    { "DoubleRiichiOpen", "234m55p678s67s8s [2-34p]", "double-riichi", "riichi with an open call", "riichi with an open call" },
    { "IppatsuAlone", "234m55p567p234s67s8s", "ippatsu", "ippatsu without riichi", "ippatsu without riichi" },
    { "HaiteiRon", "234m55p567p234s67s8s", "haitei", "haitei on a ron", nullptr },
    { "RinshanRon", "234m55p678s67s8s (2222p)", "rinshan", "rinshan on a ron", nullptr },
    { "HouteiTsumo", "234m55p567p234s67s8s", "tsumo houtei", "houtei on a tsumo", nullptr },
    { "ChankanTsumo", "234m55p567p234s67s8s", "tsumo chankan", "chankan on a tsumo", nullptr },
    { "HaiteiRinshan", "234m55p678s67s8s (2222p)", "tsumo haitei rinshan", "haitei with rinshan", "haitei with rinshan" },
    { "HouteiChankan", "234m55p567p234s67s8s", "houtei chankan", "houtei with chankan", "houtei with chankan" },
    { "RinshanNoQuad", "234m55p567p234s67s8s", "tsumo rinshan", "rinshan without a quad", "rinshan without a quad" },
    { "TenhouNotDealer", "234m55p567p234s67s8s", "tsumo tenhou", "tenhou other than a closed dealer tsumo", "tenhou other than a closed dealer tsumo" },
    { "TenhouRon", "234m55p567p234s67s8s", "seat=E tenhou", "tenhou other than a closed dealer tsumo", nullptr },
    { "TenhouClosedQuad", "234m55p678s67s8s (2222p)", "tsumo seat=E tenhou", "tenhou other than a closed dealer tsumo", "tenhou other than a closed dealer tsumo" },
    { "ChiihouDealer", "234m55p567p234s67s8s", "tsumo seat=E chiihou", "chiihou other than a closed non-dealer tsumo", "chiihou other than a closed non-dealer tsumo" },
    { "ChiihouCall", "234m55p678s67s8s [2-34p]", "tsumo chiihou", "chiihou other than a closed non-dealer tsumo", "chiihou other than a closed non-dealer tsumo" },
    { "TenhouRiichi", "234m55p567p234s67s8s", "tsumo seat=E tenhou riichi", "tenhou or chiihou with riichi, a last tile or a quad yaku", "tenhou or chiihou with riichi, a last tile or a quad yaku" },
    { "ChiihouHaitei", "234m55p567p234s67s8s", "tsumo chiihou haitei", "tenhou or chiihou with riichi, a last tile or a quad yaku", "tenhou or chiihou with riichi, a last tile or a quad yaku" },
    { "Plain", "234m55p567p234s67s8s", "riichi ippatsu tsumo haitei", nullptr, nullptr },
};

TEST(SituationRefusal, Messages)
{
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.name);
        const WinningHand hand = ReadHand(c.hand);
        const Situation situation = ReadSituation(c.words);
        const auto text = [](const char* m) { return std::string(m ? m : "(none)"); };
        EXPECT_EQ(text(SituationRefusal(hand.melds, situation, WinBy::Given)), text(c.given)) << c.hand << " " << c.words;
        EXPECT_EQ(text(SituationRefusal(hand.melds, situation, WinBy::Both)), text(c.both)) << c.hand << " " << c.words;
    }
}

TEST(SituationRefusal, RonFromNoOne)
{
    Situation situation;
    situation.ron_from = CalledFrom::None;
    EXPECT_EQ(std::string(SituationRefusal(Melds {}, situation)), "a ron from no one");
    EXPECT_EQ(SituationRefusal(Melds {}, situation, WinBy::Both), nullptr);
}

// The robbed tile's other three copies are the caller's pon: a hand that
// holds another copy of its kind cannot have robbed it.
TEST(ChankanRefusal, AKindTheHandHolds)
{
    struct Case {
        const char* name;
        const char* hand;
        const char* words;
        const char* refusal;
    };
    const Case cases[] = {
        { "HeldConcealed", "234m567p88p345888s", "chankan", "chankan on a kind the hand holds" },
        { "HeldInACall", "234m88p345s78s9s [789-s]", "chankan", "chankan on a kind the hand holds" },
        { "NotHeld", "234m567p88p34567s8s", "chankan", nullptr },
        { "NoChankan", "234m567p88p345888s", "", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* refusal = ChankanRefusal(ReadHand(c.hand), ReadSituation(c.words));
        EXPECT_EQ(std::string(refusal ? refusal : "(none)"), std::string(c.refusal ? c.refusal : "(none)"));
    }
    // Valued as a waiting hand, only the wait on a kind not held keeps it.
    WaitValues values;
    ScoreWaits(ReadHand("234m567p88p345s67s"), ReadSituation("chankan"), values);
    ASSERT_EQ(values.count, 3);
    EXPECT_EQ(TileName(values.waits[1].tile), "5s");
    EXPECT_EQ(Summary(values.waits[1].ron), "平和 1, 断幺九 1 | 2翻 30符 | E:2000 | total 2000");
    EXPECT_EQ(TileName(values.waits[2].tile), "8s");
    EXPECT_EQ(Summary(values.waits[2].ron), "平和 1, 断幺九 1, 槍槓 1 | 3翻 30符 | E:3900 | total 3900");
}

TEST(ScoreWaits, ValuesEachWaitBothWays)
{
    // 23m waits on 1m and 4m: 平和 on both, 三色 only on 1m; houtei on the
    // ron is haitei on the tsumo.
    WinningHand waiting = ReadHand("23m123p123s456s99m");
    WaitValues values;
    ScoreWaits(waiting, ReadSituation("riichi houtei"), values);
    ASSERT_EQ(values.count, 2);
    EXPECT_EQ(TileName(values.waits[0].tile), "1m");
    EXPECT_EQ(Summary(values.waits[0].ron), "立直 1, 平和 1, 河底撈魚 1, 三色同順 2 | 5翻 30符 満貫 | E:8000 | total 8000");
    EXPECT_EQ(Summary(values.waits[0].tsumo), "立直 1, 門前清自摸和 1, 平和 1, 海底摸月 1, 三色同順 2 | 6翻 20符 跳満 | E:6000 W:3000 N:3000 | total 12000");
    EXPECT_EQ(TileName(values.waits[1].tile), "4m");
    EXPECT_EQ(Summary(values.waits[1].ron), "立直 1, 平和 1, 河底撈魚 1 | 3翻 30符 | E:3900 | total 3900");
    // No yaku on an open hand's wait, and a wait whose four copies are all
    // held is no wait.
    ScoreWaits(ReadHand("2345m [3-45p] [999=s] [6-78s]"), Situation {}, values);
    ASSERT_EQ(values.count, 2);
    EXPECT_TRUE(values.waits[0].ron.no_yaku && values.waits[1].tsumo.no_yaku);
    ScoreWaits(ReadHand("11123m567s88s [1-23m]"), Situation {}, values);
    ASSERT_EQ(values.count, 2); // 1m would be a fifth
    EXPECT_EQ(TileName(values.waits[0].tile), "4m");
    EXPECT_EQ(TileName(values.waits[1].tile), "8s");
}

// ------------------------------------------------------------ random sweeps

void SweepComplete(std::uint64_t seed, int hands)
{
    score_hands::Dealer dealer(seed);
    int wrong = 0, yakuman = 0, no_yaku = 0;
    HandScore score;
    for (int i = 0; i < hands && wrong < kMaxReported; ++i) {
        const WinningHand hand = dealer.Hand();
        const Situation situation = dealer.SituationFor(hand);
        ScoreHand(hand, situation, score);
        wrong += !Agrees(hand, situation, score);
        yakuman += score.yakuman > 0;
        no_yaku += score.no_yaku;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(yakuman, hands / 200); // the narrow pools reach the yakuman
    EXPECT_GT(no_yaku, hands / 100);
}

void SweepWaits(std::uint64_t seed, int hands)
{
    score_hands::Dealer dealer(seed);
    int wrong = 0, waits = 0;
    WaitValues values;
    for (int i = 0; i < hands && wrong < kMaxReported; ++i) {
        WinningHand waiting = dealer.Hand();
        Situation situation = dealer.SituationFor(waiting);
        --waiting.concealed[static_cast<std::size_t>(waiting.winning)];
        if (waiting.concealed[static_cast<std::size_t>(4 + waiting.winning / 9 * 9)] == 0 && waiting.winning < 27 && waiting.winning % 9 == 4 && (waiting.concealed_red_suits >> (waiting.winning / 9) & 1)) {
            // The red five was the tile taken out.
            --waiting.concealed_reds;
            waiting.concealed_red_suits = static_cast<std::uint8_t>(waiting.concealed_red_suits & ~(1 << (waiting.winning / 9)));
        }
        ScoreWaits(waiting, situation, values);
        // Every kind the oracle finds complete, in order, valued both ways.
        TileCounts all = waiting.concealed;
        for (const Meld& m : waiting.melds)
            m.AddTo(all);
        int at = 0;
        bool same = true;
        for (TileIndex k = 0; k < kTileKinds && same; ++k) {
            if (all[static_cast<std::size_t>(k)] >= kMaxCopies)
                continue;
            WinningHand won = waiting;
            ++won.concealed[static_cast<std::size_t>(k)];
            won.winning = k;
            Situation ron = situation, tsumo = situation;
            ron.tsumo = false;
            ron.houtei = situation.houtei || situation.haitei;
            ron.haitei = ron.rinshan = ron.tenhou = ron.chiihou = false;
            tsumo.tsumo = true;
            tsumo.haitei = situation.haitei || situation.houtei;
            tsumo.houtei = tsumo.chankan = false;
            // No quad of a kind the hand holds can be robbed.
            ron.chankan = ron.chankan && all[static_cast<std::size_t>(k)] == 0;
            if (!score_oracle::Score(won, ron).complete)
                continue;
            ++waits;
            same = at < values.count && values.waits[static_cast<std::size_t>(at)].tile == k;
            same = same && Agrees(won, ron, values.waits[static_cast<std::size_t>(at)].ron) && Agrees(won, tsumo, values.waits[static_cast<std::size_t>(at)].tsumo);
            ++at;
        }
        same = same && at == values.count;
        if (!same && ++wrong)
            ADD_FAILURE() << HandText(waiting) << " (waiting) " << SituationText(situation) << ": the waits differ";
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(waits, hands);
}

// A sample that runs every time (seconds under the sanitizers).
TEST(ScoreRandom, CompleteHandsAgreeWithThePlainScorer) { SweepComplete(20, 10'000); }
TEST(ScoreRandom, EveryWaitAgreesWithThePlainScorer) { SweepWaits(21, 1'500); }

// The long sweeps: a million complete hands, 100,000 waiting hands, in shards.
class ScoreSweep : public ::testing::TestWithParam<int> { };
TEST_P(ScoreSweep, CompleteHands) { SweepComplete(1000 + static_cast<std::uint64_t>(GetParam()), 125'000); }
TEST_P(ScoreSweep, WaitingHands) { SweepWaits(2000 + static_cast<std::uint64_t>(GetParam()), 12'500); }
INSTANTIATE_TEST_SUITE_P(Shards, ScoreSweep, ::testing::Range(0, 8));

} // namespace
