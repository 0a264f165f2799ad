// torvanel-cli --score as a user runs it: the situation words on a line and
// as options, every situation refused, the score of a complete hand and the
// value of every wait in text and in JSON, each JSON line read by a real
// JSON parser.

#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The lines of a --json run, each parsed; a line that is no JSON fails.
std::vector<json> JsonLines(const std::string& out)
{
    std::vector<json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        json parsed = json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << line;
        lines.push_back(std::move(parsed));
    }
    return lines;
}

// A situation no game can produce, or words that say nothing, refuse the
// line as a bad hand does: exit 1, the message on standard error and as the
// JSON line's "error".
struct RefusedLine {
    const char* name;
    const char* line;
    const char* error;
};

const RefusedLine kRefused[] = {
    { "UnknownWord", "123m456p789s1122z riichii", "unknown situation word 'riichii'" },
    { "WordsWithNoTiles", "tsumo riichi", "situation words with no tiles" },
    { "TsumoAndRon", "123m456p789s1122z tsumo ロン", "'ロン': a second word for how the hand was won" },
    { "TwoSeats", "123m456p789s1122z seat=E 南家", "'南家': a second word for the seat wind" },
    { "BadWind", "123m456p789s1122z round=X", "'round=X': a wind is E, S, W or N (東, 南, 西, 北)" },
    { "BadRonFrom", "123m456p789s1122z ron=self", "'ron=self': ron= takes left, across or right (上家, 対面, 下家)" },
    { "BadCount", "123m456p789s1122z 本場=-1", "'本場=-1': a count is a whole number from 0 to 999" },
    { "BadRuleSet", "123m456p789s1122z rules=wrc", "'rules=wrc': the rule sets are tenhou and majsoul" },
    { "BadDoubleWindFu", "123m456p789s1122z double-wind-fu=3", "'double-wind-fu=3': a double wind pair is 2 or 4 fu" },
    { "SixDoraIndicators", "123m456p789s1122z dora=1234m56p", "'dora=1234m56p': more than 5 indicators (a table shows at most 5)" },
    { "SixUraIndicators", "123m456p789s1122z riichi ura=111222z", "'ura=111222z': more than 5 indicators (a table shows at most 5)" },
    { "BadIndicator", "123m456p789s1122z dora=8z", "'dora=8z': '8z' at position 1 is no tile: the honours are 1z to 7z" },
    { "FifthCopyWithIndicators", "1111m456p789s1122z dora=1m", "1m is counted 5 times in the hand, the river and the seen tiles (a kind has 4)" },
    { "TwoRedFivesOfASuit", "123m400p789s1122z", "a second red five of p (a suit has one)" },
    { "RedFiveInHandAndIndicator", "1230m456p789s1122z dora=0m", "a second red five of m (a suit has one)" },
    { "IppatsuWithoutRiichi", "123m456p789s11222z ippatsu", "ippatsu without riichi" },
    { "RiichiAndDoubleRiichi", "123m456p789s11222z riichi double-riichi", "riichi and double-riichi together" },
    { "HaiteiOnARon", "123m456p789s11222z haitei", "haitei on a ron" },
    { "RinshanOnARon", "123m456p789s11222z rinshan", "rinshan on a ron" },
    { "HouteiOnATsumo", "123m456p789s11222z houtei tsumo", "houtei on a tsumo" },
    { "ChankanOnATsumo", "123m456p789s11222z 槍槓 ツモ", "chankan on a tsumo" },
    { "ChankanOnAKindHeld", "234m567p88p345888s chankan", "chankan on a kind the hand holds" },
    { "HaiteiWithRinshan", "123m456p789s1122z haitei rinshan", "haitei with rinshan" },
    { "HouteiWithChankan", "123m456p789s11222z houtei chankan", "houtei with chankan" },
    { "RinshanWithoutAQuad", "123m456p789s11222z rinshan tsumo", "rinshan without a quad" },
    { "TenhouAndChiihou", "123m456p789s11222z tenhou chiihou tsumo seat=E", "tenhou and chiihou together" },
    { "TenhouOnARon", "123m456p789s11222z tenhou seat=E", "tenhou other than a closed dealer tsumo" },
    { "TenhouForANonDealer", "123m456p789s11222z 天和 ツモ", "tenhou other than a closed dealer tsumo" },
    { "ChiihouForTheDealer", "123m456p789s11222z 地和 ツモ 東家", "chiihou other than a closed non-dealer tsumo" },
    { "ChiihouOnARon", "123m456p789s11222z chiihou", "chiihou other than a closed non-dealer tsumo" },
    { "TenhouWithRiichi", "123m456p789s11222z tenhou tsumo seat=E riichi", "tenhou or chiihou with riichi, a last tile or a quad yaku" },
    { "ChiihouWithHaitei", "123m456p789s11222z chiihou tsumo haitei", "tenhou or chiihou with riichi, a last tile or a quad yaku" },
};

