// torvanel-cli as a user runs it: hands as arguments and on standard input,
// text and JSON, every refusal, the exit statuses, and answers that stream.

#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Tail of the refusals of an unexpected character or byte; refusals for a missing suit letter, a
// tile that does not exist or too many tiles go without it. The constants from here on are built
// at start-up in the order written, so one that kCases copies must stand above it.
const std::string kOnlyAllowed = ": only digits, the suit letters m p s z and spaces may appear";

// One row for each of the 13 kinds in the hand, so the pair 55s gives a single row. Each row waits
// on its own discard at least, since taking that tile back completes the hand again. The remaining
// counts are 4 less the copies in the hand as entered, the discard included: after 1p the wait 1p
// has 4 - 1 = 3 left and 4p has 4, in total 7, and 5s has 4 - 2 = 2.
const std::string kCompleteFuritenText = "123456789m123p55s\n"
                                         "  上がっています\n"
                                         "  1m切りで 1m 4m 7m待ち (残り 3 3 3 計9)\n"
                                         "  2m切りで 2m待ち (残り 3 計3)\n"
                                         "  3m切りで 3m待ち (残り 3 計3)\n"
                                         "  4m切りで 4m 7m待ち (残り 3 3 計6)\n"
                                         "  5m切りで 5m待ち (残り 3 計3)\n"
                                         "  6m切りで 3m 6m待ち (残り 3 3 計6)\n"
                                         "  7m切りで 7m待ち (残り 3 計3)\n"
                                         "  8m切りで 8m待ち (残り 3 計3)\n"
                                         "  9m切りで 3m 6m 9m待ち (残り 3 3 3 計9)\n"
                                         "  1p切りで 1p 4p待ち (残り 3 4 計7)\n"
                                         "  2p切りで 2p待ち (残り 3 計3)\n"
                                         "  3p切りで 3p待ち (残り 3 計3)\n"
                                         "  5s切りで 5s待ち (残り 2 計2)\n";

// The same rows in the same order as the text, but without the totals. "least" is the smallest of
// the three distances: min(-1, 5, 10) = -1, a complete hand. The one pair leaves 6 - 1 = 5 for
// seven pairs, and the three kinds 1m, 9m and 1p leave 13 - 3 = 10 for thirteen orphans.
const std::string kCompleteFuritenJson = "{\"hand\": \"123456789m123p55s\", \"tiles\": 14, \"shanten\": {\"least\": -1, \"regular\": -1, \"pairs\": 5, \"orphans\": 10}, \"header\": \"complete\", \"rows\": ["
                                         "{\"discard\": \"1m\", \"waits\": [\"1m\", \"4m\", \"7m\"], \"remaining\": [3, 3, 3]}, "
                                         "{\"discard\": \"2m\", \"waits\": [\"2m\"], \"remaining\": [3]}, "
                                         "{\"discard\": \"3m\", \"waits\": [\"3m\"], \"remaining\": [3]}, "
                                         "{\"discard\": \"4m\", \"waits\": [\"4m\", \"7m\"], \"remaining\": [3, 3]}, "
                                         "{\"discard\": \"5m\", \"waits\": [\"5m\"], \"remaining\": [3]}, "
                                         "{\"discard\": \"6m\", \"waits\": [\"3m\", \"6m\"], \"remaining\": [3, 3]}, "
                                         "{\"discard\": \"7m\", \"waits\": [\"7m\"], \"remaining\": [3]}, "
                                         "{\"discard\": \"8m\", \"waits\": [\"8m\"], \"remaining\": [3]}, "
                                         "{\"discard\": \"9m\", \"waits\": [\"3m\", \"6m\", \"9m\"], \"remaining\": [3, 3, 3]}, "
                                         "{\"discard\": \"1p\", \"waits\": [\"1p\", \"4p\"], \"remaining\": [3, 4]}, "
                                         "{\"discard\": \"2p\", \"waits\": [\"2p\"], \"remaining\": [3]}, "
                                         "{\"discard\": \"3p\", \"waits\": [\"3p\"], \"remaining\": [3]}, "
                                         "{\"discard\": \"5s\", \"waits\": [\"5s\"], \"remaining\": [2]}]}\n";

// Follows the reason on standard error in the usage errors of the table, which end with status 2
// and leave standard output empty.
const std::string kUsageTail = "Usage: torvanel-cli [OPTION...] [HAND...]\nTry 'torvanel-cli --help'.\n";
const std::string kEnglishUsage = "Usage: torvanel-cli [OPTION...] [HAND...]\n";
// Expected for LC_ALL=ja_JP.eucJP as well, in these same UTF-8 bytes: the language in the variable
// selects the text, and its encoding does not change it.
const std::string kJapaneseUsage = "使い方: torvanel-cli [オプション...] [手牌...]\n";
// The part after "write error: " is the system's own message for ENOSPC, the error with which
// /dev/full answers a write. The comparison therefore depends on the C library's wording.
const std::string kDiskFull = "torvanel-cli: write error: No space left on device\n";
// Second line of a text answer, after the line that repeats the hand, so an expected block is
// written as hand, newline and this constant. The number at its end is the tile count, and a hand
// of another size needs its own text.
const std::string kOneTile = "  13枚か14枚の手だけを調べます (この手は1枚)\n";
const std::string kThreeTiles = "  13枚か14枚の手だけを調べます (この手は3枚)\n";

