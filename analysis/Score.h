#pragma once

#include "analysis/Explain.h"
#include "analysis/Meld.h"
#include "analysis/Situation.h"
#include "analysis/Tiles.h"

#include <array>
#include <cstdint>

// What a complete hand is worth: its yaku, han and fu, its limit, and who
// pays what, under a situation and the table's rules. The hand is read every
// way it can be (each split, and each block the winning tile can have
// completed) and the reading that pays most is the one scored.

// The yaku in the order a score lists them: by han, yakuman after, the three
// kinds of dora last.
enum class Yaku : std::uint8_t {
    Riichi, // 立直
    Ippatsu, // 一発
    MenzenTsumo, // 門前清自摸和
    Pinfu, // 平和
    Iipeikou, // 一盃口
    Tanyao, // 断幺九
    Haku, // 役牌 白
    Hatsu, // 役牌 發
    Chun, // 役牌 中
    RoundWind, // 役牌 場風
    SeatWind, // 役牌 自風
    Haitei, // 海底摸月
    Houtei, // 河底撈魚
    Rinshan, // 嶺上開花
    Chankan, // 槍槓
    DoubleRiichi, // ダブル立直
    SevenPairs, // 七対子
    Sanshoku, // 三色同順
    Ittsu, // 一気通貫
    Chanta, // 混全帯幺九
    Toitoi, // 対々和
    Sanankou, // 三暗刻
    SanshokuDoukou, // 三色同刻
    Sankantsu, // 三槓子
    Honroutou, // 混老頭
    Shousangen, // 小三元
    Ryanpeikou, // 二盃口
    Junchan, // 純全帯幺九
    Honitsu, // 混一色
    Chinitsu, // 清一色
    // Yakuman.
    Tenhou, // 天和
    Chiihou, // 地和
    Kokushi, // 国士無双
    Kokushi13, // 国士無双十三面: the 13 tiles before the win held every orphan kind
    Suuankou, // 四暗刻
    SuuankouTanki, // 四暗刻単騎: won on the pair
    Daisangen, // 大三元
    Shousuushii, // 小四喜
    Daisuushii, // 大四喜
    Tsuuiisou, // 字一色
    Ryuuiisou, // 緑一色
    Chinroutou, // 清老頭
    Suukantsu, // 四槓子
    Chuuren, // 九蓮宝燈
    JunseiChuuren, // 純正九蓮宝燈: the 13 tiles before the win waited on all nine
    // Counted tiles: one han each, only beside a yaku.
    Dora, // ドラ
    Aka, // 赤ドラ
    Ura, // 裏ドラ
};

inline constexpr int kYakuKinds = static_cast<int>(Yaku::Ura) + 1;

// The yaku's name as players write it, in UTF-8: "立直", "役牌 白", "役牌 場風",
// "国士無双十三面", "ドラ", "赤ドラ", "裏ドラ" ...
const char* YakuName(Yaku yaku);
constexpr bool IsYakuman(Yaku yaku) { return yaku >= Yaku::Tenhou && yaku <= Yaku::JunseiChuuren; }

// One entry of a score's yaku list: han for a yaku or a kind of dora (its
// count of tiles), the multiple (1, or 2 for a double form under the
// double-yakuman rule) for a yakuman.
struct YakuEntry {
    Yaku yaku = Yaku::Riichi;
    std::int8_t han = 0; // 0 for a yakuman
    std::int8_t yakuman = 0; // 0 for anything else

    constexpr bool operator==(const YakuEntry&) const = default;
};

// The parts fu are counted from.
enum class FuPart : std::uint8_t {
    Base, // 副底 20
    ClosedRon, // 門前加符 10: a closed hand won by ron
    Tsumo, // ツモ 2 (never with 平和)
    Kanchan, // 嵌張 2
    Penchan, // 辺張 2
    Tanki, // 単騎 2
    OpenTriplet, // 明刻 2, or 4 of terminals and honours (a triplet a ron completed is one)
    ClosedTriplet, // 暗刻 4 / 8
    OpenQuad, // 明槓 8 / 16
    ClosedQuad, // 暗槓 16 / 32
    Pair, // 雀頭 2: a pair of a dragon, the seat or the round wind; 4 (or 2) of a double wind
    SevenPairs, // 七対子 25, all the hand's fu
    OpenRon, // 喰い平和 10: an open hand with nothing beyond 副底 is 30 on a ron
};

