#pragma once

#include "analysis/Meld.h"
#include "analysis/Tiles.h"

#include <array>
#include <cstdint>

// What a score depends on besides the tiles: how the hand was won, the seats,
// the table's counters, and the rules the table plays by.

enum class Wind : std::uint8_t { East,
    South,
    West,
    North };

// The single rules players disagree on. A named rule set fixes them all; a
// table may turn any of them over that set.
struct Rules {
    bool aka = true; // each red five is one han (赤ドラ)
    bool open_tanyao = true; // 断幺九 counts in an open hand
    bool kazoe = true; // 13 han or more is 数え役満 (one yakuman); without it, 三倍満
    bool yakuman_stacking = true; // yakuman of one hand add up (大三元 + 字一色 = two)
    bool double_yakuman = false; // 国士無双十三面, 四暗刻単騎, 純正九蓮宝燈, 大四喜 count twice
    bool kiriage = false; // 4 han 30 fu and 3 han 60 fu are 満貫
    bool pao = true; // the feeder of 大三元's or 大四喜's last call pays for it
    int double_wind_fu = 4; // a pair of the wind that is both the seat's and the round's: 4 or 2

    bool operator==(const Rules&) const = default;
};

enum class RuleSet : std::uint8_t { Tenhou,
    Majsoul };

constexpr Rules RulesOf(RuleSet set)
{
    Rules rules;
    if (set == RuleSet::Majsoul)
        rules.double_yakuman = true;
    return rules;
}

inline constexpr int kMaxIndicators = 5;

struct Situation {
    bool tsumo = false;
    CalledFrom ron_from = CalledFrom::Left; // whose discard completed a ron
    Wind seat = Wind::South; // East is the dealer
    Wind round = Wind::East;
    bool riichi = false;
    bool double_riichi = false;
    bool ippatsu = false;
    bool haitei = false; // 海底摸月: the last tile of the wall, drawn
    bool houtei = false; // 河底撈魚: the last discard
    bool rinshan = false; // 嶺上開花: the replacement tile of a quad
    bool chankan = false; // 槍槓: the tile added to a pon
    bool tenhou = false;
    bool chiihou = false;
    std::array<TileIndex, kMaxIndicators> dora {}; // indicators, not the dora themselves
    int dora_count = 0;
    std::array<TileIndex, kMaxIndicators> ura {};
    int ura_count = 0;
    int honba = 0;
    int sticks = 0; // riichi sticks on the table, 1,000 each, to the winner
    Rules rules {};

    bool operator==(const Situation&) const = default;
};

// A complete hand as scoring sees it.
struct WinningHand {
    TileCounts concealed {}; // the concealed tiles, the winning tile among them
    TileIndex winning = NoTile;
    int concealed_reds = 0; // red fives among the concealed tiles
    std::uint8_t concealed_red_suits = 0; // bit s: the concealed red five of suit s (a suit has one red five)
    Melds melds; // in the order they were called
};