// Needed because the std::string(n, c) constructor repeats one char only, while 東 takes three
// bytes in UTF-8 and an escape such as \x01 is written as four characters. Zero times gives an
// empty string.
std::string Repeat(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// What is left of kFortyFiveEast once a refusal has cut it. The cut counts characters and not
// bytes: 40 characters are 120 of the 135 bytes, and the "..." that marks the cut is added in the
// expected text.
const std::string kFortyEast = Repeat("東", 40);
const std::string kFortyFiveEast = Repeat("東", 45);
// Answer to a hand without tiles, whether an empty argument or a blank line of input. Here
// "shanten" as a whole is null, whereas a hand of one tile still has figures in it. A byte order
// mark with nothing after it on the first line counts as blank too.
const std::string kJsonNoTiles = "{\"hand\": \"\", \"tiles\": 0, \"shanten\": null, \"header\": null, \"rows\": []}\n";
// With a file as standard output nothing arrives through the pipe, so the cases that use this
// expect an empty out and find the outcome in err and status.
const CliRun kToDevFull = { {}, "/dev/full" };

// The settings given here are the only language variables the program sees, because
// ChildEnvironment drops those of the test's own environment first. The empty path leaves standard
// output on the pipe.
CliRun Env(std::vector<std::string> env)
{
    return { std::move(env), "" };
}

// The rows of kCases fill these fields by position, so their order matters and a new field belongs
// at the end with a default. A row that sets out_is_prefix must also write run, if only as {}.
struct CliCase {
    const char* name;
    std::vector<std::string> args;
    // With an empty input the program meets end of file at its first read. When run.stdin_path is
    // set, the file takes the place of this text.
    std::string input;
    std::string out;
    std::string err;
    // 0 when the run had nothing to refuse, 1 for a refused hand or unreadable input, 2 for a
    // usage error, 3 for output that cannot be written. A failed write outranks a refusal
    // (RefusalToFullDisk), and a usage error outranks the full disk.
    int status;
    CliRun run = {};
    bool out_is_prefix = false; // out is the start of the output (the help texts)
};

const CliCase kCases[] = {
    // Text answers, one block a hand.
    { "CompleteWithFuriten", { "--furiten", "123456789m123p55s" }, "", kCompleteFuritenText, "", 0 },
    { "CompleteWithoutFuriten", { "123456789m123p55s" }, "", "123456789m123p55s\n  上がっています\n", "", 0 },
    { "NineGates", { "1112345678999m" }, "", "1112345678999m\n  1m 2m 3m 4m 5m 6m 7m 8m 9m待ち (残り 1 3 3 3 3 3 3 3 1 計23)\n", "", 0 },
    { "NotWaiting", { "13579m2468p1357s" }, "", "13579m2468p1357s\n  聴牌していません\n", "", 0 },
    { "FourteenWithNothing", { "1359m159p159s1234z" }, "", "1359m159p159s1234z\n", "", 0 },
    { "TwoDiscards", { "123456789m123p57s" }, "", "123456789m123p57s\n  5s切りで 7s待ち (残り 3 計3)\n  7s切りで 5s待ち (残り 3 計3)\n", "", 0 },
    { "RemainingCountsTheHandAsEntered", { "1234567m99p11555z" }, "", "1234567m99p11555z\n  1m切りで 9p 1z待ち (残り 2 2 計4)\n  4m切りで 9p 1z待ち (残り 2 2 計4)\n  7m切りで 9p 1z待ち (残り 2 2 計4)\n", "", 0 },
    { "OtherSize", { "123m" }, "", "123m\n  13枚か14枚の手だけを調べます (この手は3枚)\n", "", 0 },
    { "EmptyArgument", { "" }, "", "\n  13枚か14枚の手だけを調べます (この手は0枚)\n", "", 0 },
    { "RedFiveShownAsFive", { "1230m456p789s111z" }, "", "1230m456p789s111z\n  5m待ち (残り 3 計3)\n", "", 0 },
    { "ArgumentTrimmed", { "  \t123m \n" }, "", "123m\n  13枚か14枚の手だけを調べます (この手は3枚)\n", "", 0 },
    { "SeveralArguments", { "123m", "1m" }, "", "123m\n  13枚か14枚の手だけを調べます (この手は3枚)\n1m\n  13枚か14枚の手だけを調べます (この手は1枚)\n", "", 0 },
    { "OptionsAfterHands", { "123456789m123p55s", "--json" }, "", "{\"hand\": \"123456789m123p55s\", \"tiles\": 14, \"shanten\": {\"least\": -1, \"regular\": -1, \"pairs\": 5, \"orphans\": 10}, \"header\": \"complete\", \"rows\": []}\n", "", 0 },
    { "DoubleDashEndsOptions", { "--", "--json" }, "", "", "torvanel-cli: --json: unexpected character '-' at position 1" + kOnlyAllowed + "\n", 1 },

    // Every form of the options: short, long, abbreviated, combined, anywhere
    // before "--".
    { "ShortFuriten", { "-f", "123456789m123p55s" }, "", kCompleteFuritenText, "", 0 },
    { "ShortJson", { "-j", "-f", "123456789m123p55s" }, "", kCompleteFuritenJson, "", 0 },
    { "ShortOptionsCombined", { "-fj", "123456789m123p55s" }, "", kCompleteFuritenJson, "", 0 },
    { "ShortOptionsCombinedOtherOrder", { "-jf", "123456789m123p55s" }, "", kCompleteFuritenJson, "", 0 },
    { "LongOptionsAbbreviated", { "--fur", "--js", "123456789m123p55s" }, "", kCompleteFuritenJson, "", 0 },
    { "OptionBetweenHands", { "123456789m123p55s", "-f", "-j", "5m" }, "", kCompleteFuritenJson + "{\"hand\": \"5m\", \"tiles\": 1, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": null, \"orphans\": null}, \"header\": null, \"rows\": []}\n", "", 0 },
    { "DoubleDashKeepsShortOptionAsHand", { "-j", "--", "-f" }, "", "{\"hand\": \"-f\", \"error\": \"unexpected character '-' at position 1" + kOnlyAllowed + "\"}\n", "torvanel-cli: -f: unexpected character '-' at position 1" + kOnlyAllowed + "\n", 1 },
    { "ShortVersion", { "-V" }, "", "torvanel-cli " TORVANEL_VERSION "\n", "", 0 },
    { "VersionBeforeHands", { "-V", "0z" }, "", "torvanel-cli " TORVANEL_VERSION "\n", "", 0 },

    // "-" is standard input, in its place among the HANDs, also after "--".
    { "DashReadsStandardInput", { "-" }, "1m\n", "1m\n" + kOneTile, "", 0 },
    { "DashInItsPlace", { "2m", "-", "3m" }, "1m\n", "2m\n" + kOneTile + "1m\n" + kOneTile + "3m\n" + kOneTile, "", 0 },
    { "DashAfterDoubleDash", { "-j", "--", "-" }, "5m", "{\"hand\": \"5m\", \"tiles\": 1, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": null, \"orphans\": null}, \"header\": null, \"rows\": []}\n", "", 0 },

    // The help, in the language of the messages.
    { "HelpEnglishByDefault", { "--help" }, "", kEnglishUsage, "", 0, {}, true },
    { "ShortHelp", { "-h", "0z" }, "", kEnglishUsage, "", 0, {}, true },
    { "HelpJapaneseByLang", { "-h" }, "", kJapaneseUsage, "", 0, Env({ "LANG=ja_JP.UTF-8" }), true },
    { "HelpJapaneseByMessages", { "-h" }, "", kJapaneseUsage, "", 0, Env({ "LANG=en_US.UTF-8", "LC_MESSAGES=ja_JP.UTF-8" }), true },
    { "HelpJapaneseByAll", { "-h" }, "", kJapaneseUsage, "", 0, Env({ "LC_MESSAGES=C", "LC_ALL=ja_JP.eucJP" }), true },
    { "HelpAllOverridesLang", { "-h" }, "", kEnglishUsage, "", 0, Env({ "LC_ALL=C", "LANG=ja_JP.UTF-8" }), true },
    { "HelpEmptyAllIsUnset", { "-h" }, "", kJapaneseUsage, "", 0, Env({ "LC_ALL=", "LANG=ja" }), true },

    // Output that cannot be written: status 3 and the reason, for hands, for
    // refusals in JSON, for the help and the version.
    { "HandsToFullDisk", { "123m" }, "", "", kDiskFull, 3, kToDevFull },
    { "StdinToFullDisk", { "-j" }, "123m\n", "", kDiskFull, 3, kToDevFull },
    { "RefusalToFullDisk", { "-j", "0z" }, "", "", "torvanel-cli: 0z: '0z' at position 1 is no tile: the honours are 1z to 7z\n" + kDiskFull, 3, kToDevFull },
    { "HelpToFullDisk", { "--help" }, "", "", kDiskFull, 3, kToDevFull },
    { "JapaneseHelpToFullDisk", { "-h" }, "", "", kDiskFull, 3, { { "LANG=ja_JP.UTF-8" }, "/dev/full" } },
    { "VersionToFullDisk", { "-V" }, "", "", kDiskFull, 3, kToDevFull },

    // JSON, one line a hand, keys in their order.
    { "JsonCompleteWithFuriten", { "--json", "--furiten", "123456789m123p55s" }, "", kCompleteFuritenJson, "", 0 },
    { "JsonThirteenWaiting", { "--json", "1112345678999m" }, "", "{\"hand\": \"1112345678999m\", \"tiles\": 13, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": 4, \"orphans\": 10}, \"header\": null, \"rows\": [{\"discard\": null, \"waits\": [\"1m\", \"2m\", \"3m\", \"4m\", \"5m\", \"6m\", \"7m\", \"8m\", \"9m\"], \"remaining\": [1, 3, 3, 3, 3, 3, 3, 3, 1]}]}\n", "", 0 },
    { "JsonNotWaiting", { "--json", "13579m2468p1357s" }, "", "{\"hand\": \"13579m2468p1357s\", \"tiles\": 13, \"shanten\": {\"least\": 4, \"regular\": 4, \"pairs\": 6, \"orphans\": 10}, \"header\": \"not_waiting\", \"rows\": []}\n", "", 0 },
    { "JsonFourteenWithNothing", { "--json", "1359m159p159s1234z" }, "", "{\"hand\": \"1359m159p159s1234z\", \"tiles\": 14, \"shanten\": {\"least\": 3, \"regular\": 7, \"pairs\": 6, \"orphans\": 3}, \"header\": null, \"rows\": []}\n", "", 0 },
    { "JsonOtherSize", { "--json", "5m" }, "", "{\"hand\": \"5m\", \"tiles\": 1, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": null, \"orphans\": null}, \"header\": null, \"rows\": []}\n", "", 0 },
    { "JsonRedFiveCanonical", { "--json", "1230m456p789s111z" }, "", "{\"hand\": \"1230m456p789s111z\", \"tiles\": 13, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": 5, \"orphans\": 9}, \"header\": null, \"rows\": [{\"discard\": null, \"waits\": [\"5m\"], \"remaining\": [3]}]}\n", "", 0 },
    { "JsonRedFiveDiscard", { "--json", "123406789m123p57s" }, "", "{\"hand\": \"123406789m123p57s\", \"tiles\": 14, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": 6, \"orphans\": 10}, \"header\": null, \"rows\": [{\"discard\": \"5s\", \"waits\": [\"7s\"], \"remaining\": [3]}, {\"discard\": \"7s\", \"waits\": [\"5s\"], \"remaining\": [3]}]}\n", "", 0 },

    // Every refusal, in text and in JSON; the next hand is still answered.
    { "RefusedCharacter", { "12x3m", "1m" }, "", "1m\n  13枚か14枚の手だけを調べます (この手は1枚)\n", "torvanel-cli: 12x3m: unexpected character 'x' at position 3" + kOnlyAllowed + "\n", 1 },
    { "RefusedDigitsWithoutLetter", { "123m45" }, "", "", "torvanel-cli: 123m45: digits '45' from position 5 have no suit letter after them\n", 1 },
    { "RefusedLetterWithoutDigits", { "123mp" }, "", "", "torvanel-cli: 123mp: suit letter 'p' at position 5 has no digits before it\n", 1 },
    { "RefusedHonourZero", { "0z" }, "", "", "torvanel-cli: 0z: '0z' at position 1 is no tile: the honours are 1z to 7z\n", 1 },
    { "RefusedHonourEight", { "18z" }, "", "", "torvanel-cli: 18z: '8z' at position 2 is no tile: the honours are 1z to 7z\n", 1 },
    { "RefusedHonourNine", { "9z" }, "", "", "torvanel-cli: 9z: '9z' at position 1 is no tile: the honours are 1z to 7z\n", 1 },
    { "RefusedFifthCopy", { "11m111m" }, "", "", "torvanel-cli: 11m111m: 5 copies of 1m\n", 1 },
    { "RefusedFifteenTiles", { "123456789m123456p" }, "", "", "torvanel-cli: 123456789m123456p: more than 14 tiles (the 15th is '6' at position 16)\n", 1 },
    { "JsonRefusals", { "--json", "12x3m", "123m45", "123mp", "0z", "11m111m", "123456789m123456p", "1m" }, "",
        "{\"hand\": \"12x3m\", \"error\": \"unexpected character 'x' at position 3" + kOnlyAllowed + "\"}\n"
                                                                                                     "{\"hand\": \"123m45\", \"error\": \"digits '45' from position 5 have no suit letter after them\"}\n"
                                                                                                     "{\"hand\": \"123mp\", \"error\": \"suit letter 'p' at position 5 has no digits before it\"}\n"
                                                                                                     "{\"hand\": \"0z\", \"error\": \"'0z' at position 1 is no tile: the honours are 1z to 7z\"}\n"
                                                                                                     "{\"hand\": \"11m111m\", \"error\": \"5 copies of 1m\"}\n"
                                                                                                     "{\"hand\": \"123456789m123456p\", \"error\": \"more than 14 tiles (the 15th is '6' at position 16)\"}\n"
                                                                                                     "{\"hand\": \"1m\", \"tiles\": 1, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": null, \"orphans\": null}, \"header\": null, \"rows\": []}\n",
        "torvanel-cli: 12x3m: unexpected character 'x' at position 3" + kOnlyAllowed + "\n"
                                                                                       "torvanel-cli: 123m45: digits '45' from position 5 have no suit letter after them\n"
                                                                                       "torvanel-cli: 123mp: suit letter 'p' at position 5 has no digits before it\n"
                                                                                       "torvanel-cli: 0z: '0z' at position 1 is no tile: the honours are 1z to 7z\n"
                                                                                       "torvanel-cli: 11m111m: 5 copies of 1m\n"
                                                                                       "torvanel-cli: 123456789m123456p: more than 14 tiles (the 15th is '6' at position 16)\n",
        1 },
    // Whatever bytes a hand holds, the JSON line stays valid: quotes,
    // backslashes and control bytes escaped, a broken UTF-8 byte as U+FFFD;
    // on stderr control and broken bytes are written as \xNN.
    { "JsonEscapesTheHand", { "--json", std::string("1\"\\m"), std::string("1m\x01\xff"), "1m東" }, "",
        "{\"hand\": \"1\\\"\\\\m\", \"error\": \"unexpected character '\\\"' at position 2" + kOnlyAllowed + "\"}\n"
                                                                                                             "{\"hand\": \"1m\\u0001\\ufffd\", \"error\": \"unexpected character U+0001 at position 3"
            + kOnlyAllowed + "\"}\n"
                             "{\"hand\": \"1m東\", \"error\": \"unexpected character '東' (U+6771) at position 3"
            + kOnlyAllowed + "\"}\n",
        "torvanel-cli: 1\"\\m: unexpected character '\"' at position 2" + kOnlyAllowed + "\n"
                                                                                         "torvanel-cli: 1m\\x01\\xff: unexpected character U+0001 at position 3"
            + kOnlyAllowed + "\n"
                             "torvanel-cli: 1m東: unexpected character '東' (U+6771) at position 3"
            + kOnlyAllowed + "\n",
        1 },

    // Standard input: one hand a line, blank lines skipped, white space and
    // CR trimmed, a last line without its newline answered too.
    { "StdinText", {}, "123m\r\n\n   \n\t1m 2m \n5m", "123m\n  13枚か14枚の手だけを調べます (この手は3枚)\n1m 2m\n  13枚か14枚の手だけを調べます (この手は2枚)\n5m\n  13枚か14枚の手だけを調べます (この手は1枚)\n", "", 0 },
    { "StdinJsonLineForLine", { "--json" }, "1m\n0z\n\n1112345678999m\n",
        "{\"hand\": \"1m\", \"tiles\": 1, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": null, \"orphans\": null}, \"header\": null, \"rows\": []}\n"
        "{\"hand\": \"0z\", \"error\": \"'0z' at position 1 is no tile: the honours are 1z to 7z\"}\n"
        "{\"hand\": \"\", \"tiles\": 0, \"shanten\": null, \"header\": null, \"rows\": []}\n"
        "{\"hand\": \"1112345678999m\", \"tiles\": 13, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": 4, \"orphans\": 10}, \"header\": null, \"rows\": [{\"discard\": null, \"waits\": [\"1m\", \"2m\", \"3m\", \"4m\", \"5m\", \"6m\", \"7m\", \"8m\", \"9m\"], \"remaining\": [1, 3, 3, 3, 3, 3, 3, 3, 1]}]}\n",
        "torvanel-cli: 0z: '0z' at position 1 is no tile: the honours are 1z to 7z\n", 1 },
    { "StdinFuriten", { "--furiten" }, "123456789m123p55s\n", kCompleteFuritenText, "", 0 },
    { "StdinEmpty", {}, "", "", "", 0 },
    { "StdinOnlyBlankLines", { "--json" }, "\n\n  \r\n", kJsonNoTiles + kJsonNoTiles + kJsonNoTiles, "", 0 },
    // No input is no line, so no answer: line i of the output answers line i.
    { "JsonStdinEmpty", { "--json" }, "", "", "", 0 },
    { "JsonDashEmpty", { "--json", "123m", "-", "1m" }, "",
        "{\"hand\": \"123m\", \"tiles\": 3, \"shanten\": null, \"header\": null, \"rows\": []}\n"
        "{\"hand\": \"1m\", \"tiles\": 1, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": null, \"orphans\": null}, \"header\": null, \"rows\": []}\n",
        "", 0 },
    { "JsonTwoDashesEmpty", { "-j", "-J", "4", "-", "-" }, "", "", "", 0 },
    { "JsonOnlyAByteOrderMark", { "--json" }, "\xEF\xBB\xBF", "", "", 0 },
    // Input that cannot be read ends the answers with status 1.
    { "UnreadableInput", { "-j", "1m", "-" }, "", "{\"hand\": \"1m\", \"tiles\": 1, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": null, \"orphans\": null}, \"header\": null, \"rows\": []}\n", "torvanel-cli: cannot read standard input: Is a directory\n", 1, { {}, "", "/" } },

    // Input as people have it: a byte order mark at the start of standard
    // input, full-width digits, suit letters and spaces as an input method
    // types them; positions count characters.
    { "ByteOrderMarkSkipped", {}, "\xEF\xBB\xBF"
                                  "123m\n",
        "123m\n" + kThreeTiles, "", 0 },
    { "ByteOrderMarkThenBlankLineJson", { "-j" }, "\xEF\xBB\xBF\n1m\n", kJsonNoTiles + "{\"hand\": \"1m\", \"tiles\": 1, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": null, \"orphans\": null}, \"header\": null, \"rows\": []}\n", "", 0 },
    { "ByteOrderMarkOnlyAtTheStart", {}, "1m\n\xEF\xBB\xBF"
                                         "2m\n",
        "1m\n" + kOneTile, "torvanel-cli: \xEF\xBB\xBF"
                           "2m: unexpected character '\xEF\xBB\xBF' (U+FEFF) at position 1"
            + kOnlyAllowed + "\n",
        1 },
    { "ByteOrderMarkCutShort", {}, "\xEF\xBB"
                                   "1m\n",
        "", "torvanel-cli: \\xef\\xbb1m: unexpected byte 0xEF at position 1" + kOnlyAllowed + "\n", 1 },
    { "ByteOrderMarkInAnArgumentIsNoHand", { "\xEF\xBB\xBF"
                                             "1m" },
        "", "", "torvanel-cli: \xEF\xBB\xBF"
                "1m: unexpected character '\xEF\xBB\xBF' (U+FEFF) at position 1"
            + kOnlyAllowed + "\n",
        1 },
    { "FullWidthHand", { "１２３４５６７８９ｍ１２３ｐ５５ｓ" }, "", "１２３４５６７８９ｍ１２３ｐ５５ｓ\n  上がっています\n", "", 0 },
    { "FullWidthMixedWithHalfWidth", { "-j", "123ｍ　４５６p" }, "", "{\"hand\": \"123ｍ　４５６p\", \"tiles\": 6, \"shanten\": null, \"header\": null, \"rows\": []}\n", "", 0 },
    { "FullWidthSpacesAroundTrimmed", {}, "　１ｍ　\n", "１ｍ\n" + kOneTile, "", 0 },
    { "FullWidthRedFiveAndHonours", { "-f", "１２３０ｍ４５６ｐ７８９ｓ１１１ｚ" }, "", "１２３０ｍ４５６ｐ７８９ｓ１１１ｚ\n  5m待ち (残り 3 計3)\n", "", 0 },
    { "FullWidthPositionsInCharacters", { "１２３ｍx" }, "", "", "torvanel-cli: １２３ｍx: unexpected character 'x' at position 5" + kOnlyAllowed + "\n", 1 },
    { "FullWidthFifteenthTile", { "１２３４５６７８９ｍ１２３４５６ｐ" }, "", "", "torvanel-cli: １２３４５６７８９ｍ１２３４５６ｐ: more than 14 tiles (the 15th is '6' at position 16)\n", 1 },
    { "FullWidthHonourOutOfRange", { "８ｚ" }, "", "", "torvanel-cli: ８ｚ: '8z' at position 1 is no tile: the honours are 1z to 7z\n", 1 },
    { "CapitalsRefused", { "123M", "１２３Ｍ" }, "", "",
        "torvanel-cli: 123M: unexpected character 'M' at position 4" + kOnlyAllowed + "\n"
                                                                                      "torvanel-cli: １２３Ｍ: unexpected character 'Ｍ' (U+FF2D) at position 4"
            + kOnlyAllowed + "\n",
        1 },

    // In JSON every line of input gets its line of output, a blank one too;
    // text skips blank lines.
    { "JsonBlankLinesAnswered", { "-j" }, "1m\n\n \t\r\n　\n2m", "{\"hand\": \"1m\", \"tiles\": 1, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": null, \"orphans\": null}, \"header\": null, \"rows\": []}\n" + kJsonNoTiles + kJsonNoTiles + kJsonNoTiles + "{\"hand\": \"2m\", \"tiles\": 1, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": null, \"orphans\": null}, \"header\": null, \"rows\": []}\n", "", 0 },
    { "JsonOnlyNewline", { "-j" }, "\n", kJsonNoTiles, "", 0 },
    { "JsonEmptyArgument", { "-j", "" }, "", kJsonNoTiles, "", 0 },
    { "TextBlankLinesSkipped", {}, "\n\n　\n1m\n\n", "1m\n" + kOneTile, "", 0 },

    // A refused hand never brings control characters to the terminal, and is
    // cut to 40 characters.
    { "ControlBytesEscaped", {}, "\x1b]0;X\x07\x1b[2J1m\n", "", "torvanel-cli: \\x1b]0;X\\x07\\x1b[2J1m: unexpected character U+001B at position 1" + kOnlyAllowed + "\n", 1 },
    { "DeleteAndC1Escaped", { "1m\x7f", "1m\xC2\x9B"
                                        "2J" },
        "", "",
        "torvanel-cli: 1m\\x7f: unexpected character U+007F at position 3" + kOnlyAllowed + "\n"
                                                                                            "torvanel-cli: 1m\\xc2\\x9b2J: unexpected character U+009B at position 3"
            + kOnlyAllowed + "\n",
        1 },
    { "ControlBytesInJson", { "-j", "\x1b[2J\xC2\x9B" }, "", "{\"hand\": \"\\u001b[2J\\u009b\", \"error\": \"unexpected character U+001B at position 1" + kOnlyAllowed + "\"}\n", "torvanel-cli: \\x1b[2J\\xc2\\x9b: unexpected character U+001B at position 1" + kOnlyAllowed + "\n", 1 },
    { "RefusedEchoOfFortyKept", { std::string(38, '1') + "mx" }, "", "", "torvanel-cli: " + std::string(38, '1') + "mx: more than 14 tiles (the 15th is '1' at position 15)\n", 1 },
    { "RefusedEchoCut", { "-j", std::string(41, 'x') }, "", "{\"hand\": \"" + std::string(40, 'x') + "...\", \"error\": \"unexpected character 'x' at position 1" + kOnlyAllowed + "\"}\n", "torvanel-cli: " + std::string(40, 'x') + "...: unexpected character 'x' at position 1" + kOnlyAllowed + "\n", 1 },
    { "RefusedEchoCutInCharacters", { kFortyFiveEast }, "", "", "torvanel-cli: " + kFortyEast + "...: unexpected character '東' (U+6771) at position 1" + kOnlyAllowed + "\n", 1 },
    { "RefusedEchoCutEscapesEachByte", { std::string(45, '\x01') }, "", "", "torvanel-cli: " + Repeat("\\x01", 40) + "...: unexpected character U+0001 at position 1" + kOnlyAllowed + "\n", 1 },
    { "AnalysedEchoCutOnlyByLongSpaces", { "-j", "1m" + std::string(300, ' ') + "2m" }, "", "{\"hand\": \"1m" + std::string(198, ' ') + "...\", \"tiles\": 2, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": null, \"orphans\": null}, \"header\": null, \"rows\": []}\n", "", 0 },

    // Usage errors.
    { "UnknownOption", { "--bogus", "123m" }, "", "", "torvanel-cli: unknown option '--bogus'\n" + kUsageTail, 2 },
    { "UnknownShortOption", { "-q" }, "", "", "torvanel-cli: unknown option '-q'\n" + kUsageTail, 2 },
    { "UnknownShortOptionInAGroup", { "-fqj", "123m" }, "", "", "torvanel-cli: unknown option '-q'\n" + kUsageTail, 2 },
    { "UnknownOptionWithValue", { "--bogus=1" }, "", "", "torvanel-cli: unknown option '--bogus'\n" + kUsageTail, 2 },
    { "ArgumentToAnOptionWithout", { "--json=yes", "123m" }, "", "", "torvanel-cli: option '--json' takes no argument\n" + kUsageTail, 2 },
    { "UnknownOptionBeforeAnyHandIsAnswered", { "123m", "--jsn" }, "", "", "torvanel-cli: unknown option '--jsn'\n" + kUsageTail, 2 },
    { "UsageErrorWinsOverFullDisk", { "-q", "123m" }, "", "", "torvanel-cli: unknown option '-q'\n" + kUsageTail, 2, kToDevFull },
    { "Version", { "--version" }, "", "torvanel-cli " TORVANEL_VERSION "\n", "", 0 },
};

// Each case starts a process of its own, so cases share no state and can be added or reordered
// freely. The checks are EXPECT and not ASSERT, so that one failing case does not hide those after
// it.
TEST(Cli, Table)
{
    for (const CliCase& c : kCases) {
        // The name is added to every failure reported until the end of this loop body; without it
        // a message would not tell which row of the table it belongs to.
        SCOPED_TRACE(c.name);
        const CliResult result = RunCli(c.args, c.input, c.run);
        // substr stops at the end of a shorter string, so output that breaks off early fails the
        // comparison instead of throwing.
        if (c.out_is_prefix)
            EXPECT_EQ(result.out.substr(0, c.out.size()), c.out);
        else
            EXPECT_EQ(result.out, c.out);
        // Compared whole even where out is only a prefix, so an unexpected message on standard
        // error fails the help cases too.
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, c.status);
    }
}

