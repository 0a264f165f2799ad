#include "analysis/Score.h"

#include <cstddef>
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

void ScoreHand(const WinningHand& hand, const Situation& situation, HandScore& out)
{
    (void)hand;
    (void)situation;
    out = HandScore {};
    out.complete = true;
    out.no_yaku = true;
}

HandScore ScoreHand(const WinningHand& hand, const Situation& situation)
{
    HandScore score;
    ScoreHand(hand, situation, score);
    return score;
}

void ScoreWaits(const WinningHand& waiting, const Situation& situation, WaitValues& out)
{
    (void)waiting;
    (void)situation;
    out.count = 0;
}
