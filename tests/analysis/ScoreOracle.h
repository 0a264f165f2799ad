#pragma once

#include "analysis/Score.h"
#include "analysis/Tiles.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

// A plain scorer written apart from analysis/Score: every reading is listed
// as whole blocks (each concealed pair and set, each call, the winning tile's
// block), every yaku is looked for in those blocks as the rules say it, and
// the reading that pays most (then a yakuman, more han, more fu, the first
// listed) is kept. Slow and simple on purpose.

namespace score_oracle {

enum class Kind { Pair,
    Run,
    Triplet };

struct Blk {
    Kind kind = Kind::Pair;
    TileIndex first = 0;
    bool quad = false;
    bool called = false; // a call (a closed quad too)
    bool open = false; // shown to the table: a chi, a pon, an open quad, or a triplet a ron completed
    bool winning = false;

    std::vector<TileIndex> Tiles() const
    {
        std::vector<TileIndex> t;
        const int n = kind == Kind::Pair ? 2 : quad ? 4
                                                    : 3;
        for (int i = 0; i < n; ++i)
            t.push_back(first + (kind == Kind::Run ? i : 0));
        return t;
    }
};

inline bool Honour(TileIndex k) { return k >= 27; }
inline bool Terminal(TileIndex k) { return k < 27 && (k % 9 == 0 || k % 9 == 8); }
inline bool Yaochu(TileIndex k) { return Honour(k) || Terminal(k); }
inline bool Dragon(TileIndex k) { return k >= 31; }
inline bool WindTile(TileIndex k) { return k >= 27 && k <= 30; }

// A reading: the blocks, and its form.
struct Way {
    SplitForm form = SplitForm::Regular;
    std::vector<Blk> blocks; // regular: pair, sets, calls; seven pairs: 7 pairs; orphans: the doubled kind
    WaitShape wait = WaitShape::Tanki;
};

struct Outcome {
    bool complete = false;
    bool no_yaku = false;
    std::vector<YakuEntry> yaku;
    int yakuman = 0, han = 0, fu = 0;
    std::vector<FuEntry> parts;
    Limit limit = Limit::None;
    int basic = 0, base = 0, total = 0;
    std::array<int, 4> pay {};
    Way way;
};

// The regular splits of `left` into one pair and `sets` sets, in the order
// -x lists them: by pair, then by sets (a run before a triplet of a kind).
inline void Sets(TileCounts& left, int from, int sets, std::vector<Blk>& chosen, std::vector<std::vector<Blk>>& out)
{
    if (sets == 0) {
        for (int v : left)
            if (v != 0)
                return;
        out.push_back(chosen);
        return;
    }
    for (int c = from; c < 2 * kTileKinds; ++c) {
        const TileIndex k = c / 2;
        const bool run = c % 2 == 0;
        if (run && (k >= 27 || k % 9 > 6))
            continue;
        const int size = 3;
        bool fits = true;
        for (int i = 0; i < size; ++i)
            fits = --left[static_cast<std::size_t>(run ? k + i : k)] >= 0 && fits;
        if (fits) {
            chosen.push_back(Blk { run ? Kind::Run : Kind::Triplet, k });
            Sets(left, c, sets - 1, chosen, out);
            chosen.pop_back();
        }
        for (int i = 0; i < size; ++i)
            ++left[static_cast<std::size_t>(run ? k + i : k)];
    }
}

inline WaitShape ShapeIn(const Blk& b, TileIndex w)
{
    if (b.kind == Kind::Pair)
        return WaitShape::Tanki;
    if (b.kind == Kind::Triplet)
        return WaitShape::Shanpon;
    if (w == b.first + 1)
        return WaitShape::Kanchan;
    if ((w == b.first + 2 && b.first % 9 == 0) || (w == b.first && b.first % 9 == 6))
        return WaitShape::Penchan;
    return WaitShape::Ryanmen;
}

inline std::vector<Way> Ways(const WinningHand& h, bool tsumo)
{
    std::vector<Way> ways;
    std::vector<Blk> calls;
    for (const Meld& m : h.melds) {
        Blk b { m.kind == MeldKind::Chi ? Kind::Run : Kind::Triplet, m.first, m.IsQuad(), true, m.kind != MeldKind::ClosedQuad };
        calls.push_back(b);
    }
    const int total = TotalTiles(h.concealed);
    for (TileIndex p = 0; p < kTileKinds; ++p) {
        if (h.concealed[static_cast<std::size_t>(p)] < 2)
            continue;
        TileCounts left = h.concealed;
        left[static_cast<std::size_t>(p)] -= 2;
        std::vector<std::vector<Blk>> splits;
        std::vector<Blk> chosen;
        Sets(left, 0, (total - 2) / 3, chosen, splits);
        for (auto& sets : splits) {
            std::vector<Blk> blocks { Blk { Kind::Pair, p } };
            blocks.insert(blocks.end(), sets.begin(), sets.end());
            for (std::size_t i = 0; i < blocks.size(); ++i) {
                const Blk& b = blocks[i];
                const auto t = b.Tiles();
                if (std::find(t.begin(), t.end(), h.winning) == t.end())
                    continue;
                if (i > 0 && blocks[i - 1].kind == b.kind && blocks[i - 1].first == b.first)
                    continue; // the same block twice reads the same
                Way way;
                way.blocks = blocks;
                way.blocks[i].winning = true;
                if (b.kind == Kind::Triplet && !tsumo)
                    way.blocks[i].open = true;
                way.wait = ShapeIn(b, h.winning);
                way.blocks.insert(way.blocks.end(), calls.begin(), calls.end());
                ways.push_back(way);
            }
        }
    }
    if (total == 14) {
        int pairs = 0;
        for (int v : h.concealed)
            pairs += v == 2;
        if (pairs == 7) {
            Way way;
            way.form = SplitForm::SevenPairs;
            for (TileIndex k = 0; k < kTileKinds; ++k)
                if (h.concealed[static_cast<std::size_t>(k)] == 2)
                    way.blocks.push_back(Blk { Kind::Pair, k, false, false, false, k == h.winning });
            ways.push_back(way);
        }
        int orphans = 0;
        TileIndex doubled = NoTile;
        bool all_present = true;
        for (TileIndex k : kOrphanKinds) {
            orphans += h.concealed[static_cast<std::size_t>(k)];
            all_present = all_present && h.concealed[static_cast<std::size_t>(k)] >= 1;
            if (h.concealed[static_cast<std::size_t>(k)] == 2)
                doubled = k;
        }
        if (orphans == 14 && all_present) {
            Way way;
            way.form = SplitForm::ThirteenOrphans;
            way.blocks.push_back(Blk { Kind::Pair, doubled, false, false, false, doubled == h.winning });
            way.wait = doubled == h.winning ? WaitShape::Kokushi13 : WaitShape::Kokushi;
            ways.push_back(way);
        }
    }
    return ways;
}

inline TileIndex NextOf(TileIndex i)
{
    if (i < 27)
        return i % 9 == 8 ? i - 8 : i + 1;
    if (i <= 30)
        return i == 30 ? 27 : i + 1;
    return i == 33 ? 31 : i + 1;
}

inline bool HasYaku(const std::vector<YakuEntry>& list, Yaku y)
{
    return std::any_of(list.begin(), list.end(), [&](const YakuEntry& e) { return e.yaku == y; });
}

// Scores one reading as the rules are written.
inline Outcome ScoreWay(const WinningHand& h, const Situation& s, const Way& way)
{
    const Rules& r = s.rules;
    Outcome o;
    o.complete = true;
    o.way = way;
    bool closed = true;
    for (const Meld& m : h.melds)
        closed = closed && m.kind == MeldKind::ClosedQuad;
    std::vector<TileIndex> tiles;
    for (int k = 0; k < kTileKinds; ++k)
        for (int c = 0; c < h.concealed[static_cast<std::size_t>(k)]; ++c)
            tiles.push_back(k);
    for (const Meld& m : h.melds) {
        TileCounts c {};
        m.AddTo(c);
        for (int k = 0; k < kTileKinds; ++k)
            for (int i = 0; i < c[static_cast<std::size_t>(k)]; ++i)
                tiles.push_back(k);
    }
    const auto all = [&](auto pred) { return std::all_of(tiles.begin(), tiles.end(), pred); };
    const auto any = [&](auto pred) { return std::any_of(tiles.begin(), tiles.end(), pred); };
    const TileIndex seat = 27 + static_cast<int>(s.seat), round = 27 + static_cast<int>(s.round);
    const bool regular = way.form == SplitForm::Regular;
    std::vector<Blk> sets;
    Blk pair;
    if (regular)
        for (const Blk& b : way.blocks)
            (b.kind == Kind::Pair ? pair : (sets.push_back(b), sets.back())) = b;
    const auto set_count = [&](auto pred) { return static_cast<int>(std::count_if(sets.begin(), sets.end(), pred)); };
    const auto triplet_of = [&](TileIndex k) { return set_count([&](const Blk& b) { return b.kind == Kind::Triplet && b.first == k; }) > 0; };

    // Yakuman.
    std::vector<Yaku> yakuman;
    const bool dealer = s.seat == Wind::East;
    if (s.tenhou && s.tsumo && dealer && h.melds.Empty())
        yakuman.push_back(Yaku::Tenhou);
    if (s.chiihou && s.tsumo && !dealer && h.melds.Empty())
        yakuman.push_back(Yaku::Chiihou);
    if (way.form == SplitForm::ThirteenOrphans)
        yakuman.push_back(way.wait == WaitShape::Kokushi13 ? Yaku::Kokushi13 : Yaku::Kokushi);
    if (regular) {
        const int concealed_triplets = set_count([](const Blk& b) { return b.kind == Kind::Triplet && !b.open; });
        if (concealed_triplets == 4)
            yakuman.push_back(pair.winning ? Yaku::SuuankouTanki : Yaku::Suuankou);
        if (triplet_of(31) && triplet_of(32) && triplet_of(33))
            yakuman.push_back(Yaku::Daisangen);
        const int winds = set_count([](const Blk& b) { return b.kind == Kind::Triplet && WindTile(b.first); });
        if (winds == 3 && WindTile(pair.first))
            yakuman.push_back(Yaku::Shousuushii);
        if (winds == 4)
            yakuman.push_back(Yaku::Daisuushii);
    }
    if (way.form != SplitForm::ThirteenOrphans && all(Honour))
        yakuman.push_back(Yaku::Tsuuiisou);
    if (regular && all([](TileIndex k) { return k == 32 || k == 19 || k == 20 || k == 21 || k == 23 || k == 25; }))
        yakuman.push_back(Yaku::Ryuuiisou);
    if (regular && all(Terminal))
        yakuman.push_back(Yaku::Chinroutou);
    if (regular && set_count([](const Blk& b) { return b.quad; }) == 4)
        yakuman.push_back(Yaku::Suukantsu);
    if (h.melds.Empty() && tiles.size() == 14 && all([&](TileIndex k) { return k < 27 && k / 9 == tiles[0] / 9; })) {
        std::array<int, 9> c {};
        for (TileIndex k : tiles)
            ++c[static_cast<std::size_t>(k % 9)];
        const std::array<int, 9> need { 3, 1, 1, 1, 1, 1, 1, 1, 3 };
        bool nine = true;
        for (int i = 0; i < 9; ++i)
            nine = nine && c[static_cast<std::size_t>(i)] >= need[static_cast<std::size_t>(i)];
        if (nine) {
            --c[static_cast<std::size_t>(h.winning % 9)];
            yakuman.push_back(c == need ? Yaku::JunseiChuuren : Yaku::Chuuren);
        }
    }
    std::sort(yakuman.begin(), yakuman.end());
    if (!yakuman.empty()) {
        for (Yaku y : yakuman) {
            const bool twice = r.double_yakuman && (y == Yaku::Kokushi13 || y == Yaku::SuuankouTanki || y == Yaku::JunseiChuuren || y == Yaku::Daisuushii);
            o.yaku.push_back(YakuEntry { y, 0, static_cast<std::int8_t>(twice ? 2 : 1) });
            o.yakuman += twice ? 2 : 1;
        }
        if (!r.yakuman_stacking)
            o.yakuman = 1;
        o.limit = Limit::Yakuman;
        o.basic = 8000 * o.yakuman;
        return o;
    }

    // The yaku, each with its han closed / open (0: closed only).
    const auto add = [&](Yaku y, int c, int op) {
        const int han = closed ? c : op;
        if (han > 0)
            o.yaku.push_back(YakuEntry { y, static_cast<std::int8_t>(han), 0 });
    };
    const bool any_riichi = s.riichi || s.double_riichi;
    if (s.riichi && !s.double_riichi)
        add(Yaku::Riichi, 1, 0);
    if (s.ippatsu && any_riichi)
        add(Yaku::Ippatsu, 1, 0);
    if (s.tsumo)
        add(Yaku::MenzenTsumo, 1, 0);
    const auto pair_fu_of = [&](TileIndex k) {
        if (Dragon(k))
            return 2;
        if (k == seat && k == round)
            return r.double_wind_fu;
        return k == seat || k == round ? 2 : 0;
    };
    const int runs = set_count([](const Blk& b) { return b.kind == Kind::Run; });
    const bool pinfu = regular && closed && h.melds.Empty() && runs == 4 && pair_fu_of(pair.first) == 0 && way.wait == WaitShape::Ryanmen;
    if (pinfu)
        add(Yaku::Pinfu, 1, 0);
    int same_runs = 0; // pairs of equal runs, each run in one pair at most
    if (regular) {
        std::vector<bool> used(sets.size());
        for (std::size_t i = 0; i < sets.size(); ++i)
            for (std::size_t j = i + 1; j < sets.size(); ++j)
                if (!used[i] && !used[j] && sets[i].kind == Kind::Run && sets[j].kind == Kind::Run && sets[i].first == sets[j].first) {
                    used[i] = used[j] = true;
                    ++same_runs;
                }
    }
    if (same_runs == 1)
        add(Yaku::Iipeikou, 1, 0);
    if (all([](TileIndex k) { return !Yaochu(k); }))
        add(Yaku::Tanyao, 1, r.open_tanyao ? 1 : 0);
    if (regular) {
        if (triplet_of(31))
            add(Yaku::Haku, 1, 1);
        if (triplet_of(32))
            add(Yaku::Hatsu, 1, 1);
        if (triplet_of(33))
            add(Yaku::Chun, 1, 1);
        if (triplet_of(round))
            add(Yaku::RoundWind, 1, 1);
        if (triplet_of(seat))
            add(Yaku::SeatWind, 1, 1);
    }
    if (s.haitei && s.tsumo)
        add(Yaku::Haitei, 1, 1);
    if (s.houtei && !s.tsumo)
        add(Yaku::Houtei, 1, 1);
    if (s.rinshan && s.tsumo)
        add(Yaku::Rinshan, 1, 1);
    if (s.chankan && !s.tsumo)
        add(Yaku::Chankan, 1, 1);
    if (s.double_riichi)
        add(Yaku::DoubleRiichi, 2, 0);
    if (way.form == SplitForm::SevenPairs)
        add(Yaku::SevenPairs, 2, 0);
    if (regular) {
        const auto run_at = [&](TileIndex k) { return set_count([&](const Blk& b) { return b.kind == Kind::Run && b.first == k; }) > 0; };
        bool sanshoku = false, ittsu = false, doukou = false;
        for (int rank = 0; rank < 9; ++rank) {
            sanshoku = sanshoku || (rank < 7 && run_at(rank) && run_at(9 + rank) && run_at(18 + rank));
            doukou = doukou || (triplet_of(rank) && triplet_of(9 + rank) && triplet_of(18 + rank));
        }
        for (int suit = 0; suit < 3; ++suit)
            ittsu = ittsu || (run_at(9 * suit) && run_at(9 * suit + 3) && run_at(9 * suit + 6));
        if (sanshoku)
            add(Yaku::Sanshoku, 2, 1);
        if (ittsu)
            add(Yaku::Ittsu, 2, 1);
        bool outside = true;
        for (const Blk& b : way.blocks) {
            const auto t = b.Tiles();
            outside = outside && std::any_of(t.begin(), t.end(), Yaochu);
        }
        const bool honours = any(Honour);
        if (outside && runs > 0 && honours)
            add(Yaku::Chanta, 2, 1);
        if (runs == 0)
            add(Yaku::Toitoi, 2, 2);
        if (set_count([](const Blk& b) { return b.kind == Kind::Triplet && !b.open; }) == 3)
            add(Yaku::Sanankou, 2, 2);
        if (doukou)
            add(Yaku::SanshokuDoukou, 2, 2);
        if (set_count([](const Blk& b) { return b.quad; }) == 3)
            add(Yaku::Sankantsu, 2, 2);
    }
    if (all(Yaochu) && any(Honour) && any(Terminal))
        add(Yaku::Honroutou, 2, 2);
    if (regular) {
        const int dragon_sets = set_count([](const Blk& b) { return b.kind == Kind::Triplet && Dragon(b.first); });
        if (dragon_sets == 2 && Dragon(pair.first))
            add(Yaku::Shousangen, 2, 2);
        if (same_runs == 2)
            add(Yaku::Ryanpeikou, 3, 0);
        bool outside = true;
        for (const Blk& b : way.blocks) {
            const auto t = b.Tiles();
            outside = outside && std::any_of(t.begin(), t.end(), Terminal);
        }
        if (outside && runs > 0)
            add(Yaku::Junchan, 3, 2);
    }
    int suits = 0;
    for (TileIndex k : tiles)
        if (k < 27)
            suits |= 1 << (k / 9);
    if ((suits == 1 || suits == 2 || suits == 4) && any(Honour))
        add(Yaku::Honitsu, 3, 2);
    if ((suits == 1 || suits == 2 || suits == 4) && !any(Honour))
        add(Yaku::Chinitsu, 6, 5);
    if (o.yaku.empty()) {
        o.no_yaku = true;
        return o;
    }
    for (const YakuEntry& e : o.yaku)
        o.han += e.han;
    int dora = 0, ura = 0;
    for (int i = 0; i < s.dora_count; ++i)
        dora += static_cast<int>(std::count(tiles.begin(), tiles.end(), NextOf(s.dora[static_cast<std::size_t>(i)])));
    if (any_riichi)
        for (int i = 0; i < s.ura_count; ++i)
            ura += static_cast<int>(std::count(tiles.begin(), tiles.end(), NextOf(s.ura[static_cast<std::size_t>(i)])));
    int aka = h.concealed_reds;
    for (const Meld& m : h.melds)
        aka += m.reds;
    if (!r.aka)
        aka = 0;
    if (dora)
        o.yaku.push_back(YakuEntry { Yaku::Dora, static_cast<std::int8_t>(dora), 0 });
    if (aka)
        o.yaku.push_back(YakuEntry { Yaku::Aka, static_cast<std::int8_t>(aka), 0 });
    if (ura)
        o.yaku.push_back(YakuEntry { Yaku::Ura, static_cast<std::int8_t>(ura), 0 });
    o.han += dora + aka + ura;

    // Fu.
    const auto part = [&](FuPart p, int fu, TileIndex t = NoTile) {
        if (fu > 0)
            o.parts.push_back(FuEntry { p, static_cast<std::int8_t>(fu), t });
    };
    if (way.form == SplitForm::SevenPairs) {
        part(FuPart::SevenPairs, 25);
        o.fu = 25;
    } else {
        part(FuPart::Base, 20);
        if (!(pinfu && s.tsumo)) {
            if (closed && !s.tsumo)
                part(FuPart::ClosedRon, 10);
            if (s.tsumo)
                part(FuPart::Tsumo, 2);
            if (way.wait == WaitShape::Kanchan)
                part(FuPart::Kanchan, 2);
            if (way.wait == WaitShape::Penchan)
                part(FuPart::Penchan, 2);
            if (way.wait == WaitShape::Tanki)
                part(FuPart::Tanki, 2);
            for (const Blk& b : sets) {
                if (b.kind == Kind::Run)
                    continue;
                const int fu = (Yaochu(b.first) ? 4 : 2) * (b.open ? 1 : 2) * (b.quad ? 4 : 1);
                part(b.quad ? (b.open ? FuPart::OpenQuad : FuPart::ClosedQuad) : (b.open ? FuPart::OpenTriplet : FuPart::ClosedTriplet), fu, b.first);
            }
            part(FuPart::Pair, pair_fu_of(pair.first), pair.first);
        }
        int sum = 0;
        for (const FuEntry& p : o.parts)
            sum += p.fu;
        if (!closed && !s.tsumo && sum == 20) {
            part(FuPart::OpenRon, 10);
            sum = 30;
        }
        o.fu = (sum + 9) / 10 * 10;
    }

    // The limit.
    const int han = o.han;
    if (han >= 13)
        o.limit = r.kazoe ? Limit::Kazoe : Limit::Sanbaiman;
    else if (han >= 11)
        o.limit = Limit::Sanbaiman;
    else if (han >= 8)
        o.limit = Limit::Baiman;
    else if (han >= 6)
        o.limit = Limit::Haneman;
    else {
        long long b = o.fu;
        for (int i = 0; i < han + 2; ++i)
            b *= 2;
        if (han == 5 || b > 2000 || (r.kiriage && ((han == 4 && o.fu == 30) || (han == 3 && o.fu == 60))))
            o.limit = Limit::Mangan;
        else
            o.basic = static_cast<int>(b);
    }
    switch (o.limit) {
    case Limit::Mangan:
        o.basic = 2000;
        break;
    case Limit::Haneman:
        o.basic = 3000;
        break;
    case Limit::Baiman:
        o.basic = 4000;
        break;
    case Limit::Sanbaiman:
        o.basic = 6000;
        break;
    case Limit::Kazoe:
        o.basic = 8000;
        break;
    default:
        break;
    }
    return o;
}

inline int Up(int x) { return (x + 99) / 100 * 100; }

// The payments of an outcome, pao as written: the liable seat pays the
// yakuman it is liable for, all of it on a tsumo, half on a ron.
inline void Pay(const WinningHand& h, const Situation& s, Outcome& o)
{
    const bool dealer = s.seat == Wind::East;
    const int me = static_cast<int>(s.seat);
    const auto seat_of = [&](CalledFrom f) { return (me + (f == CalledFrom::Left ? 3 : f == CalledFrom::Across ? 2
                                                                                                               : 1))
                                                 % 4; };
    int liable = -1, liable_yakuman = 0;
    if (s.rules.pao && o.yakuman > 0) {
        const bool dai = HasYaku(o.yaku, Yaku::Daisangen), wind = HasYaku(o.yaku, Yaku::Daisuushii);
        int dragons = 0, winds = 0;
        for (const Meld& m : h.melds) {
            if (m.kind == MeldKind::Chi)
                continue;
            if (Dragon(m.first) && ++dragons == 3 && dai && m.kind != MeldKind::ClosedQuad)
                liable = seat_of(m.from), liable_yakuman = 1;
            if (WindTile(m.first) && ++winds == 4 && wind && m.kind != MeldKind::ClosedQuad)
                liable = seat_of(m.from), liable_yakuman = s.rules.double_yakuman ? 2 : 1;
        }
        liable_yakuman = std::min(liable_yakuman, o.yakuman);
    }
    const int factor = dealer ? 6 : 4;
    if (!s.tsumo) {
        const int from = seat_of(s.ron_from);
        o.base = Up(o.basic * factor);
        if (liable >= 0 && liable != from) {
            const int half = Up(8000 * liable_yakuman * factor) / 2;
            o.pay[static_cast<std::size_t>(liable)] += half;
            o.pay[static_cast<std::size_t>(from)] += o.base - half + 300 * s.honba;
        } else {
            o.pay[static_cast<std::size_t>(from)] += o.base + 300 * s.honba;
        }
    } else {
        int rest = o.basic, honba = 0;
        if (liable >= 0) {
            o.pay[static_cast<std::size_t>(liable)] += Up(8000 * liable_yakuman * factor);
            rest -= 8000 * liable_yakuman;
        }
        for (int p = 0; p < 4; ++p) {
            if (p != me && rest > 0) {
                o.pay[static_cast<std::size_t>(p)] += Up(rest * (dealer || p == 0 ? 2 : 1)) + 100 * s.honba;
                honba += 100 * s.honba;
            }
        }
        if (liable >= 0 && rest == 0) {
            o.pay[static_cast<std::size_t>(liable)] += 300 * s.honba;
            honba += 300 * s.honba;
        }
        o.base = -honba;
        for (int p : o.pay)
            o.base += p;
    }
    o.total = 1000 * s.sticks;
    for (int p : o.pay)
        o.total += p;
}

inline Outcome Score(const WinningHand& h, const Situation& s)
{
    Outcome best;
    bool have = false;
    int best_gain = -1;
    for (const Way& way : Ways(h, s.tsumo)) {
        Outcome o = ScoreWay(h, s, way);
        int gain = -1;
        if (!o.no_yaku) {
            Situation bare = s;
            bare.honba = bare.sticks = 0;
            Outcome paid = o;
            Pay(h, bare, paid);
            gain = paid.total;
        }
        const bool yakuman = o.yakuman > 0;
        const bool better = !have || gain > best_gain
            || (gain == best_gain && (yakuman && best.yakuman == 0))
            || (gain == best_gain && (yakuman == (best.yakuman > 0)) && (o.han > best.han || (o.han == best.han && o.fu > best.fu)));
        if (better) {
            best = o;
            best_gain = gain;
            have = true;
        }
    }
    if (have && !best.no_yaku)
        Pay(h, s, best);
    return best;
}

} // namespace score_oracle