TEST(CliScore, RefusedSituations)
{
    for (const RefusedLine& c : kRefused) {
        SCOPED_TRACE(c.name);
        const CliResult text = RunCli({ "--score" }, std::string(c.line) + "\n");
        EXPECT_EQ(text.status, 1);
        EXPECT_EQ(text.out, "");
        EXPECT_EQ(text.err, "torvanel-cli: " + std::string(c.line) + ": " + c.error + "\n");
        const CliResult json_run = RunCli({ "-S", "-j" }, std::string(c.line) + "\n");
        EXPECT_EQ(json_run.status, 1);
        const std::vector<json> lines = JsonLines(json_run.out);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["hand"], c.line);
        EXPECT_EQ(lines[0]["error"], c.error);
    }
}

// The situation words as options: each refusal is a usage error that names
// the option.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* error;
};

const UsageCase kUsage[] = {
    { "BadSeat", { "--seat=x" }, "--seat=x: a wind is E, S, W or N (東, 南, 西, 北)" },
    { "BadRonFrom", { "--ron=up" }, "--ron=up: ron= takes left, across or right (上家, 対面, 下家)" },
    { "SeatNeedsAWind", { "--seat" }, "option '--seat' needs an argument" },
    { "RiichiTakesNoArgument", { "--riichi=1" }, "option '--riichi' takes no argument" },
    { "TsumoAndRon", { "--tsumo", "--ron" }, "--ron: a second word for how the hand was won" },
    { "SixDora", { "--dora", "123456m" }, "--dora=123456m: more than 5 indicators (a table shows at most 5)" },
    { "BadRules", { "--rules=ema" }, "--rules=ema: the rule sets are tenhou and majsoul" },
    { "UnknownRule", { "--no-riichi" }, "unknown option '--no-riichi'" },
    { "ControlCharacterShownAsItsCode", { "--seat=\x1b[2J" }, "--seat=\\x1b[2J: a wind is E, S, W or N (東, 南, 西, 北)" },
};

TEST(CliScore, OptionUsageErrors)
{
    for (const UsageCase& c : kUsage) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), { "-S", "1m" });
        const CliResult result = RunCli(args, "");
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, std::string("torvanel-cli: ") + c.error + "\nUsage: torvanel-cli [OPTION...] [HAND...]\nTry 'torvanel-cli --help'.\n");
    }
}

