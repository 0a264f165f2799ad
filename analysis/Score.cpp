#include "analysis/Score.h"
#include "analysis/SplitSearch.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <iterator>

const char* YakuName(Yaku yaku)
{
    // In the order of the enumeration.
    static constexpr const char* kNames[] = {
        "立直", "一発", "門前清自摸和", "平和", "一盃口", "断幺九",
        "役牌 白", "役牌 發", "役牌 中", "役牌 場風", "役牌 自風",
        "海底摸月", "河底撈魚", "嶺上開花", "槍槓",
        "ダブル立直", "七対子", "三色同順", "一気通貫", "混全帯幺九", "対々和", "三暗刻",
        "三色同刻", "三槓子", "混老頭", "小三元",
        "二盃口", "純全帯幺九", "混一色", "清一色",
        "天和", "地和", "国士無双", "国士無双十三面", "四暗刻", "四暗刻単騎", "大三元",
        "小四喜", "大四喜", "字一色", "緑一色", "清老頭", "四槓子", "九蓮宝燈", "純正九蓮宝燈",
        "ドラ", "赤ドラ", "裏ドラ"
    };
    static_assert(std::size(kNames) == static_cast<std::size_t>(kYakuKinds));
    return kNames[static_cast<std::size_t>(yaku)];
}

const char* FuPartName(FuPart part)
{
    static constexpr const char* kNames[] = { "副底", "門前加符", "ツモ", "嵌張", "辺張", "単騎", "明刻", "暗刻", "明槓", "暗槓", "雀頭", "七対子", "喰い平和" };
    static_assert(std::size(kNames) == static_cast<std::size_t>(FuPart::OpenRon) + 1);
    return kNames[static_cast<std::size_t>(part)];
}

const char* LimitName(Limit limit)
{
    static constexpr const char* kNames[] = { nullptr, "満貫", "跳満", "倍満", "三倍満", "数え役満", "役満" };
    static_assert(std::size(kNames) == static_cast<std::size_t>(Limit::Yakuman) + 1);
    return kNames[static_cast<std::size_t>(limit)];
}

const char* SituationRefusal(const Melds& melds, const Situation& s, WinBy win_by)
{
    bool quad = false;
    for (const Meld& m : melds)
        quad = quad || m.IsQuad();
    const bool given = win_by == WinBy::Given;
    const bool any_riichi = s.riichi || s.double_riichi;
    if (any_riichi && melds.Open())
        return "riichi with an open call";
    if (s.riichi && s.double_riichi)
        return "riichi and double-riichi together";
    if (s.ippatsu && !any_riichi)
        return "ippatsu without riichi";
    if (given && !s.tsumo && s.ron_from == CalledFrom::None)
        return "a ron from no one";
    if (given && !s.tsumo && s.haitei)
        return "haitei on a ron";
    if (given && !s.tsumo && s.rinshan)
        return "rinshan on a ron";
    if (given && s.tsumo && s.houtei)
        return "houtei on a tsumo";
    if (given && s.tsumo && s.chankan)
        return "chankan on a tsumo";
    if (s.haitei && s.rinshan)
        return "haitei with rinshan";
    if (s.houtei && s.chankan)
        return "houtei with chankan";
    if (s.rinshan && !quad)
        return "rinshan without a quad";
    if (s.tenhou && s.chiihou)
        return "tenhou and chiihou together";
    if (s.tenhou && (!melds.Empty() || s.seat != Wind::East || (given && !s.tsumo)))
        return "tenhou other than a closed dealer tsumo";
    if (s.chiihou && (!melds.Empty() || s.seat == Wind::East || (given && !s.tsumo)))
        return "chiihou other than a closed non-dealer tsumo";
    if ((s.tenhou || s.chiihou) && (any_riichi || s.ippatsu || s.haitei || s.houtei || s.rinshan || s.chankan))
        return "tenhou or chiihou with riichi, a last tile or a quad yaku";
    if (s.honba < 0)
        return "honba below zero";
    if (s.sticks < 0)
        return "sticks below zero";
    return nullptr;
}

const char* ChankanRefusal(const WinningHand& hand, const Situation& s)
{
    if (!s.chankan || s.tsumo || hand.winning < 0 || hand.winning >= kTileKinds)
        return nullptr;
    TileCounts all = hand.concealed;
    for (const Meld& m : hand.melds)
        m.AddTo(all);
    return all[static_cast<std::size_t>(hand.winning)] > 1 ? "chankan on a kind the hand holds" : nullptr;
}