// "副底", "門前加符", "ツモ", "嵌張", "辺張", "単騎", "明刻", "暗刻", "明槓", "暗槓",
// "雀頭", "七対子", "喰い平和".
const char* FuPartName(FuPart part);

struct FuEntry {
    FuPart part = FuPart::Base;
    std::int8_t fu = 0;
    TileIndex tile = NoTile; // the kind of the set or pair it is for (lowest of a run); NoTile for the rest

    constexpr bool operator==(const FuEntry&) const = default;
};

enum class Limit : std::uint8_t {
    None,
    Mangan, // 満貫
    Haneman, // 跳満
    Baiman, // 倍満
    Sanbaiman, // 三倍満
    Kazoe, // 数え役満
    Yakuman, // 役満
};

// "満貫", "跳満", "倍満", "三倍満", "数え役満", "役満"; nullptr for Limit::None.
const char* LimitName(Limit limit);

// One block of the reading a score chose.
struct ScoredBlock {
    BlockKind kind = BlockKind::Pair; // a quad is a Triplet with `quad`
    TileIndex first = NoTile; // the kind of a pair or triplet, the lowest kind of a run
    bool quad = false;
    std::int8_t meld = -1; // for a call, its index among the hand's melds; -1 for concealed tiles
    std::uint8_t reds = 0; // red fives among its tiles (a call's own reds for a call)
    bool winning = false; // the block the winning tile completed (never a call)

    constexpr bool operator==(const ScoredBlock&) const = default;
};

// The reading of the hand a score is for. Regular: the concealed blocks by
// their lowest kind (at one kind a run, then a triplet, then the pair), then
// the calls in the order made; "234m 406p 2234s 2s [777=z]" reads as 234m,
// 406p, 234s, 22s, [777=z]. SevenPairs: the seven pairs ascending.
// ThirteenOrphans: one block, the pair of the orphan kind held twice (the
// twelve other orphans go without saying). The hand's concealed red fives
// sit in the first concealed block that holds a five of their suit.
struct Reading {
    SplitForm form = SplitForm::Regular;
    std::int32_t block_count = 0;
    std::array<ScoredBlock, 7> blocks {};

    constexpr bool operator==(const Reading&) const = default;
};

inline constexpr int kMaxYakuEntries = 24;
inline constexpr int kMaxFuEntries = 12;

// A score. With `no_yaku` (the hand is complete but has no yaku, and cannot
// win) only `reading` and `wait` are set; with `complete` false (the tiles
// form no complete hand) nothing is.
struct HandScore {
    bool complete = false;
    bool no_yaku = false;
    // The yaku in Yaku order. A yakuman hand lists its yakuman only.
    std::array<YakuEntry, kMaxYakuEntries> yaku {};
    std::int32_t yaku_count = 0;
    std::int32_t yakuman = 0; // the multiple paid: the yakuman entries' sum, or 1 without stacking; 0 when no yakuman
    std::int32_t han = 0; // dora included; 0 for a yakuman hand
    std::int32_t fu = 0; // rounded up to a ten (七対子 25); 0 for a yakuman hand
    // 副底; 門前加符 or ツモ; the wait; each set and the pair with fu, in the
    // reading's block order; 喰い平和 last. 平和 ツモ is 副底 alone, 七対子 its
    // 25 alone; none for a yakuman hand.
    std::array<FuEntry, kMaxFuEntries> fu_parts {};
    std::int32_t fu_part_count = 0;
    Limit limit = Limit::None;
    std::int32_t basic = 0; // basic points: fu x 2^(han + 2), or the limit's (2,000 a 満貫 ... 8,000 a yakuman)
    std::int32_t base = 0; // the hand's value without honba and sticks: what a ron costs (the discarder's and, with pao, the liable seat's share), the payments' sum on a tsumo
    std::array<std::int32_t, 4> pay {}; // what each seat (by Wind) pays, honba included; 0 for a seat that pays nothing
    std::int32_t total = 0; // what the winner gains: the payments and the sticks
    std::int8_t liable = -1; // the seat (by Wind) liable for a yakuman (pao), -1 for none
    Reading reading;
    WaitShape wait = WaitShape::Tanki; // the winning tile's place in the reading