// Every key of a SCORE as the documentation names it, of its type.
void ExpectScoreShape(const json& score, const std::string& where)
{
    SCOPED_TRACE(where);
    ASSERT_TRUE(score.is_object()) << score;
    for (const char* key : { "yaku", "yakuman", "han", "fu", "fu_parts", "limit", "base", "pay", "total", "reading", "wait" })
        EXPECT_TRUE(score.contains(key)) << key << " in " << score;
    ASSERT_TRUE(score["yaku"].is_array());
    if (score.value("no_yaku", false)) {
        EXPECT_TRUE(score["yaku"].empty());
        for (const auto& [key, value] : score.items()) {
            if (key != "yaku" && key != "no_yaku") {
                EXPECT_TRUE(value.is_null()) << key;
            }
        }
        return;
    }
    EXPECT_FALSE(score.contains("no_yaku"));
    const bool yakuman = score["yakuman"].get<int>() > 0;
    for (const json& y : score["yaku"]) {
        ASSERT_TRUE(y["name"].is_string());
        if (yakuman) {
            EXPECT_TRUE(y["yakuman"].is_number_integer()) << y;
            EXPECT_FALSE(y.contains("han")) << y;
        } else {
            EXPECT_TRUE(y["han"].is_number_integer()) << y;
        }
    }
    EXPECT_EQ(score["han"].is_null(), yakuman);
    EXPECT_EQ(score["fu"].is_null(), yakuman);
    ASSERT_TRUE(score["fu_parts"].is_array());
    for (const json& f : score["fu_parts"]) {
        EXPECT_TRUE(f["part"].is_string());
        EXPECT_TRUE(f["fu"].is_number_integer());
    }
    EXPECT_TRUE(score["limit"].is_null() || score["limit"].is_string());
    EXPECT_TRUE(score["base"].is_number_integer());
    ASSERT_TRUE(score["pay"].is_object());
    int paid = 0;
    for (const auto& [seat, points] : score["pay"].items()) {
        EXPECT_TRUE(seat == "E" || seat == "S" || seat == "W" || seat == "N") << seat;
        paid += points.get<int>();
    }
    EXPECT_GE(score["total"].get<int>(), paid);
    ASSERT_TRUE(score["reading"].is_array());
    for (const json& block : score["reading"])
        EXPECT_TRUE(block.is_string());
    EXPECT_TRUE(score["wait"].is_string());
}

// Lines of each mode in one run: every line is JSON, every row's values
// follow its waits, and every SCORE has its keys.
TEST(CliScore, EveryJsonLineParsesWithItsKeys)
{
    const std::string input = "234m567p789s2355s4s\n" // complete, pinfu
                              "234m567p789s2355s4s tsumo riichi seat=E dora=1s\n"
                              "123m456p789s2289m7m\n" // complete, no yaku by ron
                              "19m19p19s1234567z1m\n" // thirteen orphans
                              "234m567p789s2355s\n" // waiting
                              "234m567p789s2355s9m\n" // fourteen, one discard waits
                              "123m456p\n" // another size
                              "\n"
                              "1m riichii\n";
    const CliResult result = RunCli({ "-S", "-j", "-f", "--river=1s" }, input);
    EXPECT_EQ(result.status, 1);
    const std::vector<json> lines = JsonLines(result.out);
    ASSERT_EQ(lines.size(), 9u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const json& line = lines[i];
        const std::string where = "line " + std::to_string(i + 1) + ": " + line.dump();
        ASSERT_TRUE(line.is_object()) << where;
        if (line.contains("error")) {
            EXPECT_TRUE(line["error"].is_string()) << where;
            continue;
        }
        ASSERT_TRUE(line.contains("score")) << where;
        if (line["header"] == "complete")
            ExpectScoreShape(line["score"], where);
        else
            EXPECT_TRUE(line["score"].is_null()) << where;
        for (const json& row : line["rows"]) {
            ASSERT_TRUE(row.contains("values")) << where;
            ASSERT_EQ(row["values"].size(), row["waits"].size()) << where;
            for (std::size_t w = 0; w < row["waits"].size(); ++w) {
                const json& value = row["values"][w];
                EXPECT_EQ(value["tile"], row["waits"][w]) << where;
                if (!value["ron"].is_null())
                    ExpectScoreShape(value["ron"], where + " ron " + value["tile"].get<std::string>());
                ExpectScoreShape(value["tsumo"], where + " tsumo " + value["tile"].get<std::string>());
            }
        }
    }
    EXPECT_EQ(lines[6]["score"], nullptr);
    EXPECT_EQ(lines[7]["tiles"], 0);
    EXPECT_EQ(lines[8]["error"], "unknown situation word 'riichii'");
}

} // namespace