namespace {

using split_search::At;
using split_search::HeldKinds;
using split_search::PartsCanSplit;
using split_search::RegularBefore;
using split_search::RegularSearch;

constexpr TileIndex kEast = 27;
constexpr TileIndex kWhite = 31;
constexpr TileIndex kGreen = 32;
constexpr int kWinds = 4;
constexpr int kDragons = 3;

constexpr bool IsHonour(TileIndex k) { return k >= kFirstHonour; }
// The terminals and honours, one bit a kind: a kind is looked up, not divided.
constexpr std::uint64_t kOrphanBits = [] {
    std::uint64_t bits = 0;
    for (TileIndex k = 0; k < kTileKinds; ++k)
        if (k >= kFirstHonour || k % 9 == 0 || k % 9 == 8)
            bits |= std::uint64_t { 1 } << k;
    return bits;
}();
constexpr bool IsOrphan(TileIndex k) { return (kOrphanBits >> k & 1u) != 0; }
// Each kind's place in its suit (0 to 8) and its suit (3 for the honours).
constexpr std::array<std::uint8_t, kTileKinds> kPlaces = [] {
    std::array<std::uint8_t, kTileKinds> places {};
    for (TileIndex k = 0; k < kTileKinds; ++k)
        places[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k % 9);
    return places;
}();
constexpr std::array<std::uint8_t, kTileKinds> kSuits = [] {
    std::array<std::uint8_t, kTileKinds> suits {};
    for (TileIndex k = 0; k < kTileKinds; ++k)
        suits[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k / 9);
    return suits;
}();

// The dora an indicator shows: the next kind, 9 to 1 in a suit, North to
// East among the winds, Red to White among the dragons.
constexpr TileIndex DoraOf(TileIndex indicator)
{
    if (indicator < kFirstHonour)
        return indicator % 9 == 8 ? indicator - 8 : indicator + 1;
    if (indicator < kWhite)
        return indicator == kWhite - 1 ? kEast : indicator + 1;
    return indicator == kTileKinds - 1 ? kWhite : indicator + 1;
}

using YakuMask = std::uint64_t;
constexpr YakuMask Bit(Yaku y) { return YakuMask { 1 } << static_cast<int>(y); }
static_assert(kYakuKinds <= 64);

constexpr YakuMask kYakumanMask = ((YakuMask { 1 } << (static_cast<int>(Yaku::JunseiChuuren) + 1)) - 1) & ~((YakuMask { 1 } << static_cast<int>(Yaku::Tenhou)) - 1);
constexpr YakuMask kDoubleForms = Bit(Yaku::Kokushi13) | Bit(Yaku::SuuankouTanki) | Bit(Yaku::JunseiChuuren) | Bit(Yaku::Daisuushii);

struct HanPair {
    std::int8_t closed;
    std::int8_t open; // 0: closed hands only
};

// The han of each yaku below the yakuman, in Yaku order.
constexpr HanPair kHan[] = {
    { 1, 0 }, { 1, 0 }, { 1, 0 }, { 1, 0 }, { 1, 0 }, { 1, 1 }, // 立直 .. 断幺九
    { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 }, // 役牌
    { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 }, // 海底 .. 槍槓
    { 2, 0 }, { 2, 0 }, { 2, 1 }, { 2, 1 }, { 2, 1 }, { 2, 2 }, { 2, 2 }, // ダブル立直 .. 三暗刻
    { 2, 2 }, { 2, 2 }, { 2, 2 }, { 2, 2 }, // 三色同刻 .. 小三元
    { 3, 0 }, { 3, 2 }, { 3, 2 }, { 6, 5 }, // 二盃口 .. 清一色
};
static_assert(std::size(kHan) == static_cast<std::size_t>(Yaku::Tenhou));

// One set of a reading: a concealed block of the split or a call.
struct Set {
    TileIndex first = 0;
    bool run = false;
    bool quad = false;
    bool concealed = false; // a concealed triplet or closed quad (暗刻); a ron makes its triplet open
    std::int8_t meld = -1;
};

// What the tiles and the situation say whatever the reading.
struct HandFacts {
    TileCounts all; // the concealed tiles and the calls' (ReadFacts sets it first)
    int concealed_total = 0;
    bool closed = true;
    bool has_simple = false;
    bool has_terminal = false;
    bool has_honour = false;
    int quads = 0;
    int dora = 0;
    int aka = 0;
    int ura = 0;
    TileIndex seat_wind = kEast;
    TileIndex round_wind = kEast;
    std::array<Set, kMaxMelds> melds {};
    int meld_count = 0;
    YakuMask situation = 0; // 立直, 門前清自摸和, 海底 ...
    YakuMask situation_yakuman = 0; // 天和, 地和
    YakuMask tiles = 0; // 断幺九, 混一色, 清一色, 混老頭: every form
    YakuMask regular = 0; // what a regular reading adds whatever its blocks: 役牌, 小三元, 三槓子
    YakuMask regular_yakuman = 0; // 大三元, 四喜, 字一色, 緑一色, 清老頭, 四槓子, 九蓮宝燈
    bool all_honours = false;
    int pao_dragons = -1; // the seat that fed the third dragon call, -1 for none
    int pao_winds = -1; // the seat that fed the fourth wind call
};

// `concealed_held`: the kinds of the concealed tiles, one bit each.
void ReadFacts(const WinningHand& hand, const Situation& s, std::uint64_t concealed_held, HandFacts& f)
{
    f.all = hand.concealed;
    f.concealed_total = TotalTiles(hand.concealed);
    f.closed = !hand.melds.Open();
    f.meld_count = hand.melds.count;
    int dragon_calls = 0, wind_calls = 0, aka = hand.concealed_reds;
    for (int i = 0; i < hand.melds.count; ++i) {
        const Meld& m = hand.melds.items[static_cast<std::size_t>(i)];
        m.AddTo(f.all);
        f.quads += m.IsQuad();
        aka += m.reds;
        f.melds[static_cast<std::size_t>(i)] = Set { m.first, m.kind == MeldKind::Chi, m.IsQuad(), m.kind == MeldKind::ClosedQuad, static_cast<std::int8_t>(i) };
        // Pao: the call that completes the third dragon or fourth wind set
        // makes its feeder liable; a closed quad is fed by no one.
        if (m.kind == MeldKind::Chi)
            continue;
        const bool fed = m.Opens() && m.from != CalledFrom::None;
        if (m.first >= kWhite && ++dragon_calls == kDragons && fed)
            f.pao_dragons = static_cast<int>(SeatFrom(s.seat, m.from));
        if (m.first >= kEast && m.first < kWhite && ++wind_calls == kWinds && fed)
            f.pao_winds = static_cast<int>(SeatFrom(s.seat, m.from));
    }
    // The kinds held as one bit each: the hand's colours in a few masks.
    std::uint64_t held = concealed_held;
    for (const Meld& m : hand.melds)
        held |= (m.kind == MeldKind::Chi ? std::uint64_t { 7 } : std::uint64_t { 1 }) << m.first;
    constexpr std::uint64_t kSuit = 0x1ff;
    constexpr std::uint64_t kTerminals = 0x101 | 0x101ull << 9 | 0x101ull << 18;
    constexpr std::uint64_t kGreens = 1ull << 19 | 1ull << 20 | 1ull << 21 | 1ull << 23 | 1ull << 25 | 1ull << kGreen;
    const int suits = ((held & kSuit) != 0) | ((held >> 9 & kSuit) != 0) << 1 | ((held >> 18 & kSuit) != 0) << 2;
    f.has_honour = (held >> kFirstHonour) != 0;
    f.has_terminal = (held & kTerminals) != 0;
    f.has_simple = (held & ((1ull << kFirstHonour) - 1) & ~kTerminals) != 0;
    const bool green = (held & ~kGreens) == 0;
    for (int i = 0; i < s.dora_count; ++i)
        f.dora += At(f.all, DoraOf(s.dora[static_cast<std::size_t>(i)]));
    f.aka = s.rules.aka ? aka : 0;
    if (s.riichi || s.double_riichi)
        for (int i = 0; i < s.ura_count; ++i)
            f.ura += At(f.all, DoraOf(s.ura[static_cast<std::size_t>(i)]));
    f.seat_wind = kEast + static_cast<int>(s.seat);
    f.round_wind = kEast + static_cast<int>(s.round);

    YakuMask& sit = f.situation;
    if (f.closed) {
        if (s.double_riichi)
            sit |= Bit(Yaku::DoubleRiichi);
        else if (s.riichi)
            sit |= Bit(Yaku::Riichi);
        if (s.ippatsu && (s.riichi || s.double_riichi))
            sit |= Bit(Yaku::Ippatsu);
        if (s.tsumo)
            sit |= Bit(Yaku::MenzenTsumo);
    }
    if (s.haitei && s.tsumo)
        sit |= Bit(Yaku::Haitei);
    if (s.houtei && !s.tsumo)
        sit |= Bit(Yaku::Houtei);
    if (s.rinshan && s.tsumo)
        sit |= Bit(Yaku::Rinshan);
    if (s.chankan && !s.tsumo)
        sit |= Bit(Yaku::Chankan);
    if (s.tsumo && hand.melds.Empty()) {
        if (s.tenhou && s.seat == Wind::East)
            f.situation_yakuman |= Bit(Yaku::Tenhou);
        if (s.chiihou && s.seat != Wind::East)
            f.situation_yakuman |= Bit(Yaku::Chiihou);
    }

    const bool one_suit = suits != 0 && (suits & (suits - 1)) == 0;
    if (!f.has_terminal && !f.has_honour && (f.closed || s.rules.open_tanyao))
        f.tiles |= Bit(Yaku::Tanyao);
    if (one_suit)
        f.tiles |= Bit(f.has_honour ? Yaku::Honitsu : Yaku::Chinitsu);
    if (!f.has_simple && f.has_honour && f.has_terminal)
        f.tiles |= Bit(Yaku::Honroutou);
    f.all_honours = suits == 0;

    // In a regular reading an honour held three times or more is a set.
    int dragon_sets = 0, dragon_pairs = 0, wind_sets = 0, wind_pairs = 0;
    for (TileIndex k = kEast; k < kTileKinds; ++k) {
        const int v = At(f.all, k);
        (k >= kWhite ? dragon_sets : wind_sets) += v >= 3;
        (k >= kWhite ? dragon_pairs : wind_pairs) += v == 2;
    }
    YakuMask& reg = f.regular;
    if (At(f.all, kWhite) >= 3)
        reg |= Bit(Yaku::Haku);
    if (At(f.all, kGreen) >= 3)
        reg |= Bit(Yaku::Hatsu);
    if (At(f.all, kWhite + 2) >= 3)
        reg |= Bit(Yaku::Chun);
    if (At(f.all, f.round_wind) >= 3)
        reg |= Bit(Yaku::RoundWind);
    if (At(f.all, f.seat_wind) >= 3)
        reg |= Bit(Yaku::SeatWind);
    if (dragon_sets == 2 && dragon_pairs == 1)
        reg |= Bit(Yaku::Shousangen);
    if (f.quads == 3)
        reg |= Bit(Yaku::Sankantsu);

    YakuMask& man = f.regular_yakuman;
    if (dragon_sets == kDragons)
        man |= Bit(Yaku::Daisangen);
    if (wind_sets == kWinds)
        man |= Bit(Yaku::Daisuushii);
    else if (wind_sets == kWinds - 1 && wind_pairs == 1)
        man |= Bit(Yaku::Shousuushii);
    if (f.all_honours)
        man |= Bit(Yaku::Tsuuiisou);
    if (green)
        man |= Bit(Yaku::Ryuuiisou);
    if (!f.has_simple && !f.has_honour)
        man |= Bit(Yaku::Chinroutou);
    if (f.quads == kMaxMelds)
        man |= Bit(Yaku::Suukantsu);
    if (one_suit && !f.has_honour && hand.melds.Empty()) {
        // 1112345678999 and one more of the suit; 純正 when the thirteen
        // before the win were exactly that.
        const TileIndex base = (hand.winning / 9) * 9;
        bool nine = true, pure = hand.winning >= 0 && hand.winning < kFirstHonour;
        for (int r = 0; r < 9; ++r) {
            const int need = r == 0 || r == 8 ? 3 : 1;
            const int v = At(f.all, base + r);
            nine = nine && v >= need;
            pure = pure && v - (base + r == hand.winning) == need;
        }
        if (nine)
            man |= Bit(pure ? Yaku::JunseiChuuren : Yaku::Chuuren);
    }
}

int YakumanMultiple(YakuMask yakuman, const Rules& rules)
{
    const int count = std::popcount(yakuman);
    if (count == 0)
        return 0;
    if (!rules.yakuman_stacking)
        return 1;
    return count + (rules.double_yakuman ? std::popcount(yakuman & kDoubleForms) : 0);
}

int HanOf(YakuMask yaku, bool closed)
{
    int han = 0;
    for (YakuMask rest = yaku; rest; rest &= rest - 1) {
        const HanPair& h = kHan[std::countr_zero(rest)];
        han += closed ? h.closed : h.open;
    }
    return han;
}

int PairFu(const HandFacts& f, const Rules& rules, TileIndex pair)
{
    if (pair >= kWhite)
        return 2;
    const bool seat = pair == f.seat_wind, round = pair == f.round_wind;
    if (seat && round)
        return rules.double_wind_fu;
    return seat || round ? 2 : 0;
}

int SetFu(const Set& set)
{
    if (set.run)
        return 0;
    return (IsOrphan(set.first) ? 4 : 2) * (set.concealed ? 2 : 1) * (set.quad ? 4 : 1);
}

FuPart SetPart(const Set& set)
{
    if (set.quad)
        return set.concealed ? FuPart::ClosedQuad : FuPart::OpenQuad;
    return set.concealed ? FuPart::ClosedTriplet : FuPart::OpenTriplet;
}

// A reading's value before the payments.
struct Value {
    YakuMask yaku = 0; // the yaku, or the yakuman when yakuman > 0
    int han = 0; // dora included
    int fu = 0;
    int yakuman = 0; // the multiple paid
    bool pinfu_tsumo = false;
    bool open_ron = false;
};

// The basic points of a value and its limit.
int BasicPoints(const Value& v, const Rules& rules, Limit& limit)
{
    if (v.yakuman > 0) {
        limit = Limit::Yakuman;
        return 8000 * v.yakuman;
    }
    if (v.han >= 13) {
        limit = rules.kazoe ? Limit::Kazoe : Limit::Sanbaiman;
        return rules.kazoe ? 8000 : 6000;
    }
    if (v.han >= 11) {
        limit = Limit::Sanbaiman;
        return 6000;
    }
    if (v.han >= 8) {
        limit = Limit::Baiman;
        return 4000;
    }
    if (v.han >= 6) {
        limit = Limit::Haneman;
        return 3000;
    }
    const int basic = v.fu << (v.han + 2);
    if (v.han >= 5 || basic > 2000 || (rules.kiriage && ((v.han == 4 && v.fu == 30) || (v.han == 3 && v.fu == 60)))) {
        limit = Limit::Mangan;
        return 2000;
    }
    limit = Limit::None;
    return basic;
}

constexpr int RoundUp(int points) { return (points + 99) / 100 * 100; }

// What the winner gains from the hand alone (no honba, no sticks): how
// readings are compared.
int HandValue(int basic, const Situation& s)
{
    const bool dealer = s.seat == Wind::East;
    if (!s.tsumo)
        return RoundUp(basic * (dealer ? 6 : 4));
    return dealer ? 3 * RoundUp(2 * basic) : RoundUp(2 * basic) + 2 * RoundUp(basic);
}

// Adds the dora to a value with a yaku.
void AddDora(Value& v, const HandFacts& f)
{
    if (v.yakuman == 0 && v.yaku != 0)
        v.han += f.dora + f.aka + f.ura;
}

// The fu of a regular reading with a yaku below the yakuman into v (its fu,
// pinfu_tsumo, open_ron); pinfu whether the reading is 平和. With `parts`,
// the fu parts are written in the order of `order` (the reading's blocks: a
// set index, or -1 for the pair) and their count returned.
int RegularFu(const HandFacts& f, const Situation& s, TileIndex pair, int pair_fu, const std::array<Set, 4>& sets, WaitShape wait, bool pinfu,
    Value& v, FuEntry* parts = nullptr, const std::array<int, 5>* order = nullptr)
{
    int count = 0;
    const auto part = [&](FuPart p, int fu, TileIndex tile = NoTile) {
        v.fu += fu;
        if (parts && fu > 0)
            parts[count++] = FuEntry { p, static_cast<std::int8_t>(fu), tile };
    };
    part(FuPart::Base, 20);
    if (pinfu && s.tsumo) {
        v.pinfu_tsumo = true;
    } else {
        if (f.closed && !s.tsumo)
            part(FuPart::ClosedRon, 10);
        if (s.tsumo)
            part(FuPart::Tsumo, 2);
        if (wait == WaitShape::Kanchan || wait == WaitShape::Penchan || wait == WaitShape::Tanki)
            part(wait == WaitShape::Kanchan ? FuPart::Kanchan : wait == WaitShape::Penchan ? FuPart::Penchan
                                                                                           : FuPart::Tanki,
                2);
        if (order) {
            for (int i : *order) {
                if (i < 0)
                    part(FuPart::Pair, pair_fu, pair);
                else if (!sets[static_cast<std::size_t>(i)].run)
                    part(SetPart(sets[static_cast<std::size_t>(i)]), SetFu(sets[static_cast<std::size_t>(i)]), sets[static_cast<std::size_t>(i)].first);
            }
        } else {
            v.fu += pair_fu;
            for (const Set& set : sets)
                v.fu += SetFu(set);
        }
        if (!f.closed && !s.tsumo && v.fu == 20) {
            v.open_ron = true;
            part(FuPart::OpenRon, 10);
        }
        v.fu = (v.fu + 9) / 10 * 10;
    }
    return count;
}

// The value of a regular reading: `sets` the four sets (the split's, then
// the calls), `win` the set the winning tile completed or -1 for the pair.
Value RegularValue(const HandFacts& f, const Situation& s, TileIndex pair, const std::array<Set, 4>& sets, int win, WaitShape wait)
{
    Value v;
    int concealed_triplets = 0, runs = 0;
    for (const Set& set : sets) {
        runs += set.run;
        concealed_triplets += !set.run && set.concealed;
    }
    YakuMask yakuman = f.regular_yakuman | f.situation_yakuman;
    if (concealed_triplets == 4)
        yakuman |= Bit(win < 0 ? Yaku::SuuankouTanki : Yaku::Suuankou);
    if (yakuman) {
        v.yaku = yakuman;
        v.yakuman = YakumanMultiple(yakuman, s.rules);
        return v;
    }
    YakuMask yaku = f.situation | f.tiles | f.regular;
    const int pair_fu = PairFu(f, s.rules, pair);
    std::uint32_t run_suits[3] = {};
    std::uint32_t triplet_suits[3] = {};
    std::uint32_t odd = 0;
    int peikou = 0;
    bool outside = IsOrphan(pair);
    for (const Set& set : sets) {
        const bool honour = IsHonour(set.first);
        const int rank = kPlaces[static_cast<std::size_t>(set.first)];
        const std::size_t suit = kSuits[static_cast<std::size_t>(set.first)];
        if (set.run) {
            run_suits[suit] |= 1u << rank;
            const std::uint32_t bit = 1u << set.first;
            peikou += (odd & bit) != 0;
            odd ^= bit;
            outside = outside && (rank == 0 || rank == 6);
        } else {
            if (!honour)
                triplet_suits[suit] |= 1u << rank;
            outside = outside && IsOrphan(set.first);
        }
    }
    if (f.closed) {
        if (peikou == 2)
            yaku |= Bit(Yaku::Ryanpeikou);
        else if (peikou == 1)
            yaku |= Bit(Yaku::Iipeikou);
    }
    const bool pinfu = f.meld_count == 0 && runs == 4 && pair_fu == 0 && wait == WaitShape::Ryanmen;
    if (pinfu)
        yaku |= Bit(Yaku::Pinfu);
    if (run_suits[0] & run_suits[1] & run_suits[2])
        yaku |= Bit(Yaku::Sanshoku);
    for (std::uint32_t m : run_suits)
        if ((m & 0b1001001u) == 0b1001001u)
            yaku |= Bit(Yaku::Ittsu);
    if (outside && runs > 0)
        yaku |= Bit(f.has_honour ? Yaku::Chanta : Yaku::Junchan);
    if (runs == 0)
        yaku |= Bit(Yaku::Toitoi);
    if (concealed_triplets == 3)
        yaku |= Bit(Yaku::Sanankou);
    if (triplet_suits[0] & triplet_suits[1] & triplet_suits[2])
        yaku |= Bit(Yaku::SanshokuDoukou);
    v.yaku = yaku;
    v.han = HanOf(yaku, f.closed);

    RegularFu(f, s, pair, pair_fu, sets, wait, pinfu, v);
    AddDora(v, f);
    return v;
}

Value SevenPairsValue(const HandFacts& f, const Situation& s)
{
    Value v;
    const YakuMask yakuman = (f.all_honours ? Bit(Yaku::Tsuuiisou) : 0) | f.situation_yakuman;
    if (yakuman) {
        v.yaku = yakuman;
        v.yakuman = YakumanMultiple(yakuman, s.rules);
        return v;
    }
    v.yaku = f.situation | f.tiles | Bit(Yaku::SevenPairs);
    v.han = HanOf(v.yaku, true);
    v.fu = 25;
    AddDora(v, f);
    return v;
}

Value OrphansValue(const HandFacts& f, const Situation& s, bool thirteen_sided)
{
    Value v;
    v.yaku = Bit(thirteen_sided ? Yaku::Kokushi13 : Yaku::Kokushi) | f.situation_yakuman;
    v.yakuman = YakumanMultiple(v.yaku, s.rules);
    return v;
}

// The order readings are compared in: the winner's gain, then a yakuman,
// more han, more fu; a hand without a yaku below any with one.
struct Key {
    int value = -1;
    bool yakuman = false;
    int han = 0;
    int fu = 0;

