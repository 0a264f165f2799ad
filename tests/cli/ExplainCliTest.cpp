// torvanel-cli --explain as a user runs it: the splits and shapes under each
// row in text and JSON, the splits of a complete hand, and the answers that
// do not change.

#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the answers the command line program gives when asked to explain a wait. The table test
// passes each row's arguments to RunCli and compares output and exit status with the stored
// answer, so spacing, order and the final newline all count. The second test works the other way
// round: it stores no text, but strips the explanation from one run and expects the answer of
// another run without the option. The last test looks for the option in the help under two
// language settings.
const std::string kNineSidedText = "1112345678999m\n"
                                   "  1m 2m 3m 4m 5m 6m 7m 8m 9m待ち (残り 1 3 3 3 3 3 3 3 1 計23)\n"
                                   "    1m: 99m 123m 111m 456m 789m 両面 双碰\n"
                                   "    2m: 22m 111m 345m 678m 999m 単騎\n"
                                   "    3m: 11m 123m 345m 678m 999m 辺張 両面\n"
                                   "    4m: 99m 111m 234m 456m 789m 両面 両面\n"
                                   "    5m: 55m 111m 234m 678m 999m 単騎\n"
                                   "    6m: 11m 123m 456m 678m 999m 両面 両面\n"
                                   "    7m: 99m 111m 234m 567m 789m 両面 辺張\n"
                                   "    8m: 88m 111m 234m 567m 999m 単騎\n"
                                   "    9m: 11m 123m 456m 789m 999m 両面 双碰\n";

// One run of the program and the answer it must give. The rows differ in options, hands and output
// form, but the same assertions serve them all.
struct ExplainCase {
    // Shown when a row fails, and also read by the Table test to choose the expected exit status,
    // so renaming JsonRefusedHandUnchanged means changing the comparison there too.
    const char* name;
    // Options come first, then one or more hands. With two hands, as in NothingToExplain, the
    // answers follow each other in the order of the arguments.
    std::vector<std::string> args;
    // The entire expected output, not an excerpt.
    std::string out;
};

