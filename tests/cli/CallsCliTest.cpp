// torvanel-cli with calls written after the concealed tiles, as a user runs
// it: the waits and discard rows, -e and -x beside the calls, the copies the
// calls hold, the "calls" key of --json, and a refused call's reason.

#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

struct CallsCliCase {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
};

const CallsCliCase kCases[] = {
    { "WaitsBesideAPon", { "23m456p789s55z [777=z]" }, "23m456p789s55z [777=z]\n  1m 4m待ち (残り 4 4 計8)\n", "", 0 },
    { "CompleteWithFuriten", { "-f", "234m406p2234s2s [777=z]" },
        "234m406p2234s2s [777=z]\n"
        "  上がっています\n"
        "  2m切りで 2m 5m待ち (残り 3 4 計7)\n"
        "  3m切りで 3m待ち (残り 3 計3)\n"
        "  4m切りで 1m 4m待ち (残り 4 3 計7)\n"
        "  4p切りで 4p 7p待ち (残り 3 4 計7)\n"
        "  5p切りで 5p待ち (残り 3 計3)\n"
        "  6p切りで 3p 6p待ち (残り 4 3 計7)\n"
        "  2s切りで 2s 5s待ち (残り 1 4 計5)\n"
        "  3s切りで 3s 4s待ち (残り 3 3 計6)\n"
        "  4s切りで 1s 3s 4s待ち (残り 4 3 3 計10)\n",
        "", 0 },
    // Remaining copies count the calls' tiles; a wait whose four copies are
    // all in the hand and its calls is none.
    { "TheCallsHoldThreeCopies", { "12m44p9s [333-m] [678s] [789s]" }, "12m44p9s [333-m] [678s] [789s]\n  9s切りで 3m待ち (残り 1 計1)\n", "", 0 },
    { "TheFourthCopyIsNoWait", { "1m [111-m] [234p] [567s] [789s]" }, "1m [111-m] [234p] [567s] [789s]\n  聴牌していません\n", "", 0 },
    { "ClosedQuadInParentheses", { "1234567891m (1111z)" }, "1234567891m (1111z)\n  1m 4m 7m待ち (残り 2 3 3 計8)\n", "", 0 },
    { "FullWidthCalls", { "１２ｍ４４ｐ９ｓ　［３３３－ｍ］［６７８ｓ］［７８９ｓ］" },
        "１２ｍ４４ｐ９ｓ　［３３３－ｍ］［６７８ｓ］［７８９ｓ］\n  9s切りで 3m待ち (残り 1 計1)\n", "", 0 },
    { "SizeCountsThreeACall", { "[123p] [456p] [789p] [111z]" }, "[123p] [456p] [789p] [111z]\n  13枚か14枚の手だけを調べます (この手は12枚)\n", "", 0 },
    // -x: the splits of the concealed tiles, the calls after them.
    { "ExplainShowsTheCalls", { "-x", "12m44p9s [333-m] [678s] [789s]" },
        "12m44p9s [333-m] [678s] [789s]\n  9s切りで 3m待ち (残り 1 計1)\n    3m: 44p 123m [333-m] [6-78s] [7-89s] 辺張\n", "", 0 },
    // -e: the regular form alone, the river as furiten.
    { "EfficiencyBesideFourCalls", { "-e", "-r", "5m", "5m [123p] [456p] [789p] [111z]" },
        "5m [123p] [456p] [789p] [111z]\n  5m待ち (残り 2 計2)\n  聴牌 (一般形 聴牌)\n  受け入れ 5m (残り 2 計2枚) フリテン\n", "", 0 },
    { "EfficiencyShortHand", { "-e", "13m [2-34m] [222+m] [789s]" },
        "13m [2-34m] [222+m] [789s]\n  13枚か14枚の手だけを調べます (この手は11枚)\n  聴牌 (一般形 聴牌)\n"
        "  打3m 聴牌 受け入れ 1m (残り 3 計3枚)\n  打1m 聴牌 受け入れ 3m (残り 2 計2枚)\n",
        "", 0 },
    // A fifth copy anywhere in the hand, its calls, the river and the seen
    // tiles refuses the hand, naming the kind.
    { "FifthCopyWithTheRiver", { "-r", "1m", "1m [111-m] [234p] [567s] [789s]" }, "",
        "torvanel-cli: 1m [111-m] [234p] [567s] [789s]: 1m is counted 5 times in the hand, the river and the seen tiles (a kind has 4)\n", 1 },
    { "FifthCopyWithTheSeenTiles", { "-s", "05p", "1m [111-m] [234p] [505p] [789s]" }, "",
        "torvanel-cli: 1m [111-m] [234p] [505p] [789s]: 5p is counted 5 times in the hand, the river and the seen tiles (a kind has 4)\n", 1 },
    { "FourCopiesWithTheSeenTiles", { "-s", "5p", "1m [111-m] [234p] [505p] [789s]" }, "1m [111-m] [234p] [505p] [789s]\n  聴牌していません\n", "", 0 },
    { "FifthCopyWithADoraIndicator", { "-S", "1m [111-m] [234p] [567s] [789s] dora=1m" }, "",
        "torvanel-cli: 1m [111-m] [234p] [567s] [789s] dora=1m: 1m is counted 5 times in the hand, the river and the seen tiles (a kind has 4)\n", 1 },
    { "FifthCopyInTheCalls", { "11m [111-m] [234p] [567s]" }, "", "torvanel-cli: 11m [111-m] [234p] [567s]: 5 copies of 1m\n", 1 },
    { "TooManyTiles", { "123456789m1234p [111z]" }, "",
        "torvanel-cli: 123456789m1234p [111z]: more than 14 tiles (the call at position 17 makes 16)\n", 1 },
    { "RefusedCall", { "1m [135m]" }, "", "torvanel-cli: 1m [135m]: call '[135m]' at position 4: a chi must be three tiles in a run\n", 1 },
    { "RefusedCallJson", { "-j", "1m [135m]" }, "{\"hand\": \"1m [135m]\", \"error\": \"call '[135m]' at position 4: a chi must be three tiles in a run\"}\n",
        "torvanel-cli: 1m [135m]: call '[135m]' at position 4: a chi must be three tiles in a run\n", 1 },
    // --json echoes each call in its canonical form after "tiles".
    { "JsonCalls", { "-j", "9m [34-0m] [111+z] [2222=s] (5555p)" },
        "{\"hand\": \"9m [34-0m] [111+z] [2222=s] (5555p)\", \"tiles\": 13, \"calls\": [\"[34-0m]\", \"[111+z]\", \"[2222=s]\", \"(5555p)\"], "
        "\"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": null, \"orphans\": null}, \"header\": null, "
        "\"rows\": [{\"discard\": null, \"waits\": [\"9m\"], \"remaining\": [3]}]}\n",
        "", 0 },
    { "JsonUnmarkedCalls", { "-je", "5m [123p] [456p] [789p] [1111z]" },
        "{\"hand\": \"5m [123p] [456p] [789p] [1111z]\", \"tiles\": 13, \"calls\": [\"[1-23p]\", \"[4-56p]\", \"[7-89p]\", \"(1111z)\"], "
        "\"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": null, \"orphans\": null}, \"header\": null, "
        "\"rows\": [{\"discard\": null, \"waits\": [\"5m\"], \"remaining\": [3]}], "
        "\"efficiency\": [{\"discard\": null, \"shanten\": 0, \"tiles\": [\"5m\"], \"remaining\": [3], \"total\": 3, \"furiten\": false}], \"keep\": null}\n",
        "", 0 },
};