    bool operator==(const Key&) const = default;
    bool Beats(const Key& o) const
    {
        if (value != o.value)
            return value > o.value;
        if (yakuman != o.yakuman)
            return yakuman;
        if (han != o.han)
            return han > o.han;
        return fu > o.fu;
    }
};

Key KeyOf(const Value& v, const Situation& s)
{
    if (v.yaku == 0)
        return Key {};
    Limit limit;
    return Key { HandValue(BasicPoints(v, s.rules, limit), s), v.yakuman > 0, v.han, v.fu };
}

WaitShape RunWait(TileIndex first, TileIndex wait)
{
    const int place = wait - first;
    const int rank = first % 9;
    if (place == 1)
        return WaitShape::Kanchan;
    if ((place == 2 && rank == 0) || (place == 0 && rank == 6))
        return WaitShape::Penchan;
    return WaitShape::Ryanmen;
}

// The best reading found so far.
struct Best {
    Key key;
    bool found = false;
    Value value; // its value (a regular reading's fu parts are listed from it)
    HandSplit split; // its blocks as FindSplits gives them
    int win = -1; // the block of the split the winning tile completed (0 the pair); unused for the other forms
    WaitShape wait = WaitShape::Tanki;
};

// The four sets of a regular reading: the split's concealed ones (a triplet
// a ron completed is open), then the calls.
void ReadingSets(const HandFacts& f, const HandSplit& split, int win, bool tsumo, std::array<Set, 4>& sets)
{
    int n = 0;
    for (int i = 1; i < split.block_count; ++i) {
        const Block& b = split.blocks[static_cast<std::size_t>(i)];
        const bool run = b.kind == BlockKind::Run;
        sets[static_cast<std::size_t>(n++)] = Set { b.first, run, false, !run && !(i == win && !tsumo), -1 };
    }
    for (int i = 0; i < f.meld_count; ++i)
        sets[static_cast<std::size_t>(n++)] = f.melds[static_cast<std::size_t>(i)];
}

void Consider(Best& best, const Value& value, const Situation& s, const HandSplit& split, int win, WaitShape wait, bool regular)
{
    // Ties go to the reading listed first: within a split the earlier block,
    // between regular splits the one FindSplits orders first; seven pairs and
    // thirteen orphans come after every regular split.
    const Key key = KeyOf(value, s);
    const bool better = !best.found || key.Beats(best.key) || (key == best.key && regular && best.split.form == SplitForm::Regular && split.blocks != best.split.blocks && RegularBefore(split, best.split));
    if (!better)
        return;
    best.found = true;
    best.key = key;
    best.value = value;
    best.split = split;
    best.win = win;
    best.wait = wait;
}

// The forms the concealed tiles may be read in, from their counts alone:
// a regular split's parts, or 14 tiles of seven pairs or thirteen orphans.
// Most kinds tried as a wait are turned away here, before anything is read.
struct Forms {
    bool regular = false;
    bool seven_pairs = false;
    TileIndex orphans_pair = NoTile; // the orphan held twice in thirteen orphans, NoTile for none