// The first row copies kNineSidedText while this array is initialised, so that string has to stay
// defined above it. The remaining count is four less the copies in hand: 1123344m456p789s holds
// one 2m and no 5m, hence 3 and 4, 7 together. A split names every way its tile can finish it: in
// 99m 123m 111m 456m 789m the 1m completes either 23m or 11m, so two shapes follow. Two different
// sets finished alike give the shape twice (4m in the same hand), while two equal sets, 44m 123m
// 123m, give it once.
const ExplainCase kCases[] = {
    { "NineSidedText", { "-x", "1112345678999m" }, kNineSidedText },
    { "KanchanOrRyanmenBySplit", { "--explain", "1123344m456p789s" },
        "1123344m456p789s\n"
        "  2m 5m待ち (残り 3 4 計7)\n"
        "    2m: 11m 234m 234m 456p 789s 両面\n"
        "    2m: 44m 123m 123m 456p 789s 嵌張\n"
        "    5m: 11m 234m 345m 456p 789s 両面\n" },
    { "Penchan", { "-x", "12m456p789s11z555z" }, "12m456p789s11z555z\n  3m待ち (残り 4 計4)\n    3m: 11z 123m 456p 789s 555z 辺張\n" },
    { "DiscardRowsExplainTheTilesLeft", { "-x", "1234567m99p11555z" },
        "1234567m99p11555z\n"
        "  1m切りで 9p 1z待ち (残り 2 2 計4)\n"
        "    9p: 11z 234m 567m 999p 555z 双碰\n"
        "    1z: 99p 234m 567m 111z 555z 双碰\n"
        "  4m切りで 9p 1z待ち (残り 2 2 計4)\n"
        "    9p: 11z 123m 567m 999p 555z 双碰\n"
        "    1z: 99p 123m 567m 111z 555z 双碰\n"
        "  7m切りで 9p 1z待ち (残り 2 2 計4)\n"
        "    9p: 11z 123m 456m 999p 555z 双碰\n"
        "    1z: 99p 123m 456m 111z 555z 双碰\n" },
    { "SevenPairsAndRegular", { "-x", "112233m445566p7s" },
        "112233m445566p7s\n"
        "  7s待ち (残り 3 計3)\n"
        "    7s: 77s 123m 123m 456p 456p 単騎\n"
        "    7s: 七対子 11m 22m 33m 44p 55p 66p 77s 単騎\n" },
    { "ThirteenOrphansOneSided", { "-x", "119m19p19s123456z" }, "119m19p19s123456z\n  7z待ち (残り 4 計4)\n    7z: 国士無双 11m 国士\n" },
    { "CompleteHandSplits", { "-x", "111222333m456p77s" },
        "111222333m456p77s\n"
        "  上がっています\n"
        "    77s 123m 123m 123m 456p\n"
        "    77s 111m 222m 333m 456p\n" },
    { "CompleteWithFuritenRows", { "-xf", "123m456p789s11z555z" },
        "123m456p789s11z555z\n"
        "  上がっています\n"
        "    11z 123m 456p 789s 555z\n"
        "  1m切りで 1m 4m待ち (残り 3 4 計7)\n"
        "    1m: 11z 123m 456p 789s 555z 両面\n"
        "    4m: 11z 234m 456p 789s 555z 両面\n"
        "  2m切りで 2m待ち (残り 3 計3)\n"
        "    2m: 11z 123m 456p 789s 555z 嵌張\n"
        "  3m切りで 3m待ち (残り 3 計3)\n"
        "    3m: 11z 123m 456p 789s 555z 辺張\n"
        "  4p切りで 4p 7p待ち (残り 3 4 計7)\n"
        "    4p: 11z 123m 456p 789s 555z 両面\n"
        "    7p: 11z 123m 567p 789s 555z 両面\n"
        "  5p切りで 5p待ち (残り 3 計3)\n"
        "    5p: 11z 123m 456p 789s 555z 嵌張\n"
        "  6p切りで 3p 6p待ち (残り 4 3 計7)\n"
        "    3p: 11z 123m 345p 789s 555z 両面\n"
        "    6p: 11z 123m 456p 789s 555z 両面\n"
        "  7s切りで 7s待ち (残り 3 計3)\n"
        "    7s: 11z 123m 456p 789s 555z 辺張\n"
        "  8s切りで 8s待ち (残り 3 計3)\n"
        "    8s: 11z 123m 456p 789s 555z 嵌張\n"
        "  9s切りで 6s 9s待ち (残り 4 3 計7)\n"
        "    6s: 11z 123m 456p 678s 555z 両面\n"
        "    9s: 11z 123m 456p 789s 555z 両面\n"
        "  1z切りで 1z待ち (残り 2 計2)\n"
        "    1z: 11z 123m 456p 789s 555z 単騎\n"
        "  5z切りで 1z 5z待ち (残り 2 1 計3)\n"
        "    1z: 55z 123m 456p 789s 111z 双碰\n"
        "    5z: 11z 123m 456p 789s 555z 双碰\n" },
    { "NothingToExplain", { "-x", "13579m2468p1357s", "123m" }, "13579m2468p1357s\n  聴牌していません\n123m\n  13枚か14枚の手だけを調べます (この手は3枚)\n" },

    // JSON: "complete_splits" after the header, "explain" last in each row.
    { "JsonWaiting", { "-jx", "123m456p789s1155z" },
        "{\"hand\": \"123m456p789s1155z\", \"tiles\": 13, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": 4, \"orphans\": 8}, \"header\": null, \"complete_splits\": null, \"rows\": [{\"discard\": null, \"waits\": [\"1z\", \"5z\"], \"remaining\": [2, 2], \"explain\": ["
        "{\"wait\": \"1z\", \"splits\": [{\"form\": \"regular\", \"pair\": \"5z\", \"sets\": [\"123m\", \"456p\", \"789s\", \"111z\"], \"shapes\": [\"shanpon\"]}]}, "
        "{\"wait\": \"5z\", \"splits\": [{\"form\": \"regular\", \"pair\": \"1z\", \"sets\": [\"123m\", \"456p\", \"789s\", \"555z\"], \"shapes\": [\"shanpon\"]}]}]}]}\n" },
    { "JsonTwoReadingsInOneSplit", { "--json", "--explain", "2344m456p789s111z" },
        "{\"hand\": \"2344m456p789s111z\", \"tiles\": 13, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": 4, \"orphans\": 10}, \"header\": null, \"complete_splits\": null, \"rows\": [{\"discard\": null, \"waits\": [\"1m\", \"4m\"], \"remaining\": [4, 2], \"explain\": ["
        "{\"wait\": \"1m\", \"splits\": [{\"form\": \"regular\", \"pair\": \"4m\", \"sets\": [\"123m\", \"456p\", \"789s\", \"111z\"], \"shapes\": [\"ryanmen\"]}]}, "
        "{\"wait\": \"4m\", \"splits\": [{\"form\": \"regular\", \"pair\": \"4m\", \"sets\": [\"234m\", \"456p\", \"789s\", \"111z\"], \"shapes\": [\"tanki\", \"ryanmen\"]}]}]}]}\n" },
    { "JsonSevenPairsAndRegular", { "-xj", "112233m445566p7s" },
        "{\"hand\": \"112233m445566p7s\", \"tiles\": 13, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": 0, \"orphans\": 11}, \"header\": null, \"complete_splits\": null, \"rows\": [{\"discard\": null, \"waits\": [\"7s\"], \"remaining\": [3], \"explain\": ["
        "{\"wait\": \"7s\", \"splits\": [{\"form\": \"regular\", \"pair\": \"7s\", \"sets\": [\"123m\", \"123m\", \"456p\", \"456p\"], \"shapes\": [\"tanki\"]}, "
        "{\"form\": \"seven_pairs\", \"pairs\": [\"1m\", \"2m\", \"3m\", \"4p\", \"5p\", \"6p\", \"7s\"], \"shapes\": [\"tanki\"]}]}]}]}\n" },
    { "JsonThirteenOrphans", { "-xj", "119m19p19s123456z", "19m19p19s1234567z" },
        "{\"hand\": \"119m19p19s123456z\", \"tiles\": 13, \"shanten\": {\"least\": 0, \"regular\": 7, \"pairs\": 5, \"orphans\": 0}, \"header\": null, \"complete_splits\": null, \"rows\": [{\"discard\": null, \"waits\": [\"7z\"], \"remaining\": [4], \"explain\": ["
        "{\"wait\": \"7z\", \"splits\": [{\"form\": \"thirteen_orphans\", \"pair\": \"1m\", \"shapes\": [\"kokushi\"]}]}]}]}\n"
        "{\"hand\": \"19m19p19s1234567z\", \"tiles\": 13, \"shanten\": {\"least\": 0, \"regular\": 8, \"pairs\": 6, \"orphans\": 0}, \"header\": null, \"complete_splits\": null, \"rows\": [{\"discard\": null, \"waits\": [\"1m\", \"9m\", \"1p\", \"9p\", \"1s\", \"9s\", \"1z\", \"2z\", \"3z\", \"4z\", \"5z\", \"6z\", \"7z\"], \"remaining\": [3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3], \"explain\": ["
        "{\"wait\": \"1m\", \"splits\": [{\"form\": \"thirteen_orphans\", \"pair\": \"1m\", \"shapes\": [\"kokushi13\"]}]}, "
        "{\"wait\": \"9m\", \"splits\": [{\"form\": \"thirteen_orphans\", \"pair\": \"9m\", \"shapes\": [\"kokushi13\"]}]}, "
        "{\"wait\": \"1p\", \"splits\": [{\"form\": \"thirteen_orphans\", \"pair\": \"1p\", \"shapes\": [\"kokushi13\"]}]}, "
        "{\"wait\": \"9p\", \"splits\": [{\"form\": \"thirteen_orphans\", \"pair\": \"9p\", \"shapes\": [\"kokushi13\"]}]}, "
        "{\"wait\": \"1s\", \"splits\": [{\"form\": \"thirteen_orphans\", \"pair\": \"1s\", \"shapes\": [\"kokushi13\"]}]}, "
        "{\"wait\": \"9s\", \"splits\": [{\"form\": \"thirteen_orphans\", \"pair\": \"9s\", \"shapes\": [\"kokushi13\"]}]}, "
        "{\"wait\": \"1z\", \"splits\": [{\"form\": \"thirteen_orphans\", \"pair\": \"1z\", \"shapes\": [\"kokushi13\"]}]}, "
        "{\"wait\": \"2z\", \"splits\": [{\"form\": \"thirteen_orphans\", \"pair\": \"2z\", \"shapes\": [\"kokushi13\"]}]}, "
        "{\"wait\": \"3z\", \"splits\": [{\"form\": \"thirteen_orphans\", \"pair\": \"3z\", \"shapes\": [\"kokushi13\"]}]}, "
        "{\"wait\": \"4z\", \"splits\": [{\"form\": \"thirteen_orphans\", \"pair\": \"4z\", \"shapes\": [\"kokushi13\"]}]}, "
        "{\"wait\": \"5z\", \"splits\": [{\"form\": \"thirteen_orphans\", \"pair\": \"5z\", \"shapes\": [\"kokushi13\"]}]}, "
        "{\"wait\": \"6z\", \"splits\": [{\"form\": \"thirteen_orphans\", \"pair\": \"6z\", \"shapes\": [\"kokushi13\"]}]}, "
        "{\"wait\": \"7z\", \"splits\": [{\"form\": \"thirteen_orphans\", \"pair\": \"7z\", \"shapes\": [\"kokushi13\"]}]}]}]}\n" },
    { "JsonCompleteHand", { "-xj", "112233m445566p77s" },
        "{\"hand\": \"112233m445566p77s\", \"tiles\": 14, \"shanten\": {\"least\": -1, \"regular\": -1, \"pairs\": -1, \"orphans\": 11}, \"header\": \"complete\", \"complete_splits\": ["
        "{\"form\": \"regular\", \"pair\": \"7s\", \"sets\": [\"123m\", \"123m\", \"456p\", \"456p\"]}, "
        "{\"form\": \"seven_pairs\", \"pairs\": [\"1m\", \"2m\", \"3m\", \"4p\", \"5p\", \"6p\", \"7s\"]}], \"rows\": []}\n" },
    { "JsonNothingToExplain", { "-xj", "13579m2468p1357s", "5m" },
        "{\"hand\": \"13579m2468p1357s\", \"tiles\": 13, \"shanten\": {\"least\": 4, \"regular\": 4, \"pairs\": 6, \"orphans\": 10}, \"header\": \"not_waiting\", \"complete_splits\": null, \"rows\": []}\n"
        "{\"hand\": \"5m\", \"tiles\": 1, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": null, \"orphans\": null}, \"header\": null, \"complete_splits\": null, \"rows\": []}\n" },
    { "JsonRefusedHandUnchanged", { "-xj", "11111m" }, "{\"hand\": \"11111m\", \"error\": \"5 copies of 1m\"}\n" },
};