TEST(Cli, HelpShowsUsageAndOptions)
{
    // 0z would be refused with status 1 and a message. Status 0 and an empty err therefore show
    // that the help ends the run before a hand is looked at.
    const CliResult result = RunCli({ "--help", "0z" }, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // rfind with start position 0 can match at the very beginning only, so it returns 0 for a
    // prefix and npos otherwise. The tests below use the same idiom to check how a line begins.
    EXPECT_EQ(result.out.rfind(kEnglishUsage, 0), 0u) << result.out;
    for (const char* option : { "--furiten", "--json", "--help", "--version" })
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

TEST(Cli, HelpInBothLanguagesNamesEveryOptionAndStatus)
{
    // Both texts list the same option forms, one a line, and every exit status.
    const CliResult english = RunCli({ "-h" }, "", Env({ "LANG=C" }));
    const CliResult japanese = RunCli({ "-h" }, "", Env({ "LANG=ja_JP.UTF-8" }));
    // Without a successful run the searches below would only add a failure for each missing text,
    // so the test stops here.
    ASSERT_EQ(english.status, 0);
    ASSERT_EQ(japanese.status, 0);
    // Catches a run in which both settings fall back to the same language.
    EXPECT_NE(english.out, japanese.out);
    // The newline and two spaces in front tie each form to the start of its own line, and the two
    // spaces behind it separate it from its description. A form mentioned in running text does not
    // match.
    for (const char* forms : { "\n  -f, --furiten  ", "\n  -j, --json  ", "\n  -h, --help  ", "\n  -V, --version  " }) {
        EXPECT_NE(english.out.find(forms), std::string::npos) << forms;
        EXPECT_NE(japanese.out.find(forms), std::string::npos) << forms;
    }
    for (const char* status : { "0 every hand was analysed", "1 some hand was refused", "2 usage error", "3 the output could not be written" })
        EXPECT_NE(english.out.find(status), std::string::npos) << status;
    // The Japanese text gives the statuses in one run, the later ones each after a "、", so the
    // searches include that mark; a bare digit would match almost anywhere.
    for (const char* status : { "終了ステータス: 0 ", "、1 ", "、2 ", "、3 " })
        EXPECT_NE(japanese.out.find(status), std::string::npos) << status;
    EXPECT_NE(japanese.out.find("フリテンあり"), std::string::npos);
}

TEST(Cli, StreamsAnswerBeforeTheNextLine)
{
    // One line at a time into the pipe; each answer must come while the
    // program still waits for more input.
    CliSession cli({ "--json" });
    // The refused 0z stands in the middle on purpose: in JSON it gets a line on standard output
    // like the others, and the session must go on after it. Without --json its message goes to
    // standard error alone, and ReadLine would wait in vain.
    const char* hands[] = { "123456789m123p55s", "0z", "1112345678999m", "5m" };
    for (const char* hand : hands) {
        cli.Write(std::string(hand) + "\n");
        bool timed_out = false;
        // Ten seconds are a limit and not a delay: ReadLine returns as soon as it has a newline.
        // The program's input is still open here, so an answer held back until end of file shows
        // as a timeout.
        const std::string line = cli.ReadLine(10000, timed_out);
        // A fatal failure leaves the test at once, and the destructor of cli then kills and reaps
        // the program.
        ASSERT_FALSE(timed_out) << "no answer to " << hand;
        // Checks only what answers and refusals have in common, the hand at the start of the line;
        // after it comes "tiles" in one and "error" in the other.
        EXPECT_EQ(line.rfind("{\"hand\": \"" + std::string(hand) + "\", ", 0), 0u) << line;
    }
    EXPECT_EQ(cli.Finish(), 1); // 0z was refused
}

TEST(Cli, StreamsALineSplitAcrossWrites)
{
    // The same input is tried with one thread and with four, and both must hold back the piece
    // without a newline.
    for (const char* jobs : { "1", "4" }) {
        CliSession cli({ "-J", jobs });
        // If these digits were taken for a whole line, they would be refused for their missing
        // suit letter, and 123m would not come out as the first line. The pipe may also join the
        // two writes into one read, which must give the same answer.
        cli.Write("123");
        cli.Write("m\n");
        bool timed_out = false;
        EXPECT_EQ(cli.ReadLine(10000, timed_out), "123m") << jobs;
        ASSERT_FALSE(timed_out) << jobs;
        // A text answer to this hand has two lines, so a second read is needed before Finish,
        // which throws away what was not read.
        EXPECT_EQ(cli.ReadLine(10000, timed_out), "  13枚か14枚の手だけを調べます (この手は3枚)") << jobs;
        EXPECT_EQ(cli.Finish(), 0) << jobs;
    }
}

TEST(Cli, ManyLinesAnswerLineForLine)
{
    // Far more than one read and one write of output: line i of the output
    // answers line i of the input, refusals included.
    const std::string hands[] = { "123456789m123p55s", "13579m2468p1357s", "11111m", "1112345678999m", "1z", "m" };
    std::string input;
    const int lines = 60000;
    for (int i = 0; i < lines; ++i)
        input += hands[i % 6] + "\n";
    // The six hands take 62 bytes with their newlines, so the input is 10000 * 62 = 620000 bytes,
    // more than a pipe holds by default. It works because RunCli reads the answers while it is
    // still writing.
    const CliResult result = RunCli({ "--json", "--furiten" }, input);
    EXPECT_EQ(result.status, 1);
    std::size_t at = 0;
    for (int i = 0; i < lines; ++i) {
        const std::size_t end = result.out.find('\n', at);
        // This must stop the test: with end at npos, end + 1 wraps to 0 and the search would start
        // again at the first line.
        ASSERT_NE(end, std::string::npos) << "output ends at line " << i;
        const std::string line = result.out.substr(at, end - at);
        // Also fatal, because one missing or extra line shifts the rest and would otherwise report
        // a failure for nearly every line after it.
        ASSERT_EQ(line.rfind("{\"hand\": \"" + hands[i % 6] + "\", ", 0), 0u) << "line " << i << ": " << line;
        at = end + 1;
    }
    // After the last answer nothing may follow, neither a further line nor a piece of one.
    EXPECT_EQ(at, result.out.size());
    EXPECT_EQ(result.out.substr(0, kCompleteFuritenJson.size()), kCompleteFuritenJson);
}

TEST(Cli, RefusedEchoDependsOnTheLineAlone)
{
    // Lines that end inside a character, first in the input, after other
    // lines, and at every offset from the start of a read or a chunk: each
    // is answered as the same hand given as an argument.
    const std::string broken[] = { "\xE3\x80", "  \xE3\x80", "\xF0\x9F\x98", "\xEF\xBB" };
    for (const std::string& hand : broken) {
        const CliResult alone = RunCli({ "--json", hand }, "");
        ASSERT_EQ(alone.status, 1);
        ASSERT_EQ(alone.out.find("..."), std::string::npos) << alone.out;
        const CliResult one_line = RunCli({ "--json" }, hand + "\n");
        EXPECT_EQ(one_line.out, alone.out);
        EXPECT_EQ(one_line.err, alone.err);
        const CliResult last_without_newline = RunCli({ "--json" }, "1m\n" + hand);
        EXPECT_EQ(last_without_newline.out.substr(last_without_newline.out.find('\n') + 1), alone.out);

        // Lines of 3 to 6 bytes, so that reads of any power of two cut the
        // input at every place in the lines.
        const CliResult one_m = RunCli({ "--json", "1m" }, "");
        std::string input;
        std::string expected_out;
        std::string expected_err;
        for (int i = 0; i < 30000; ++i) {
            input += i % 2 == 0 ? hand + "\n" : std::string(1 + i % 3, ' ') + "1m\n";
            expected_out += i % 2 == 0 ? alone.out : one_m.out;
            expected_err += i % 2 == 0 ? alone.err : "";
        }
        for (const char* jobs : { "1", "4" }) {
            const CliResult many = RunCli({ "--json", "-J", jobs }, input);
            EXPECT_EQ(many.status, 1) << jobs;
            EXPECT_TRUE(many.out == expected_out) << jobs << ": standard output differs";
            EXPECT_TRUE(many.err == expected_err) << jobs << ": standard error differs";
        }
    }
}

TEST(Cli, VeryLongLineIsRefusedWithItsPosition)
{
    // A line far longer than one read of standard input.
    const std::string line = std::string(300000, ' ') + "1m" + std::string(300000, ' ') + "x";
    const CliResult result = RunCli({ "--json" }, line + "\n");
    EXPECT_EQ(result.status, 1);
    // The leading spaces are trimmed before positions are counted, so x stands at 2 + 300000 + 1 =
    // 300003. The echo keeps 40 characters, 1m and 38 spaces, but the position still refers to the
    // uncut hand. A hand that is analysed is cut later, at 200 characters, as
    // AnalysedEchoCutOnlyByLongSpaces shows.
    EXPECT_EQ(result.out, "{\"hand\": \"1m" + std::string(38, ' ') + "...\", \"error\": \"unexpected character 'x' at position 300003" + kOnlyAllowed + "\"}\n");
}

// ---------------------------------------------------------------- --jobs

// Input that exercises every kind of line: complete, waiting and refused
// hands, blank lines, white space and CR around hands, full-width forms, and
// lines far longer than one read, so that many lines are cut by a block's end.
std::string MixedInput(int lines)
{
    // Nine entries, a number that the index in the loop below repeats. 11111m and m are refused,
    // so input with at least nine lines ends with status 1.
    const std::string kinds[] = { "123456789m123p55s", "13579m2468p1357s", "", "11111m", " 1112345678999m\r",
        "1z", "m", "１２３ｍ４５６ｐ７８９ｓ１１２２ｚ", "\t19m19p19s1234567z" };
    std::string input;
    for (int i = 0; i < lines; ++i) {
        // 7 and 9 have no common factor, so nine lines in a row use each kind once, in the order 0
        // 7 5 3 1 8 6 4 2. A change in the number of kinds must keep the modulus equal to it and
        // the factor free of common divisors with it.
        input += kinds[static_cast<std::size_t>(i * 7 % 9)] + "\n";
        // Puts a long line into each third of the input: with 40000 lines it follows i = 6666,
        // 19999 and 33332. lines must be at least 3, or the modulus is zero. The spaces are
        // trimmed, so the line is answered as 5m.
        if (i % (lines / 3) == lines / 6)
            input += std::string(300000, ' ') + "5m\n";
    }
    return input;
}

TEST(CliJobs, SameAnswersInTheSameOrderAsOneThread)
{
    const std::string input = MixedInput(40000) + "1m2m"; // the last line without its newline
    // Answers of every length: with --efficiency a line's answer is a
    // hundred times the line, so the threads take smaller pieces of input.
    const std::vector<std::string> forms[] = { {}, { "--json" }, { "--json", "-e" } };
    for (const std::vector<std::string>& form : forms) {
        // The run with one thread is the reference for the others. form is copied for each run
        // because insert changes the vector.
        std::vector<std::string> one = form;
        one.insert(one.end(), { "--furiten", "-J", "1" });
        const CliResult serial = RunCli(one, input);
        EXPECT_EQ(serial.status, 1);
        // Guards the comparisons below: two short or empty outputs would agree without having
        // tested any sharing of work.
        EXPECT_GT(serial.out.size(), 1000000u);
        // Two: one thread beside the reading one, which answers too; 64:
        // more threads than this input has chunks.
        for (const char* jobs : { "--jobs=2", "--jobs=4", "--jobs=64" }) {
            std::vector<std::string> many = form;
            many.insert(many.end(), { "--furiten", jobs });
            const CliResult parallel = RunCli(many, input);
            // The refusals make the expected status 1, so a refusal found by one thread must reach
            // the exit status of the whole program.
            EXPECT_EQ(parallel.status, serial.status) << jobs;
            // EXPECT_TRUE on the comparison, where EXPECT_EQ would print both strings, each over a
            // million bytes, into the failure message.
            EXPECT_TRUE(parallel.out == serial.out) << jobs << ": standard output differs";
            // The refusals must come in the order of the input as well, although different threads
            // may find them.
            EXPECT_TRUE(parallel.err == serial.err) << jobs << ": standard error differs";
        }
    }
}

TEST(CliJobs, StreamsAnswersBeforeTheNextLine)
{
    // A burst large enough to be shared among the threads, then single lines:
    // every answer comes while the program still waits for more input.
    CliSession cli({ "--json", "-J", "4" });
    std::string burst;
    const int burst_lines = 3000;
    for (int i = 0; i < burst_lines; ++i)
        burst += "1112345678999m\n";
    // The burst is 3000 * 15 = 45000 bytes and fits into a pipe of the default 65536, so this
    // write returns although no answer has been read yet. The answers, over 200 bytes each, do not
    // fit into theirs. A much larger burst could leave the program waiting for room in its output
    // and this test waiting for room in its input.
    cli.Write(burst);
    bool timed_out = false;
    for (int i = 0; i < burst_lines; ++i) {
        const std::string line = cli.ReadLine(10000, timed_out);
        // timed_out can be shared by all the reads because ReadLine clears it at the start of each
        // call.
        ASSERT_FALSE(timed_out) << "no answer to line " << i << " of the burst";
        ASSERT_EQ(line.rfind("{\"hand\": \"1112345678999m\", ", 0), 0u) << line;
    }
    // After the burst the input arrives in single lines again, and an answer must not wait for
    // more lines to share out. 0z checks the same for a refusal.
    for (const char* hand : { "123456789m123p55s", "0z", "5m" }) {
        cli.Write(std::string(hand) + "\n");
        const std::string line = cli.ReadLine(10000, timed_out);
        ASSERT_FALSE(timed_out) << "no answer to " << hand;
        EXPECT_EQ(line.rfind("{\"hand\": \"" + std::string(hand) + "\", ", 0), 0u) << line;
    }
    EXPECT_EQ(cli.Finish(), 1); // 0z was refused
}

TEST(CliJobs, TakesAWholeNumberFromOneTo256)
{
    // Numbers past any integer type are refused as out of range, with the
    // same message as the rest (and no overflow on the way).
    for (const char* bad : { "0", "257", "x", "", "-1", "+4", " 4", "4x", "1000", "0000000000", "2147483648",
             "4294967297", "99999999999", "99999999999999999999999999999999" }) {
        const CliResult result = RunCli({ "-J", bad, "5m" }, "");
        EXPECT_EQ(result.status, 2) << bad;
        EXPECT_EQ(result.err, "torvanel-cli: invalid --jobs argument '" + std::string(bad) + "' (a number from 1 to 256)\n" + kUsageTail) << bad;
        EXPECT_TRUE(result.out.empty()) << bad;
    }
    for (const char* good : { "1", "8", "256", "008" })
        EXPECT_EQ(RunCli({ "--jobs", good, "123456789m123p55s" }, "").status, 0) << good;
}

TEST(CliJobs, WriteErrorEndsWithStatusThree)
{
    CliRun run;
    run.stdout_path = "/dev/full";
    // The input holds refused hands too, whose status alone would be 1, so this also checks that
    // the write error decides the status. If the program stops before it has read everything,
    // RunCli gives up writing and still collects the messages.
    const CliResult result = RunCli({ "--json", "-J", "4" }, MixedInput(20000), run);
    EXPECT_EQ(result.status, 3);
    // Searched for and not compared whole, because the refusals that came before the failed write
    // may stand on standard error as well.
    EXPECT_NE(result.err.find("torvanel-cli: write error: "), std::string::npos) << result.err;
}

} // namespace