    bool Any() const { return regular || seven_pairs || orphans_pair != NoTile; }
};

Forms FormsOf(const TileCounts& tiles, int total)
{
    Forms forms;
    forms.regular = PartsCanSplit(tiles);
    if (total != kMaxTilesInHand)
        return forms;
    // Seven pairs: every kind held twice or not at all (fourteen tiles make
    // the seven). Most hands show a single or a triplet within a few kinds.
    forms.seven_pairs = true;
    for (const int v : tiles) {
        if ((v & ~2) != 0) {
            forms.seven_pairs = false;
            break;
        }
    }
    // Thirteen orphans: each orphan once or twice, fourteen tiles in all.
    TileIndex doubled = NoTile;
    int orphans = 0;
    for (const TileIndex k : kOrphanKinds) {
        const int v = At(tiles, k);
        if (v == 0 || v > 2)
            return forms;
        if (v == 2)
            doubled = k;
        orphans += v;
    }
    if (orphans == kMaxTilesInHand)
        forms.orphans_pair = doubled;
    return forms;
}

// One way of winning to find the best reading for: the facts and situation
// it is scored under, and the best found so far.
struct Target {
    HandFacts* facts; // read on the first reading found: most kinds tried as a wait have none
    const Situation* situation;
    Best* best;
};

// Walks every reading of the forms once and values it for each target (a
// wait valued by ron and by tsumo shares the search).
void FindBest(const WinningHand& hand, const Forms& forms, const Target* targets, int target_count)
{
    const TileCounts& tiles = hand.concealed;
    const TileIndex w = hand.winning;
    const int total = TotalTiles(tiles);
    const int sets = (total - 2) / 3;
    const std::uint64_t held = HeldKinds(tiles);
    bool read = false;
    const auto prepare = [&] {
        if (read)
            return;
        read = true;
        for (int t = 0; t < target_count; ++t)
            ReadFacts(hand, *targets[t].situation, held, *targets[t].facts);
    };
    if (forms.regular) {
        HandSplit split;
        split.form = SplitForm::Regular;
        split.block_count = 1 + sets;
        const auto sink = [&](TileIndex pair, const std::array<Block, 7>& blocks) {
            prepare();
            split.blocks = blocks;
            split.blocks[0] = Block { BlockKind::Pair, pair };
            std::array<Set, 4> set_list {};
            for (int i = 0; i < split.block_count; ++i) {
                const Block& b = split.blocks[static_cast<std::size_t>(i)];
                if (!b.Holds(w) || (i > 1 && split.blocks[static_cast<std::size_t>(i - 1)] == b))
                    continue;
                const WaitShape wait = b.kind == BlockKind::Pair ? WaitShape::Tanki : b.kind == BlockKind::Triplet ? WaitShape::Shanpon
                                                                                                                   : RunWait(b.first, w);
                for (int t = 0; t < target_count; ++t) {
                    const Target& target = targets[t];
                    ReadingSets(*target.facts, split, i, target.situation->tsumo, set_list);
                    const Value v = RegularValue(*target.facts, *target.situation, pair, set_list, i - 1, wait);
                    Consider(*target.best, v, *target.situation, split, i, wait, true);
                }
            }
        };
        RegularSearch<decltype(sink)&>(tiles, sets, sink, held).Visit(0);
    }
    if (forms.seven_pairs) {
        HandSplit split;
        split.form = SplitForm::SevenPairs;
        for (TileIndex k = 0; k < kTileKinds; ++k)
            if (At(tiles, k) == 2)
                split.blocks[static_cast<std::size_t>(split.block_count++)] = Block { BlockKind::Pair, k };
        prepare();
        for (int t = 0; t < target_count; ++t)
            Consider(*targets[t].best, SevenPairsValue(*targets[t].facts, *targets[t].situation), *targets[t].situation, split, 0, WaitShape::Tanki, false);
    }
    const TileIndex doubled = forms.orphans_pair;
    if (doubled != NoTile) {
        HandSplit split;
        split.form = SplitForm::ThirteenOrphans;
        split.block_count = 1;
        split.blocks[0] = Block { BlockKind::Pair, doubled };
        const bool thirteen = doubled == w;
        prepare();
        for (int t = 0; t < target_count; ++t)
            Consider(*targets[t].best, OrphansValue(*targets[t].facts, *targets[t].situation, thirteen), *targets[t].situation, split, 0,
                thirteen ? WaitShape::Kokushi13 : WaitShape::Kokushi, false);
    }
}

// The order the reading shows the concealed blocks in: by kind, at one kind
// a run, a triplet, the pair.
int ShowKey(const Block& b) { return 4 * b.first + (b.kind == BlockKind::Run ? 0 : b.kind == BlockKind::Triplet ? 1
                                                                                                                : 2); }

void PlaceReds(const WinningHand& hand, Reading& reading, int concealed_blocks)
{
    std::uint8_t suits = hand.concealed_red_suits;
    if (suits == 0 && hand.concealed_reds > 0) {
        // Without the suits, the reds go to the suits whose five is held.
        for (int s = 0, left = hand.concealed_reds; s < 3 && left > 0; ++s)
            if (At(hand.concealed, 9 * s + 4) > 0)
                suits |= static_cast<std::uint8_t>(1 << s), --left;
    }
    for (int s = 0; s < 3; ++s) {
        if (!(suits & (1 << s)))
            continue;
        const TileIndex five = 9 * s + 4;
        for (int i = 0; i < concealed_blocks; ++i) {
            ScoredBlock& b = reading.blocks[static_cast<std::size_t>(i)];
            if (b.kind == BlockKind::Run ? five >= b.first && five <= b.first + 2 : five == b.first) {
                ++b.reds;
                break;
            }
        }
    }
}

void AddYakuEntries(const Value& v, const HandFacts& f, const Rules& rules, HandScore& out)
{
    const auto add = [&](Yaku y, int han, int yakuman) {
        out.yaku[static_cast<std::size_t>(out.yaku_count++)] = YakuEntry { y, static_cast<std::int8_t>(han), static_cast<std::int8_t>(yakuman) };
    };
    for (YakuMask rest = v.yaku; rest; rest &= rest - 1) {
        const Yaku y = static_cast<Yaku>(std::countr_zero(rest));
        if (IsYakuman(y))
            add(y, 0, rules.double_yakuman && (Bit(y) & kDoubleForms) ? 2 : 1);
        else
            add(y, f.closed ? kHan[static_cast<std::size_t>(y)].closed : kHan[static_cast<std::size_t>(y)].open, 0);
    }
    if (v.yakuman > 0)
        return;
    if (f.dora)
        add(Yaku::Dora, f.dora, 0);
    if (f.aka)
        add(Yaku::Aka, f.aka, 0);
    if (f.ura)
        add(Yaku::Ura, f.ura, 0);
}

void Pay(const HandFacts& f, const Situation& s, const Value& v, HandScore& out)
{
    const bool dealer = s.seat == Wind::East;
    const int self = static_cast<int>(s.seat);
    const int ron_factor = dealer ? 6 : 4;
    // Pao: the liable seat and the yakuman it answers for, never more than
    // the hand pays.
    int liable = -1, liable_multiple = 0;
    if (s.rules.pao && v.yakuman > 0) {
        if ((v.yaku & Bit(Yaku::Daisangen)) && f.pao_dragons >= 0)
            liable = f.pao_dragons, liable_multiple = 1;
        else if ((v.yaku & Bit(Yaku::Daisuushii)) && f.pao_winds >= 0)
            liable = f.pao_winds, liable_multiple = s.rules.double_yakuman ? 2 : 1;
        liable_multiple = std::min(liable_multiple, v.yakuman);
    }
    out.liable = static_cast<std::int8_t>(liable);
    out.pay = {};
    if (!s.tsumo) {
        const int discarder = static_cast<int>(SeatFrom(s.seat, s.ron_from));
        const int full = RoundUp(out.basic * ron_factor);
        if (liable >= 0 && liable != discarder) {
            const int half = RoundUp(8000 * liable_multiple * ron_factor) / 2;
            out.pay[static_cast<std::size_t>(liable)] = half;
            out.pay[static_cast<std::size_t>(discarder)] = full - half + 300 * s.honba;
        } else {
            out.pay[static_cast<std::size_t>(discarder)] = full + 300 * s.honba;
        }
        out.base = full;
    } else {
        int rest = out.basic;
        if (liable >= 0) {
            out.pay[static_cast<std::size_t>(liable)] = RoundUp(8000 * liable_multiple * ron_factor);
            rest -= 8000 * liable_multiple;
        }
        out.base = 0;
        for (int seat = 0; seat < 4; ++seat) {
            if (seat == self || rest == 0)
                continue;
            const int share = RoundUp(rest * (dealer || seat == 0 ? 2 : 1));
            out.pay[static_cast<std::size_t>(seat)] += share + 100 * s.honba;
            out.base += share;
        }
        if (liable >= 0) {
            out.base += RoundUp(8000 * liable_multiple * ron_factor);
            if (rest == 0)
                out.pay[static_cast<std::size_t>(liable)] += 300 * s.honba;
        }
    }
    out.total = 1000 * s.sticks;
    for (int p : out.pay)
        out.total += p;
}

void Describe(const WinningHand& hand, const HandFacts& f, const Situation& s, const Best& best, HandScore& out)
{
    const HandSplit& split = best.split;
    // Clear left the reading empty.
    Reading& reading = out.reading;
    reading.form = split.form;
    out.wait = best.wait;
    Value v;
    if (split.form == SplitForm::Regular) {
        // The concealed blocks in the order shown, each with its index in
        // the split (0 the pair).
        // Sorted by their keys, each worked out once; the search lists the
        // sets in order already, so mostly the pair moves.
        std::array<int, 5> shown {};
        std::array<int, 5> keys {};
        const int n = split.block_count;
        for (int i = 0; i < n; ++i) {
            shown[static_cast<std::size_t>(i)] = i;
            keys[static_cast<std::size_t>(i)] = ShowKey(split.blocks[static_cast<std::size_t>(i)]);
        }
        for (int i = 1; i < n; ++i) {
            for (int j = i; j > 0 && keys[static_cast<std::size_t>(j)] < keys[static_cast<std::size_t>(j - 1)]; --j) {
                std::swap(shown[static_cast<std::size_t>(j)], shown[static_cast<std::size_t>(j - 1)]);
                std::swap(keys[static_cast<std::size_t>(j)], keys[static_cast<std::size_t>(j - 1)]);
            }
        }
        std::array<Set, 4> sets {};
        ReadingSets(f, split, best.win, s.tsumo, sets);
        // The fu parts go in the reading's order: a set index, -1 the pair.
        std::array<int, 5> order {};
        for (int i = 0; i < n; ++i) {
            const int b = shown[static_cast<std::size_t>(i)];
            const Block& block = split.blocks[static_cast<std::size_t>(b)];
            reading.blocks[static_cast<std::size_t>(reading.block_count++)] = ScoredBlock { block.kind, block.first, false, -1, 0, b == best.win };
            order[static_cast<std::size_t>(i)] = b - 1;
        }
        for (int i = 0; i < f.meld_count; ++i) {
            const Meld& m = hand.melds.items[static_cast<std::size_t>(i)];
            reading.blocks[static_cast<std::size_t>(reading.block_count++)] = ScoredBlock { m.kind == MeldKind::Chi ? BlockKind::Run : BlockKind::Triplet, m.first, m.IsQuad(), static_cast<std::int8_t>(i), m.reds, false };
            order[static_cast<std::size_t>(n + i)] = n - 1 + i;
        }
        PlaceReds(hand, reading, n);
        // The value the search found; its fu parts listed again, in order.
        v = best.value;
        if (v.yakuman == 0) {
            const TileIndex pair = split.blocks[0].first;
            Value fu;
            out.fu_part_count = RegularFu(f, s, pair, PairFu(f, s.rules, pair), sets, best.wait, (v.yaku & Bit(Yaku::Pinfu)) != 0, fu,
                out.fu_parts.data(), &order);
        }
    } else if (split.form == SplitForm::SevenPairs) {
        for (int i = 0; i < split.block_count; ++i) {
            const Block& block = split.blocks[static_cast<std::size_t>(i)];
            reading.blocks[static_cast<std::size_t>(reading.block_count++)] = ScoredBlock { BlockKind::Pair, block.first, false, -1, 0, block.first == hand.winning };
        }
        PlaceReds(hand, reading, reading.block_count);
        v = SevenPairsValue(f, s);
        if (v.yakuman == 0) {
            out.fu_parts[0] = FuEntry { FuPart::SevenPairs, 25, NoTile };
            out.fu_part_count = 1;
        }
    } else {
        reading.blocks[0] = ScoredBlock { BlockKind::Pair, split.blocks[0].first, false, -1, 0, split.blocks[0].first == hand.winning };
        reading.block_count = 1;
        v = OrphansValue(f, s, best.wait == WaitShape::Kokushi13);
    }
    if (v.yaku == 0) {
        out.no_yaku = true;
        out.fu_part_count = 0;
        return;
    }
    if (v.yakuman > 0)
        out.fu_part_count = 0;
    AddYakuEntries(v, f, s.rules, out);
    out.yakuman = v.yakuman;
    out.han = v.yakuman > 0 ? 0 : v.han;
    out.fu = v.yakuman > 0 ? 0 : v.fu;
    out.basic = BasicPoints(v, s.rules, out.limit);
    Pay(f, s, v, out);
}

// Whether `k` can complete a hand of these concealed tiles: every block
// holding it holds a tile of its suit at most two kinds away (a pair or an
// honour's set a tile of its own kind), unless thirteen orphans wait on it.
bool MayWaitOn(const TileCounts& tiles, TileIndex k)
{
    if (At(tiles, k) > 0)
        return true;
    if (k >= kFirstHonour)
        return IsOrphan(k);
    const int rank = k % 9;
    for (int d = -2; d <= 2; ++d)
        if (rank + d >= 0 && rank + d < 9 && At(tiles, k + d) > 0)
            return true;
    return IsOrphan(k);
}

} // namespace