TEST(CliCalls, Table)
{
    for (const CallsCliCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const CliResult result = RunCli(c.args, "");
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, c.status);
    }
}

// Lines of standard input, read block by block, answer as the same hands as
// arguments do.
TEST(CliCalls, StandardInputAsArguments)
{
    const std::vector<std::string> hands = { "23m456p789s55z [777=z]", "234m406p2234s2s [777=z]", "1m [111-m] [234p] [567s] [789s]",
        "1m (1111m]", "12m44p9s [333-m] [678s] [789s]" };
    std::string input;
    for (const std::string& hand : hands)
        input += hand + "\n";
    for (const std::vector<std::string>& options : { std::vector<std::string> { "-f" }, { "-fjex" } }) {
        std::vector<std::string> args = options;
        args.insert(args.end(), hands.begin(), hands.end());
        const CliResult from_args = RunCli(args, "");
        const CliResult from_input = RunCli(options, input);
        EXPECT_EQ(from_input.out, from_args.out) << options[0];
        EXPECT_EQ(from_input.err, from_args.err) << options[0];
        EXPECT_EQ(from_input.status, 1);
    }
}

// Every --json line parses; "calls" is there exactly for a hand with calls,
// each one a string that reads back as the same call.
TEST(CliCalls, JsonCallsKeyParses)
{
    struct Line {
        const char* hand;
        std::vector<std::string> calls;
        int tiles;
    };
    const Line lines[] = {
        { "123m456p789s1122z", {}, 13 },
        { "23m456p789s55z [777=z]", { "[777=z]" }, 13 },
        { "55m [123p] [4-56p] [789-p] (1111z)", { "[1-23p]", "[4-56p]", "[789-p]", "(1111z)" }, 14 },
        { "406p2234s2s [777+z] [555=5m]", { "[777+z]", "[5555=m]" }, 14 },
    };
    std::string input;
    for (const Line& line : lines)
        input += std::string(line.hand) + "\n";
    const CliResult result = RunCli({ "-jex" }, input);
    ASSERT_EQ(result.status, 0) << result.err;
    std::size_t at = 0;
    for (const Line& line : lines) {
        SCOPED_TRACE(line.hand);
        const std::size_t end = result.out.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        const json parsed = json::parse(result.out.substr(at, end - at), nullptr, false);
        at = end + 1;
        ASSERT_FALSE(parsed.is_discarded());
        EXPECT_EQ(parsed["tiles"], line.tiles);
        if (line.calls.empty()) {
            EXPECT_FALSE(parsed.contains("calls"));
            continue;
        }
        ASSERT_TRUE(parsed["calls"].is_array());
        std::vector<std::string> calls;
        for (const json& call : parsed["calls"])
            calls.push_back(call.get<std::string>());
        EXPECT_EQ(calls, line.calls);
        EXPECT_TRUE(parsed["shanten"]["pairs"].is_null());
    }
}

} // namespace
