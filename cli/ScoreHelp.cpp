#include "cli/ScoreHelp.h"

#include "analysis/Situation.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kEnglish = "With --score (-S) a complete hand gets its score: the yaku with their han,\n"
                                      "the fu with their parts, the limit and the payments (ロン 7700点,\n"
                                      "ツモ 2000-3900点, 親ツモ 3900オール), then honba, sticks and the total; a hand\n"
                                      "with no yaku says 役なし. A waiting hand of 13 tiles, and each waiting\n"
                                      "discard of 14, gets the value of every wait by ron and by tsumo (役なし,\n"
                                      "and フリテン where --river holds a wait). The winning tile is the last tile\n"
                                      "written before the calls.\n"
                                      "\n"
                                      "How the hand was won is given by words after the tiles on the same line,\n"
                                      "or by the same words as long options (--tsumo, --seat=E, --no-aka), which\n"
                                      "set every line's default; a line's own words win:\n"
                                      "  234m406p2234s2s [777=z] tsumo seat=E dora=3m honba=1\n"
                                      "The words are the long options below (without --) or Japanese: ツモ ロン\n"
                                      "リーチ ダブリー 一発 海底 河底 嶺上 槍槓 天和 地和 ドラ= 裏ドラ= 本場= 供託=\n"
                                      "東家 南家 西家 北家 東場 南場 西場 北場; ron= also takes 上家 対面 下家, and\n"
                                      "seat= and round= take 東 南 西 北. A situation no game can produce refuses\n"
                                      "the line as a bad hand does: riichi with an open call, ippatsu without\n"
                                      "riichi, haitei or rinshan on a ron, houtei or chankan on a tsumo, chankan on\n"
                                      "a kind the hand holds, haitei with rinshan, houtei with chankan, rinshan\n"
                                      "without a quad, tenhou other than the dealer's closed tsumo, chiihou other\n"
                                      "than a non-dealer's, riichi or a last tile or quad yaku with them, more\n"
                                      "than 5 indicators, words with no tiles.\n"
                                      "\n"
                                      "The rule sets, rule by rule (rules=tenhou is the default; each rule word\n"
                                      "turns one rule over the set, its no- form back):\n";

constexpr std::string_view kJapanese = "--score (-S) を付けると、上がった手の役と翻、符とその内訳、満貫などの名前、\n"
                                       "支払い (ロン 7700点、ツモ 2000-3900点、親ツモ 3900オール) と本場・供託・合計を\n"
                                       "出します。役のない手は「役なし」です。13枚の聴牌の手と、14枚の手の聴牌に\n"
                                       "なる打牌ごとに、待ちそれぞれのロンとツモの点数を出します (役なし、--river に\n"
                                       "待ちの牌があればフリテン)。上がり牌は鳴きの前に書いた最後の牌です。\n"
                                       "\n"
                                       "上がり方は同じ行の手牌の後に言葉で書くか、同じ言葉を長いオプション\n"
                                       "(--tsumo, --seat=E, --no-aka) で全部の行の既定にします。行の言葉が優先です:\n"
                                       "  234m406p2234s2s [777=z] tsumo seat=E dora=3m honba=1\n"
                                       "言葉は下の長いオプション (-- なし) か日本語です: ツモ ロン リーチ ダブリー\n"
                                       "一発 海底 河底 嶺上 槍槓 天和 地和 ドラ= 裏ドラ= 本場= 供託= 東家 南家 西家\n"
                                       "北家 東場 南場 西場 北場。ron= には 上家 対面 下家、風には 東 南 西 北 も\n"
                                       "書けます。実際の対局でありえない状況は、誤った手牌と同じに受け付けません:\n"
                                       "鳴いた手のリーチ、リーチのない一発、ロンの海底・嶺上、ツモの河底・槍槓、\n"
                                       "海底と嶺上、河底と槍槓、槓のない嶺上、親の門前ツモでない天和、子の門前\n"
                                       "ツモでない地和、天和・地和とリーチ・海底・河底・嶺上・槍槓、6枚以上の表示牌、\n"
                                       "手牌のない言葉。\n"
                                       "\n"
                                       "ルールの一覧 (既定は rules=tenhou。ルールの言葉で一つずつ変え、no- で戻します):\n";

struct RuleLine {
    const char* word;
    const char* english;
    const char* japanese;
    bool Rules::*flag; // null for double-wind-fu
};

constexpr RuleLine kRuleLines[] = {
    { "aka", "each red five is one han (赤ドラ)", "赤ドラ (赤五1枚に1翻)", &Rules::aka },
    { "open-tanyao", "断幺九 counts in an open hand", "喰いタン", &Rules::open_tanyao },
    { "kazoe", "13 han or more is 数え役満 (else 三倍満)", "数え役満 (なしなら三倍満)", &Rules::kazoe },
    { "yakuman-stacking", "the yakuman of a hand add up", "役満の複合", &Rules::yakuman_stacking },
    { "double-yakuman", "国士無双十三面, 四暗刻単騎, 純正九蓮宝燈, 大四喜 count twice", "ダブル役満 (国士無双十三面・四暗刻単騎・純正九蓮宝燈・大四喜)",
        &Rules::double_yakuman },
    { "kiriage", "4 han 30 fu and 3 han 60 fu are 満貫", "切り上げ満貫 (4翻30符・3翻60符)", &Rules::kiriage },
    { "pao", "the feeder of 大三元's or 大四喜's last call pays (責任払い)", "大三元・大四喜の責任払い", &Rules::pao },
    { "double-wind-fu", "fu of a pair of the seat's and the round's wind", "連風牌の雀頭の符", nullptr },
};

std::string Value(const Rules& rules, const RuleLine& line, bool japanese)
{
    if (line.flag == nullptr)
        return std::to_string(rules.double_wind_fu);
    if (japanese)
        return rules.*line.flag ? "あり" : "なし";
    return rules.*line.flag ? "on" : "off";
}

} // namespace

std::string ScoreHelp(bool japanese)
{
    const Rules tenhou = RulesOf(RuleSet::Tenhou);
    const Rules majsoul = RulesOf(RuleSet::Majsoul);
    std::string help(japanese ? kJapanese : kEnglish);
    std::size_t width = 0;
    for (const RuleLine& line : kRuleLines)
        width = std::max(width, std::string_view(line.word).size());
    help += "  " + std::string(width, ' ') + "  tenhou  majsoul\n";
    for (const RuleLine& line : kRuleLines) {
        const std::string a = Value(tenhou, line, japanese);
        const std::string b = Value(majsoul, line, japanese);
        help += "  " + std::string(line.word) + std::string(width - std::string_view(line.word).size() + 2, ' ');
        // "あり" and "なし" are two characters four columns wide.
        const std::size_t columns = japanese && line.flag ? 4 : a.size();
        help += a + std::string(8 - columns, ' ');
        const std::size_t columns_b = japanese && line.flag ? 4 : b.size();
        help += b + std::string(9 - columns_b, ' ');
        help += japanese ? line.japanese : line.english;
        help += '\n';
    }
    help += japanese ? "裏ドラはリーチした手だけに数えます。\n\n" : "Ura-dora count only in a hand with riichi.\n\n";
    return help;
}
