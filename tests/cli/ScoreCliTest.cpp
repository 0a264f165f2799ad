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
                              "123m456p789s2278m9m\n" // complete, no yaku by ron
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