namespace {

// Both helps list every situation option and each rule of both sets.
TEST(CliScore, HelpListsTheWordsAndBothRuleSets)
{
    const CliResult english = RunCli({ "-h" }, "", CliRun { { "LANG=C" }, "" });
    const CliResult japanese = RunCli({ "-h" }, "", CliRun { { "LANG=ja_JP.UTF-8" }, "" });
    for (const CliResult* help : { &english, &japanese }) {
        for (const char* option : { "\n  -S, --score  ", "\n      --tsumo  ", "\n      --ron[=FROM]  ", "\n      --seat=WIND  ",
                 "\n      --dora=TILES  ", "\n      --rules=SET  ", "\n      --no-kiriage  ", "\n      --double-wind-fu=FU  " })
            EXPECT_NE(help->out.find(option), std::string::npos) << option;
        EXPECT_NE(help->out.find("\n                    tenhou  majsoul\n"), std::string::npos);
    }
    for (const char* rule : { "\n  aka               on      on   ", "\n  double-yakuman    off     on   ",
             "\n  kiriage           off     off  ", "\n  double-wind-fu    4       4    " })
        EXPECT_NE(english.out.find(rule), std::string::npos) << rule;
    for (const char* rule : { "\n  double-yakuman    なし    あり ", "\n  pao               あり    あり " })
        EXPECT_NE(japanese.out.find(rule), std::string::npos) << rule;
}

} // namespace

