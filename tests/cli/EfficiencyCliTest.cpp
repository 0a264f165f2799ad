// torvanel-cli's shanten and efficiency answers as a user runs them: -e in
// text and JSON, --river and --seen in the remaining counts and the furiten
// marks, hands of every size that has a shanten, and a kind counted more than
// four times.

#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The expected stderr of a bad option is its own message followed by this text. It must stay above
// kCases: both are built at run time in order of definition within the file, so a table defined
// first would append a string not yet constructed.
const std::string kUsageTail = "Usage: torvanel-cli [OPTION...] [HAND...]\nTry 'torvanel-cli --help'.\n";

// The JSON line of a hand of fewer than 13 tiles with -e: no rows, a shanten
// without the two 13-and-14-tile forms, and its efficiency rows.
std::string ShortJson(const std::string& hand, int tiles, int least, const std::string& efficiency, const std::string& keep = "null")
{
    const std::string s = std::to_string(least);
    return "{\"hand\": \"" + hand + "\", \"tiles\": " + std::to_string(tiles) + ", \"shanten\": {\"least\": " + s
        + ", \"regular\": " + s + ", \"pairs\": null, \"orphans\": null}, \"header\": null, \"rows\": [], \"efficiency\": ["
        + efficiency + "], \"keep\": " + keep + "}\n";
}

// Builds one efficiency object. A null discard gives JSON null, for a hand that waits without
// discarding first. Tiles must arrive already quoted and comma-separated, and remaining as bare
// numbers in the same order. The total is passed in, not summed here, so a row such as "3, 4, 3,
// 2" with 12 states the expected sum independently of the counts.
std::string Row(const char* discard, int shanten, const std::string& tiles, const std::string& remaining, int total, bool furiten)
{
    // The parentheses around the conditional are needed because + binds tighter than ?:. The null
    // test also keeps a null pointer from being appended to a std::string.
    return std::string("{\"discard\": ") + (discard ? std::string("\"") + discard + "\"" : "null") + ", \"shanten\": "
        + std::to_string(shanten) + ", \"tiles\": [" + tiles + "], \"remaining\": [" + remaining + "], \"total\": "
        + std::to_string(total) + ", \"furiten\": " + (furiten ? "true" : "false") + "}";
}

// One command line with everything it should produce. The table fills the fields by position, so
// reordering them, in particular the adjacent out and err strings, would silently swap
// expectations.
struct EfficiencyCliCase {
    const char* name;
    // Options and hands as separate arguments, unsplit and unquoted. Clusters stay in one string:
    // in "-jer3z" the r takes the rest, 3z, as its value.
    std::vector<std::string> args;
    // The whole of stdout, compared exactly, so spacing, row order and the last newline count. A
    // hand refused in text mode leaves nothing here, whereas in JSON it still gets a line with an
    // error key.
    std::string out;
    std::string err;
    // 0 when every hand was answered, including one whose size has no shanten; 1 when at least one
    // hand was refused though others were answered; 2 for a usage error, where no hand is
    // answered.
    int status;
};

