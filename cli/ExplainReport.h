#pragma once

#include "analysis/Explain.h"

#include <string>
#include <vector>

// What --explain adds to torvanel-cli's answer.
//
// Text: under the header "上がっています" one line a split of the hand,
// "    77s 123m 123m 123m 456p"; under a result row one line a split of each
// wait, the wait first and the shapes last, "    4m: 11z 123m 456m 789p 234s 両面".
// Seven pairs read "七対子 11m 22m ..", thirteen orphans "国士無双 11z".
void AppendCompleteSplitsText(std::string& out, const std::vector<HandSplit>& splits);
void AppendRowExplainText(std::string& out, const RowExplanation& row);

// JSON: the value of "complete_splits" (the list of the hand's splits, or null
// when the hand is not complete) and of a row's "explain" (one object a wait).
// A split is {"form": "regular", "pair": "1z", "sets": [..], "shapes": [..]},
// {"form": "seven_pairs", "pairs": [..], "shapes": [..]} or
// {"form": "thirteen_orphans", "pair": "1z", "shapes": [..]}; the splits of a
// complete hand have no wait and so no "shapes".
void AppendCompleteSplitsJson(std::string& out, const std::vector<HandSplit>& splits, bool complete);
void AppendRowExplainJson(std::string& out, const RowExplanation& row);
