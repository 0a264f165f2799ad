#pragma once

#include "analysis/Mpsz.h"
#include "analysis/Situation.h"

#include <cstdint>
#include <string>
#include <string_view>

// Situation words: how a hand was won and what the table plays by, written
// after the tiles of a hand line ("234m406p2234s2s tsumo riichi dora=3m") or
// given once for every line. Each word is English or Japanese:
//
//   tsumo ツモ | ron ロン | ron=left|across|right (上家|対面|下家)
//   seat=E|S|W|N (東|南|西|北), 東家 南家 西家 北家 | round=E|S|W|N, 東場 南場 西場 北場
//   riichi リーチ | double-riichi ダブリー | ippatsu 一発
//   haitei 海底 | houtei 河底 | rinshan 嶺上 | chankan 槍槓 | tenhou 天和 | chiihou 地和
//   dora=TILES ドラ= | ura=TILES 裏ドラ= (indicators in mpsz, at most 5; empty: none)
//   honba=N 本場= | sticks=N 供託= (0 to 999)
//   rules=tenhou|majsoul
//   kiriage no-kiriage | double-yakuman no-double-yakuman | open-tanyao no-open-tanyao
//   kazoe no-kazoe | yakuman-stacking no-yakuman-stacking | pao no-pao | aka no-aka
//   double-wind-fu=2|4
//
// A full-width '＝' reads as '=', full-width digits as digits.

// What a set of words can say, one bit each in SituationWords::said.
enum class SituationField : std::uint8_t {
    Win, // tsumo or ron
    RonFrom,
    Seat,
    Round,
    Riichi,
    DoubleRiichi,
    Ippatsu,
    Haitei,
    Houtei,
    Rinshan,
    Chankan,
    Tenhou,
    Chiihou,
    Dora,
    Ura,
    Honba,
    Sticks,
    RuleSet,
    Aka,
    OpenTanyao,
    Kazoe,
    YakumanStacking,
    DoubleYakuman,
    Kiriage,
    Pao,
    DoubleWindFu,
};

// The words of one line, or of the options: what they said and which fields
// they said it of. The fields not said keep the defaults of Situation.
struct SituationWords {
    Situation values {};
    RuleSet rule_set = RuleSet::Tenhou;
    RedsBySuit dora_reds {}; // red fives among the dora indicators
    RedsBySuit ura_reds {};
    std::uint32_t said = 0;

    bool Said(SituationField field) const { return (said >> static_cast<unsigned>(field) & 1u) != 0; }
    bool Any() const { return said != 0; }
};

// Reads one word into words. Refused, with a reason that names the word: a
// word it does not know, a value it does not take, more than 5 indicators,
// and a field said twice with two different values ("tsumo ron").
bool ReadSituationWord(std::string_view word, SituationWords& words, std::string& error);

// Reads words separated by spaces, tabs or full-width spaces.
bool ReadSituationWords(std::string_view text, SituationWords& words, std::string& error);

// The situation of one line: each field as the line says it, else as the
// defaults say it, else Situation's. The rules: the line's rule set, else the
// defaults', then the single rules of the defaults and last the line's.
Situation ResolveSituation(const SituationWords& defaults, const SituationWords& line);

// The red fives among the indicators the line plays with, by suit.
RedsBySuit IndicatorReds(const SituationWords& defaults, const SituationWords& line);

// A hand line cut where its words begin: at the first token (after white
// space) that starts with a character no hand starts a token with: a letter
// followed by a letter, '-' or '=', or a character outside ASCII that is not
// a full-width digit, suit letter or space. Tiles and calls come before.
struct HandAndWords {
    std::string_view hand;
    std::string_view words; // empty when the line has none
};
HandAndWords SplitSituationWords(std::string_view line);