const EfficiencyCliCase kCases[] = {
    { "TextWaiting", { "-e", "123m456p789s1112z" },
        "123m456p789s1112z\n"
        "  2z待ち (残り 3 計3)\n"
        "  聴牌 (一般形 聴牌, 七対子 5向聴, 国士無双 8向聴)\n"
        "  受け入れ 2z (残り 3 計3枚)\n",
        "", 0 },
    { "TextNotWaiting", { "--efficiency", "13m456p789s11123z" },
        "13m456p789s11123z\n"
        "  聴牌していません\n"
        "  1向聴 (一般形 1向聴, 七対子 5向聴, 国士無双 7向聴)\n"
        "  受け入れ 2m 2z 3z (残り 4 3 3 計10枚)\n",
        "", 0 },
    { "TextRiverMarksFuriten", { "-e", "-r", "2z", "123m456p789s1112z" },
        "123m456p789s1112z\n"
        "  2z待ち (残り 2 計2)\n"
        "  聴牌 (一般形 聴牌, 七対子 5向聴, 国士無双 8向聴)\n"
        "  受け入れ 2z (残り 2 計2枚) フリテン\n",
        "", 0 },
    { "TextShortHandDiscards", { "-e", "12m345p" },
        "12m345p\n"
        "  13枚か14枚の手だけを調べます (この手は5枚)\n"
        "  聴牌 (一般形 聴牌)\n"
        "  打1m 聴牌 受け入れ 2m (残り 3 計3枚)\n"
        "  打2m 聴牌 受け入れ 1m (残り 3 計3枚)\n"
        "  打3p 1向聴 受け入れ 1m 2m 3m 3p 4p 5p 6p (残り 3 3 4 3 3 3 4 計23枚)\n"
        "  打5p 1向聴 受け入れ 1m 2m 3m 2p 3p 4p 5p (残り 3 3 4 4 3 3 3 計23枚)\n"
        "  打4p 1向聴 受け入れ 1m 2m 3m 3p 4p 5p (残り 3 3 4 3 3 3 計19枚)\n",
        "", 0 },
    { "TextSizeWithoutShanten", { "-e", "123m" }, "123m\n  13枚か14枚の手だけを調べます (この手は3枚)\n", "", 0 },
    // Without -e the seen tiles change the existing rows' counts only.
    { "RiverAndSeenInTheRows", { "-r", "3z", "-s", "2z", "123m456p789s11123z" },
        "123m456p789s11123z\n"
        "  2z切りで 3z待ち (残り 2 計2)\n"
        "  3z切りで 2z待ち (残り 2 計2)\n",
        "", 0 },
    { "JsonSeenElsewhere", { "-je", "--seen=2z", "123m456p789s1112z" },
        "{\"hand\": \"123m456p789s1112z\", \"tiles\": 13, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": 5, \"orphans\": 8}, "
        "\"header\": null, \"rows\": [{\"discard\": null, \"waits\": [\"2z\"], \"remaining\": [2]}], \"efficiency\": ["
            + Row(nullptr, 0, "\"2z\"", "2", 2, false) + "], \"keep\": null}\n",
        "", 0 },
    { "JsonCombinedWithTheRiver", { "-jer3z", "123m456p789s1113z" },
        "{\"hand\": \"123m456p789s1113z\", \"tiles\": 13, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": 5, \"orphans\": 8}, "
        "\"header\": null, \"rows\": [{\"discard\": null, \"waits\": [\"3z\"], \"remaining\": [2]}], \"efficiency\": ["
            + Row(nullptr, 0, "\"3z\"", "2", 2, true) + "], \"keep\": null}\n",
        "", 0 },
    { "JsonDiscardTableInOrder", { "-je", "-r", "3z", "123m456p789s11123z" },
        "{\"hand\": \"123m456p789s11123z\", \"tiles\": 14, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": 5, \"orphans\": 7}, "
        "\"header\": null, \"rows\": [{\"discard\": \"2z\", \"waits\": [\"3z\"], \"remaining\": [2]}, {\"discard\": \"3z\", \"waits\": [\"2z\"], \"remaining\": [3]}], "
        "\"efficiency\": ["
            + Row("3z", 0, "\"2z\"", "3", 3, false) + ", " + Row("2z", 0, "\"3z\"", "2", 2, true) + ", "
            + Row("1m", 1, "\"1m\", \"4m\", \"2z\", \"3z\"", "3, 4, 3, 2", 12, false) + ", "
            + Row("4p", 1, "\"4p\", \"7p\", \"2z\", \"3z\"", "3, 4, 3, 2", 12, false) + ", "
            + Row("6p", 1, "\"3p\", \"6p\", \"2z\", \"3z\"", "4, 3, 3, 2", 12, false) + ", "
            + Row("9s", 1, "\"6s\", \"9s\", \"2z\", \"3z\"", "4, 3, 3, 2", 12, false) + ", "
            + Row("2m", 1, "\"2m\", \"2z\", \"3z\"", "3, 3, 2", 8, false) + ", "
            + Row("3m", 1, "\"3m\", \"2z\", \"3z\"", "3, 3, 2", 8, false) + ", "
            + Row("5p", 1, "\"5p\", \"2z\", \"3z\"", "3, 3, 2", 8, false) + ", "
            + Row("7s", 1, "\"7s\", \"2z\", \"3z\"", "3, 3, 2", 8, false) + ", "
            + Row("8s", 1, "\"8s\", \"2z\", \"3z\"", "3, 3, 2", 8, false) + ", "
            + Row("1z", 1, "\"1z\", \"2z\", \"3z\"", "1, 3, 2", 6, false) + "], \"keep\": [\"2z\", \"3z\"]}\n",
        "", 0 },
    // Hands of every short size; a complete hand's discards all wait on their
    // own kind, so they are furiten.
    { "JsonShortHands", { "-je", "5m", "5m7z", "123m7z", "123m77z", "123m456p7z", "123m456p77z", "123m456p789s7z", "123m456p789s77z" },
        ShortJson("5m", 1, 0, Row(nullptr, 0, "\"5m\"", "3", 3, false))
            + ShortJson("5m7z", 2, 0, Row("5m", 0, "\"7z\"", "3", 3, false) + ", " + Row("7z", 0, "\"5m\"", "3", 3, false), "[\"5m\", \"7z\"]")
            + ShortJson("123m7z", 4, 0, Row(nullptr, 0, "\"7z\"", "3", 3, false))
            + ShortJson("123m77z", 5, -1,
                Row("1m", 0, "\"1m\", \"4m\"", "3, 4", 7, true) + ", " + Row("2m", 0, "\"2m\"", "3", 3, true) + ", "
                    + Row("3m", 0, "\"3m\"", "3", 3, true) + ", " + Row("7z", 0, "\"7z\"", "2", 2, true),
                "[\"1m\", \"2m\", \"3m\", \"7z\"]")
            + ShortJson("123m456p7z", 7, 0, Row(nullptr, 0, "\"7z\"", "3", 3, false))
            + ShortJson("123m456p77z", 8, -1,
                Row("1m", 0, "\"1m\", \"4m\"", "3, 4", 7, true) + ", " + Row("4p", 0, "\"4p\", \"7p\"", "3, 4", 7, true) + ", "
                    + Row("6p", 0, "\"3p\", \"6p\"", "4, 3", 7, true) + ", " + Row("2m", 0, "\"2m\"", "3", 3, true) + ", "
                    + Row("3m", 0, "\"3m\"", "3", 3, true) + ", " + Row("5p", 0, "\"5p\"", "3", 3, true) + ", "
                    + Row("7z", 0, "\"7z\"", "2", 2, true),
                "[\"1m\", \"2m\", \"3m\", \"4p\", \"5p\", \"6p\", \"7z\"]")
            + ShortJson("123m456p789s7z", 10, 0, Row(nullptr, 0, "\"7z\"", "3", 3, false))
            + ShortJson("123m456p789s77z", 11, -1,
                Row("1m", 0, "\"1m\", \"4m\"", "3, 4", 7, true) + ", " + Row("4p", 0, "\"4p\", \"7p\"", "3, 4", 7, true) + ", "
                    + Row("6p", 0, "\"3p\", \"6p\"", "4, 3", 7, true) + ", " + Row("9s", 0, "\"6s\", \"9s\"", "4, 3", 7, true) + ", "
                    + Row("2m", 0, "\"2m\"", "3", 3, true) + ", " + Row("3m", 0, "\"3m\"", "3", 3, true) + ", "
                    + Row("5p", 0, "\"5p\"", "3", 3, true) + ", " + Row("7s", 0, "\"7s\"", "3", 3, true) + ", "
                    + Row("8s", 0, "\"8s\"", "3", 3, true) + ", " + Row("7z", 0, "\"7z\"", "2", 2, true),
                "[\"1m\", \"2m\", \"3m\", \"4p\", \"5p\", \"6p\", \"7s\", \"8s\", \"9s\", \"7z\"]"),
        "", 0 },
    { "JsonSizeWithoutShanten", { "-je", "123m" },
        "{\"hand\": \"123m\", \"tiles\": 3, \"shanten\": null, \"header\": null, \"rows\": [], \"efficiency\": null, \"keep\": null}\n", "", 0 },
    // A kind counted more than four times refuses the hand, naming the kind;
    // the other hands are still answered.
    { "KindSeenMoreThanFourTimes", { "-e", "-s", "1111m", "1m", "5p" }, "5p\n  13枚か14枚の手だけを調べます (この手は1枚)\n  聴牌 (一般形 聴牌)\n  受け入れ 5p (残り 3 計3枚)\n",
        "torvanel-cli: 1m: 1m is counted 5 times in the hand, the river and the seen tiles (a kind has 4)\n", 1 },
    { "HandRiverAndSeenOverFour", { "-j", "-r", "1m", "-s", "1m", "111m", "5p" },
        "{\"hand\": \"111m\", \"error\": \"1m is counted 5 times in the hand, the river and the seen tiles (a kind has 4)\"}\n"
        "{\"hand\": \"5p\", \"tiles\": 1, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": null, \"orphans\": null}, \"header\": null, \"rows\": []}\n",
        "torvanel-cli: 111m: 1m is counted 5 times in the hand, the river and the seen tiles (a kind has 4)\n", 1 },
    // A list is read as a hand is, with the same reasons.
    { "BadRiverIsAUsageError", { "-r", "12", "5m" }, "", "torvanel-cli: --river: digits '12' from position 1 have no suit letter after them\n" + kUsageTail, 2 },
    { "BadSeenIsAUsageError", { "--seen", "8z", "5m" }, "", "torvanel-cli: --seen: '8z' at position 1 is no tile: the honours are 1z to 7z\n" + kUsageTail, 2 },
    { "RiverLetterWithoutDigits", { "-r", "m1", "5m" }, "", "torvanel-cli: --river: suit letter 'm' at position 1 has no digits before it\n" + kUsageTail, 2 },
    { "FifthCopyInAList", { "-r", "11111m", "5m" }, "", "torvanel-cli: --river: 5 copies of 1m\n" + kUsageTail, 2 },
    { "CallInAList", { "-s", "[111m]", "5m" }, "",
        "torvanel-cli: --seen: unexpected character '[' at position 1: only digits, the suit letters m p s z and spaces may appear\n" + kUsageTail, 2 },
    { "FullWidthRiver", { "-e", "-r", "２ｚ", "123m456p789s1112z" },
        "123m456p789s1112z\n"
        "  2z待ち (残り 2 計2)\n"
        "  聴牌 (一般形 聴牌, 七対子 5向聴, 国士無双 8向聴)\n"
        "  受け入れ 2z (残り 2 計2枚) フリテン\n",
        "", 0 },
    { "ControlCharacterInSeenIsNamed", { "-s", "1m\x1b[2J", "5m" }, "",
        "torvanel-cli: --seen: unexpected character U+001B at position 3: only digits, the suit letters m p s z and spaces may appear\n" + kUsageTail, 2 },
    { "RiverNeedsItsArgument", { "5m", "-r" }, "", "torvanel-cli: option '-r' needs an argument\n" + kUsageTail, 2 },
};