namespace {

void Clear(HandScore& out)
{
    out.complete = false;
    out.no_yaku = false;
    out.yaku_count = 0;
    out.yakuman = out.han = out.fu = out.fu_part_count = 0;
    out.limit = Limit::None;
    out.basic = out.base = out.total = 0;
    out.pay = {};
    out.liable = -1;
    out.reading = Reading {};
    out.wait = WaitShape::Tanki;
}

// Scores `hand` under each of its `count` situations into its score, with
// one search.
template <int count>
void ScoreEach(const WinningHand& hand, const Situation* const* situations, HandScore* const* outs)
{
    for (int i = 0; i < count; ++i)
        Clear(*outs[i]);
    const int total = TotalTiles(hand.concealed);
    if (hand.melds.count < 0 || hand.melds.count > kMaxMelds || total != kMaxTilesInHand - 3 * hand.melds.count || hand.winning < 0 || hand.winning >= kTileKinds || At(hand.concealed, hand.winning) == 0)
        return;
    const Forms forms = FormsOf(hand.concealed, total);
    if (!forms.Any())
        return;
    std::array<HandFacts, count> facts;
    std::array<Best, count> best;
    std::array<Target, count> targets;
    for (int i = 0; i < count; ++i) {
        targets[static_cast<std::size_t>(i)] = Target { &facts[static_cast<std::size_t>(i)], situations[i], &best[static_cast<std::size_t>(i)] };
    }
    FindBest(hand, forms, targets.data(), count);
    for (int i = 0; i < count; ++i) {
        if (!best[static_cast<std::size_t>(i)].found)
            continue;
        outs[i]->complete = true;
        Describe(hand, facts[static_cast<std::size_t>(i)], *situations[i], best[static_cast<std::size_t>(i)], *outs[i]);
    }
}

} // namespace

