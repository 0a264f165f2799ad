// The check every JSON line of the CLI tests goes through: it takes the
// documented lines and names what is wrong with the others.

#include "tests/cli/JsonShape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kAnswer = "{\"hand\": \"123m\", \"tiles\": 13, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": 3, \"orphans\": null}, "
                            "\"header\": null, \"rows\": [{\"discard\": null, \"waits\": [\"1m\", \"4m\"], \"remaining\": [3, 4]}]}";

TEST(JsonShape, TakesTheDocumentedLines)
{
    for (const std::string& line : {
             kAnswer,
             std::string("{\"hand\": \"x\", \"error\": \"unexpected character 'x' at position 1\"}"),
             std::string("{\"hand\": \"\", \"tiles\": 0, \"shanten\": null, \"header\": null, \"rows\": []}"),
             std::string("{\"hand\": \"9m [34-0m] (5555p)\", \"tiles\": 7, \"calls\": [\"[34-0m]\", \"(5555p)\"], \"shanten\": "
                         "{\"least\": 0, \"regular\": 0, \"pairs\": null, \"orphans\": null}, \"header\": null, \"rows\": []}"),
             std::string("{\"hand\": \"5m\", \"tiles\": 1, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": null, \"orphans\": null}, "
                         "\"header\": null, \"rows\": [], \"efficiency\": [{\"discard\": null, \"shanten\": 0, \"tiles\": [\"5m\"], "
                         "\"remaining\": [3], \"total\": 3, \"furiten\": false}], \"keep\": null}"),
             std::string("{\"hand\": \"1m\", \"tiles\": 14, \"shanten\": null, \"header\": \"complete\", \"complete_splits\": "
                         "[{\"form\": \"seven_pairs\", \"pairs\": [\"1m\"]}], \"rows\": [], \"score\": {\"yaku\": [], \"no_yaku\": true, "
                         "\"yakuman\": null, \"han\": null, \"fu\": null, \"fu_parts\": null, \"limit\": null, \"base\": null, \"pay\": null, "
                         "\"total\": null, \"reading\": null, \"wait\": null}}"),
         }) {
        EXPECT_EQ(JsonLineProblem(line), "") << line;
    }
}

struct BadLine {
    const char* name;
    std::string line;
};

std::string Replaced(const std::string& from, const std::string& what, const std::string& with)
{
    std::string line = from;
    line.replace(line.find(what), what.size(), with);
    return line;
}

TEST(JsonShape, NamesWhatIsWrong)
{
    const BadLine kBad[] = {
        { "NotJson", "{\"hand\": \"123m\", " },
        { "TrailingComma", "{\"hand\": \"123m\", \"error\": \"x\",}" },
        { "MissingKey", Replaced(kAnswer, "\"tiles\": 13, ", "") },
        { "KeyOutOfOrder", Replaced(Replaced(kAnswer, "\"header\": null, ", ""), "\"tiles\"", "\"header\": null, \"tiles\"") },
        { "UnknownKey", Replaced(kAnswer, "\"rows\"", "\"colour\": 1, \"rows\"") },
        { "NumberAsString", Replaced(kAnswer, "\"tiles\": 13", "\"tiles\": \"13\"") },
        { "NoTile", Replaced(kAnswer, "\"4m\"", "\"8z\"") },
        { "UnknownHeader", Replaced(kAnswer, "\"header\": null", "\"header\": \"waiting\"") },
        { "RemainingOfAnotherLength", Replaced(kAnswer, "[3, 4]", "[3]") },
        { "ShantenWithoutARegularFigure", Replaced(kAnswer, "\"regular\": 0, ", "") },
        { "NotAnObject", "[1, 2]" },
        { "ErrorWithMoreKeys", "{\"hand\": \"x\", \"error\": \"y\", \"tiles\": 1}" },
        { "CallNotInBrackets", Replaced(kAnswer, "\"tiles\": 13, ", "\"tiles\": 13, \"calls\": [\"777z\"], ") },
    };
    for (const BadLine& c : kBad) {
        EXPECT_NE(JsonLineProblem(c.line), "") << c.name << ": " << c.line;
    }
}

} // namespace