// Goes through all rows even after a mismatch, since the EXPECT checks record a failure without
// leaving the loop.
TEST(CliExplain, Table)
{
    for (const ExplainCase& c : kCases) {
        // All rows fail at the same source lines, so the trace is what tells them apart.
        SCOPED_TRACE(c.name);
        // The second argument stays empty because these hands are given as arguments; the next
        // test passes its hands there instead.
        const CliResult result = RunCli(c.args, "");
        EXPECT_EQ(result.out, c.out);
        // Only the refused hand expects status 1, although its error is reported in the JSON
        // output like any other answer. Hands that are not waiting, or have too few tiles, still
        // end with 0. The std::string makes this a comparison of text; two plain char pointers
        // would be compared by address.
        EXPECT_EQ(result.status, c.name == std::string("JsonRefusedHandUnchanged") ? 1 : 0);
    }
}

// The four hands cover a many-sided wait, a complete hand, one that is complete both as sets and
// as seven pairs, and one that is not waiting. Filtering is done on the text form, where
// indentation marks the explanation; for JSON the test looks for the two key names in the plain
// answer.
TEST(CliExplain, WithoutTheOptionNothingChanges)
{
    // The same hands with and without -x: taking the explanation lines (text)
    // and keys (JSON) out of the -x answer gives the plain answer.
    const std::string hands = "1112345678999m\n123456789m123p55s\n112233m445566p77s\n13579m2468p1357s\n";
    // Both runs use -f so that complete hands list their discard rows too, which gives the filter
    // rows to keep between the lines it drops.
    const CliResult plain = RunCli({ "-f" }, hands);
    const CliResult explained = RunCli({ "-fx" }, hands);
    // Collects the lines of the explained answer that should also stand in the plain one.
    std::string kept;
    // Walks the output line by line. The first statement of the body sets end before the step
    // expression reads it. The walk relies on the output ending in a newline: the last search then
    // finds it, and at lands exactly on size().
    for (std::size_t at = 0, end; at < explained.out.size(); at = end + 1) {
        end = explained.out.find('\n', at);
        // The length end - at leaves out the newline, which is why it is put back when a line is
        // kept.
        const std::string line = explained.out.substr(at, end - at);
        // With position 0, rfind can match only at the start, which makes it a prefix test. Hand
        // lines have no indent and verdicts and rows have two spaces, so they stay; waits and
        // splits have four and go. For example, "  7s待ち" is kept and "    7s: 77s" is dropped.
        if (line.rfind("    ", 0) != 0)
            kept += line + '\n';
    }
    // Equality over the whole text means the option may add lines but not alter, drop or reorder
    // the others.
    EXPECT_EQ(kept, plain.out);
    // Without this the test would also pass if -x had no effect, because nothing would be filtered
    // and both answers would be equal.
    EXPECT_GT(explained.out.size(), plain.out.size());
    EXPECT_EQ(RunCli({ "-fj" }, hands).out.find("explain"), std::string::npos);
    // With -x this key is present even when a hand is not complete, holding null, so finding no
    // trace of it shows that the plain form leaves the key out altogether.
    EXPECT_EQ(RunCli({ "-fj" }, hands).out.find("complete_splits"), std::string::npos);
}

// The option is spelled the same whatever the language of the help, so a single search string
// serves both settings.
TEST(CliExplain, HelpNamesTheOption)
{
    for (const char* lang : { "LANG=C", "LANG=ja_JP.UTF-8" }) {
        // The inner braces form the list of environment entries for this run, here just the one
        // LANG setting.
        const CliResult help = RunCli({ "-h" }, "", CliRun { { lang }, "" });
        // The leading newline and the spaces on both sides tie the match to an entry at the start
        // of a help line, so a mention of --explain inside a sentence would not satisfy it.
        EXPECT_NE(help.out.find("\n  -x, --explain  "), std::string::npos) << lang;
    }
}

} // namespace