namespace {

json ScoreOf(const std::string& line, const std::vector<std::string>& options = {})
{
    std::vector<std::string> args = { "--score", "--json" };
    args.insert(args.end(), options.begin(), options.end());
    const CliResult result = RunCli(args, line + "\n");
    EXPECT_EQ(result.status, 0) << line << "\n"
                                << result.err;
    const std::vector<json> lines = JsonLines(result.out);
    EXPECT_EQ(lines.size(), 1u) << result.out;
    return lines.empty() ? json() : lines[0];
}

std::vector<std::string> YakuNames(const json& score)
{
    std::vector<std::string> names;
    for (const json& y : score["yaku"])
        names.push_back(y["name"].get<std::string>() + (y.contains("han") ? " " + std::to_string(y["han"].get<int>()) : ""));
    return names;
}

// Complete hands through the real binary, each read by the JSON parser: the
// yaku, han, fu, limit and payments a player expects.
struct ValueCase {
    const char* name;
    const char* line;
    std::vector<std::string> options;
    std::vector<std::string> yaku; // "name han", a yakuman's name alone
    int han; // -1 for a yakuman hand
    int fu;
    const char* limit; // "" for none
    int base;
    json pay;
    int total;
};

const ValueCase kValues[] = {
    { "PinfuRon", "234m567p789s2355s4s", {}, { "平和 1" }, 1, 30, "", 1000, { { "E", 1000 } }, 1000 },
    { "DealerTsumoRiichiPinfu", "234m567p789s2355s4s tsumo riichi seat=E", {}, { "立直 1", "門前清自摸和 1", "平和 1" }, 3, 20, "", 3900,
        { { "S", 1300 }, { "W", 1300 }, { "N", 1300 } }, 3900 },
    { "DoraAfterYaku", "234m567p789s2355s4s ツモ リーチ 東家 ドラ=1s", {}, { "立直 1", "門前清自摸和 1", "平和 1", "ドラ 1" }, 4, 20, "", 7800,
        { { "S", 2600 }, { "W", 2600 }, { "N", 2600 } }, 7800 },
    { "NonDealerTsumoOnlyMenzen", "123m456p789s2289m7m tsumo", {}, { "門前清自摸和 1" }, 1, 30, "", 1100,
        { { "E", 500 }, { "W", 300 }, { "N", 300 } }, 1100 },
    { "HonbaAndSticks", "234m567p789s2355s4s honba=2 sticks=1", {}, { "平和 1" }, 1, 30, "", 1000, { { "E", 1600 } }, 2600 },
    { "HonbaOnATsumo", "234m567p789s2355s4s tsumo seat=W honba=1", {}, { "門前清自摸和 1", "平和 1" }, 2, 20, "", 1500,
        { { "E", 800 }, { "S", 500 }, { "N", 500 } }, 1800 },
    { "RonFromAcross", "234m567p789s2355s4s ron=across seat=N", {}, { "平和 1" }, 1, 30, "", 1000, { { "S", 1000 } }, 1000 },
    { "Kiriage", "234m567p678s2355s4s riichi dora=1m", { "--kiriage" }, { "立直 1", "平和 1", "断幺九 1", "ドラ 1" }, 4, 30, "満貫", 8000,
        { { "E", 8000 } }, 8000 },
    { "NoKiriage", "234m567p678s2355s4s riichi dora=1m", {}, { "立直 1", "平和 1", "断幺九 1", "ドラ 1" }, 4, 30, "", 7700,
        { { "E", 7700 } }, 7700 },
    { "RyanpeikouNotSevenPairs", "23456m234567m88m7m", {}, { "平和 1", "断幺九 1", "二盃口 3", "清一色 6" }, 11, 30, "三倍満", 24000,
        { { "E", 24000 } }, 24000 },
    { "Kazoe", "23456m234567m88m7m dora=6m", {}, { "平和 1", "断幺九 1", "二盃口 3", "清一色 6", "ドラ 2" }, 13, 30, "数え役満", 32000,
        { { "E", 32000 } }, 32000 },
    { "NoKazoe", "23456m234567m88m7m dora=6m no-kazoe", {}, { "平和 1", "断幺九 1", "二盃口 3", "清一色 6", "ドラ 2" }, 13, 30, "三倍満", 24000,
        { { "E", 24000 } }, 24000 },
    { "DoubleWindPair", "222m456p789s13s11z2s tsumo riichi", { "--seat=E" }, { "立直 1", "門前清自摸和 1" }, 2, 40, "", 3900,
        { { "S", 1300 }, { "W", 1300 }, { "N", 1300 } }, 3900 },
    { "DoubleWindPairTwoFu", "222m456p789s13s11z2s tsumo riichi double-wind-fu=2", { "--seat=E" }, { "立直 1", "門前清自摸和 1" }, 2, 30, "", 3000,
        { { "S", 1000 }, { "W", 1000 }, { "N", 1000 } }, 3000 },
    { "ThirteenWaitsSingle", "19m19p19s1234567z1m", {}, { "国士無双十三面" }, -1, 0, "役満", 32000, { { "E", 32000 } }, 32000 },
    { "ThirteenWaitsDouble", "19m19p19s1234567z1m rules=majsoul", {}, { "国士無双十三面" }, -1, 0, "役満", 64000, { { "E", 64000 } }, 64000 },
    { "PureNineGatesDealerTsumo", "1112345678999m5m tsumo seat=E", { "--rules=majsoul" }, { "純正九蓮宝燈" }, -1, 0, "役満", 96000,
        { { "S", 32000 }, { "W", 32000 }, { "N", 32000 } }, 96000 },
};

TEST(CliScore, CompleteHandValues)
{
    for (const ValueCase& c : kValues) {
        SCOPED_TRACE(c.name);
        const json line = ScoreOf(c.line, c.options);
        const json& score = line["score"];
        ASSERT_TRUE(score.is_object()) << line;
        EXPECT_EQ(YakuNames(score), c.yaku) << score;
        if (c.han < 0) {
            EXPECT_TRUE(score["han"].is_null()) << score;
            EXPECT_TRUE(score["fu_parts"].empty()) << score;
        } else {
            EXPECT_EQ(score["han"], c.han) << score;
            EXPECT_EQ(score["fu"], c.fu) << score;
        }
        EXPECT_EQ(score["limit"], *c.limit ? json(c.limit) : json()) << score;
        EXPECT_EQ(score["base"], c.base) << score;
        EXPECT_EQ(score["pay"], c.pay) << score;
        EXPECT_EQ(score["total"], c.total) << score;
    }
}

TEST(CliScore, NoYakuIsAnAnswer)
{
    const CliResult text = RunCli({ "-S" }, "123m456p789s2289m7m\n");
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, "123m456p789s2289m7m\n  上がっています\n  役なし\n");
    const json line = ScoreOf("123m456p789s2289m7m");
    EXPECT_EQ(line["score"]["no_yaku"], true);
    EXPECT_EQ(line["score"]["reading"], nullptr);
}