// Runs every row of the table and checks both streams and the exit status, so stray text on the
// stream expected to be empty fails too.
TEST(CliEfficiency, Table)
{
    for (const EfficiencyCliCase& c : kCases) {
        // The checks below are shared by all rows, so this adds the case name to any failure
        // inside the loop body.
        SCOPED_TRACE(c.name);
        const CliResult result = RunCli(c.args, "");
        // EXPECT rather than ASSERT, so a mismatch here still reports stderr and the status, and
        // the remaining cases still run.
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, c.status);
    }
}

// Looks for the option columns as substrings and leaves the descriptions around them unchecked, so
// help wording can change freely in either language.
TEST(CliEfficiency, HelpNamesTheOptionsInBothLanguages)
{
    // Each setting is handed to the run through CliRun, so the result does not depend on the
    // language of the machine running the tests.
    for (const char* lang : { "LANG=C", "LANG=ja_JP.UTF-8" }) {
        const CliResult result = RunCli({ "--help" }, "", CliRun { { lang }, "" });
        EXPECT_EQ(result.status, 0) << lang;
        // These spellings, including the comma, the spacing and the TILES placeholder, must be the
        // same in both languages. The language and option are streamed into the message because
        // there is no scoped trace here.
        for (const char* option : { "-e, --efficiency", "-r, --river=TILES", "-s, --seen=TILES" })
            EXPECT_NE(result.out.find(option), std::string::npos) << lang << ": " << option;
    }
}

} // namespace