void ScoreHand(const WinningHand& hand, const Situation& situation, HandScore& out)
{
    const Situation* situations[] = { &situation };
    HandScore* outs[] = { &out };
    ScoreEach<1>(hand, situations, outs);
}

HandScore ScoreHand(const WinningHand& hand, const Situation& situation)
{
    HandScore score;
    ScoreHand(hand, situation, score);
    return score;
}

void ScoreWaits(const WinningHand& waiting, const Situation& situation, WaitValues& out)
{
    out.count = 0;
    if (waiting.melds.count < 0 || waiting.melds.count > kMaxMelds || TotalTiles(waiting.concealed) != kMaxTilesInHand - 1 - 3 * waiting.melds.count)
        return;
    TileCounts all = waiting.concealed;
    for (const Meld& m : waiting.melds)
        m.AddTo(all);
    Situation ron = situation, tsumo = situation;
    ron.tsumo = false;
    ron.houtei = situation.houtei || situation.haitei;
    ron.haitei = ron.rinshan = ron.tenhou = ron.chiihou = false;
    tsumo.tsumo = true;
    tsumo.haitei = situation.haitei || situation.houtei;
    tsumo.houtei = tsumo.chankan = false;
    // A quad can be robbed only of a kind the hand holds none of.
    Situation ron_held = ron;
    ron_held.chankan = false;
    WinningHand hand = waiting;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        if (At(all, k) >= kMaxCopies || !MayWaitOn(waiting.concealed, k))
            continue;
        ++At(hand.concealed, k);
        hand.winning = k;
        WaitValue& value = out.waits[static_cast<std::size_t>(out.count)];
        const Situation* situations[] = { At(all, k) > 0 ? &ron_held : &ron, &tsumo };
        HandScore* outs[] = { &value.ron, &value.tsumo };
        ScoreEach<2>(hand, situations, outs);
        if (value.ron.complete) {
            value.tile = k;
            ++out.count;
        }
        --At(hand.concealed, k);
    }
}