    constexpr const YakuEntry* begin() const { return yaku.data(); }
    constexpr const YakuEntry* end() const { return yaku.data() + yaku_count; }
    constexpr bool operator==(const HandScore&) const = default;
};

// The seat (by Wind) of the player a call or a ron took from, seen from `seat`:
// the left is the player before, across two seats on, the right the one after.
constexpr Wind SeatFrom(Wind seat, CalledFrom from)
{
    const int offset = from == CalledFrom::Left ? 3 : from == CalledFrom::Across ? 2
        : from == CalledFrom::Right                                              ? 1
                                                                                 : 0;
    return static_cast<Wind>((static_cast<int>(seat) + offset) % 4);
}

// Scores `hand` won as `situation` says. The hand: `concealed` holds 14
// tiles less three a call, the winning tile among them, each kind 0..4 with
// the calls; `concealed_reds` counts its red fives and `concealed_red_suits`
// says in which suits they are. The situation is assumed to pass
// SituationRefusal. Nothing is allocated.
void ScoreHand(const WinningHand& hand, const Situation& situation, HandScore& out);
HandScore ScoreHand(const WinningHand& hand, const Situation& situation);

// The value of one wait of a waiting hand: by ron and by tsumo.
struct WaitValue {
    TileIndex tile = NoTile;
    HandScore ron;
    HandScore tsumo;
};

// Every wait of a waiting hand, ascending by kind. A kind whose four copies
// are all in the hand and its calls is no wait.
struct WaitValues {
    std::array<WaitValue, 13> waits {};
    std::int32_t count = 0;

    const WaitValue* begin() const { return waits.data(); }
    const WaitValue* end() const { return waits.data() + count; }
};

// Values every wait of `waiting` (its `concealed` one tile short of a
// complete hand; `winning` is not read), won by ron and by tsumo under
// `situation` whatever its `tsumo` says. What only one way of winning can
// have is carried over to the other: haitei on a ron is houtei and houtei on
// a tsumo is haitei (the last tile either way); rinshan, tenhou and chiihou
// are dropped on a ron, chankan on a tsumo. Chankan is dropped too on a wait
// of a kind the hand already holds (see ChankanRefusal). The caller marks
// furiten waits; nothing is allocated.
void ScoreWaits(const WinningHand& waiting, const Situation& situation, WaitValues& out);

// How a situation is checked: as given (a complete hand won by ron or by
// tsumo), or for a waiting hand valued both ways (then what depends on ron or
// tsumo is not refused, ScoreWaits carries it over).
enum class WinBy : std::uint8_t { Given,
    Both };

// Why no real game can produce `situation` with these calls, or nullptr when
// one can. Every caller refuses with these messages:
//   "riichi with an open call"             (riichi or double-riichi; a closed quad is allowed)
//   "riichi and double-riichi together"
//   "ippatsu without riichi"
//   "a ron from no one"                    (ron_from None; WinBy::Given only)
//   "haitei on a ron", "rinshan on a ron"   (WinBy::Given only)
//   "houtei on a tsumo", "chankan on a tsumo" (WinBy::Given only)
//   "haitei with rinshan", "houtei with chankan"
//   "rinshan without a quad"
//   "tenhou and chiihou together"
//   "tenhou other than a closed dealer tsumo", "chiihou other than a closed non-dealer tsumo"
//       (any call, a closed quad too; on a ron with WinBy::Given; the seat)
//   "tenhou or chiihou with riichi, a last tile or a quad yaku"
//   "honba below zero", "sticks below zero"
const char* SituationRefusal(const Melds& melds, const Situation& situation, WinBy win_by = WinBy::Given);

// Why a complete hand cannot have robbed a quad as `situation` says, or
// nullptr when it can (or the situation has no chankan). The robbed tile's
// three other copies are in the caller's pon, so the winner holds no other
// copy of its kind, concealed or called:
//   "chankan on a kind the hand holds"
const char* ChankanRefusal(const WinningHand& hand, const Situation& situation);