// A complete hand in text, and the value of each wait of a 13-tile hand and
// of a 14-tile hand's waiting discard, with and without furiten.
TEST(CliScore, TextOfEachMode)
{
    const CliResult complete = RunCli({ "-S", "234m567p789s2355s4s", "tsumo", "riichi", "seat=E", "honba=1", "sticks=2" }, "");
    EXPECT_EQ(complete.status, 0) << complete.err;
    EXPECT_EQ(complete.out, "234m567p789s2355s4s tsumo riichi seat=E honba=1 sticks=2\n"
                            "  上がっています\n"
                            "  立直 1翻\n"
                            "  門前清自摸和 1翻\n"
                            "  平和 1翻\n"
                            "  3翻 20符\n"
                            "  符: 副底 20\n"
                            "  親ツモ 1300オール + 1本場 300点 + 供託 2000点 計6200点\n");
    const std::string waits = "    1s: ロン 1000点 (1翻 30符), ツモ 400-700点 (2翻 20符)\n"
                              "    4s: ロン 2000点 (2翻 30符), ツモ 700-1300点 (3翻 20符)\n";
    const CliResult waiting = RunCli({ "-S" }, "234m567p678s2355s\n234m567p678s2355s9m\n");
    EXPECT_EQ(waiting.out, "234m567p678s2355s\n  1s 4s待ち (残り 4 4 計8)\n" + waits + "234m567p678s2355s9m\n  9m切りで 1s 4s待ち (残り 4 4 計8)\n" + waits);
    const CliResult furiten = RunCli({ "-S", "--river=4s" }, "234m567p678s2355s\n");
    EXPECT_EQ(furiten.out, "234m567p678s2355s\n  1s 4s待ち (残り 4 3 計7)\n"
                           "    1s: ロン フリテン, ツモ 400-700点 (2翻 20符)\n"
                           "    4s: ロン フリテン, ツモ 700-1300点 (3翻 20符)\n");
    const std::vector<json> lines = JsonLines(RunCli({ "-S", "-j", "--river=4s" }, "234m567p678s2355s\n").out);
    ASSERT_EQ(lines.size(), 1u);
    const json& values = lines[0]["rows"][0]["values"];
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0]["ron"], nullptr);
    EXPECT_EQ(values[1]["tsumo"]["han"], 3);
}

} // namespace

namespace {

// With -e the waiting rows of the efficiency table are valued as the
// window's rows are; the others get no values, and a hand short of 13 none.
TEST(CliScore, EfficiencyRowsThatWait)
{
    const CliResult result = RunCli({ "-S", "-e", "-j" }, "234m567p678s2355s9m\n1234m\n");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<json> lines = JsonLines(result.out);
    ASSERT_EQ(lines.size(), 2u);
    const json& window_values = lines[0]["rows"][0]["values"];
    int waiting = 0;
    for (const json& row : lines[0]["efficiency"]) {
        ASSERT_TRUE(row.contains("values")) << row;
        if (row["shanten"] != 0) {
            EXPECT_TRUE(row["values"].empty()) << row;
            continue;
        }
        ++waiting;
        EXPECT_EQ(row["discard"], "9m");
        EXPECT_EQ(row["values"], window_values);
    }
    EXPECT_EQ(waiting, 1);
    for (const json& row : lines[1]["efficiency"])
        EXPECT_FALSE(row.contains("values")) << row;
    const CliResult text = RunCli({ "-S", "-e" }, "234m567p678s2355s\n");
    EXPECT_NE(text.out.find("  受け入れ 1s 4s (残り 4 4 計8枚)\n"
                            "    1s: ロン 1000点 (1翻 30符), ツモ 400-700点 (2翻 20符)\n"
                            "    4s: ロン 2000点 (2翻 30符), ツモ 700-1300点 (3翻 20符)\n"),
        std::string::npos)
        << text.out;
}

} // namespace

namespace {

// Hands with calls: the example line of the documentation, open tanyao and
// its rule, pao on a tsumo and on a ron, and the refusals calls make.
TEST(CliScore, HandsWithCalls)
{
    const json example = ScoreOf("234m406p2234s2s [777=z] honba=1 sticks=1");
    EXPECT_EQ(example["score"].dump(), json::parse(R"({"yaku": [{"name": "役牌 中", "han": 1}, {"name": "赤ドラ", "han": 1}], "yakuman": 0,
        "han": 2, "fu": 30, "fu_parts": [{"part": "副底", "fu": 20}, {"part": "単騎", "fu": 2}, {"part": "明刻", "fu": 4, "tile": "7z"}],
        "limit": null, "base": 2000, "pay": {"E": 2300}, "total": 3300,
        "reading": ["234m", "406p", "234s", "22s", "[777=z]"], "wait": "単騎"})")
                                           .dump());
    const json tanyao = ScoreOf("234m567p66s [234-s] [888=p]");
    EXPECT_EQ(YakuNames(tanyao["score"]), std::vector<std::string> { "断幺九 1" });
    EXPECT_EQ(tanyao["score"]["base"], 1000);
    EXPECT_EQ(ScoreOf("234m567p66s [234-s] [888=p] no-open-tanyao")["score"]["no_yaku"], true);
    // The third dragon fed from the right: South's right is West.
    const json tsumo = ScoreOf("11m234p [555=z] [666-z] [777+z] tsumo");
    EXPECT_EQ(tsumo["score"]["pay"], json({ { "W", 32000 } })) << tsumo;
    const json ron = ScoreOf("11m234p [555=z] [666-z] [777+z] honba=1");
    EXPECT_EQ(ron["score"]["pay"], json({ { "E", 16300 }, { "W", 16000 } })) << ron;
    const json no_pao = ScoreOf("11m234p [555=z] [666-z] [777+z] tsumo no-pao");
    EXPECT_EQ(no_pao["score"]["pay"], json({ { "E", 16000 }, { "W", 8000 }, { "N", 8000 } })) << no_pao;

    for (const auto& [line, error] : std::vector<std::pair<std::string, std::string>> {
             { "234m406p2234s2s [777=z] riichi", "riichi with an open call" },
             { "234m406p2234s2s [777=z] rinshan tsumo", "rinshan without a quad" },
             { "234m406p2234s2s (7777z) tenhou tsumo seat=E", "tenhou other than a closed dealer tsumo" },
             { "234m406p22s [505=p] [777=z]", "a second red five of p (a suit has one)" },
         }) {
        const std::vector<json> lines = JsonLines(RunCli({ "-S", "-j" }, line + "\n").out);
        ASSERT_EQ(lines.size(), 1u) << line;
        EXPECT_EQ(lines[0]["error"], error) << line;
    }
    // An open hand with no yaku to wait for: its row says so once, dora or not.
    EXPECT_EQ(RunCli({ "-S" }, "23m406p77s [888=p] [111-s] dora=1m\n").out,
        "23m406p77s [888=p] [111-s] dora=1m\n  1m 4m待ち (残り 3 4 計7)\n    どの待ちも役なし\n");
    // A closed quad keeps riichi, and rinshan has its quad.
    const json closed = ScoreOf("234m406p2234s2s (7777z) riichi rinshan tsumo");
    EXPECT_NE(closed["score"]["yaku"].dump().find("嶺上開花"), std::string::npos) << closed;
}

} // namespace

namespace {

// A word's control characters and broken bytes reach the terminal as codes,
// never as themselves.
TEST(CliScore, ReasonsStayPrintable)
{
    const CliResult result = RunCli({ "-S" }, "123m456p789s1122z riichi\x1b[2J\n123m456p789s1122z tsumo\xff\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "torvanel-cli: 123m456p789s1122z riichi\\x1b[2J: unknown situation word 'riichi\\x1b[2J'\n"
                          "torvanel-cli: 123m456p789s1122z tsumo\\xff: unknown situation word 'tsumo\\xff'\n");
}

} // namespace
