#pragma once

#include "analysis/CalcOutcome.h"
#include "analysis/Efficiency.h"
#include "analysis/Score.h"
#include "analysis/Situation.h"
#include "analysis/SituationWords.h"
#include "analysis/Tiles.h"

#include <vector>

// What --score adds to torvanel-cli's answers: the score of a complete hand,
// and for a waiting hand the value of each wait of every row, by ron and by
// tsumo, under the situation of its line. cli/TextReport.h and
// cli/JsonReport.h write it.

// The values of one row's waits, in the row's order of waits.
struct RowValues {
    bool furiten = false; // the river (or the row's discard) holds a wait: no ron on any of them
    bool no_yaku = false; // no wait has a yaku, by ron or by tsumo
    WinningHand waiting; // the hand the row waits with (after its discard)
    WaitValues values;
};

struct ScoreAnswer {
    Situation situation;
    WinningHand hand;
    bool complete = false; // score holds the complete hand's score
    HandScore score;
    std::vector<RowValues> rows; // one for each row of the outcome
    // With --efficiency, one for each row of its table: the values of a
    // waiting row's waits, none for the others.
    std::vector<RowValues> efficiency_rows;
    bool efficiency_valued = false; // efficiency_rows answer this hand's table
};

// What a scored line adds to its hand: the situation it is scored in and
// the tiles the indicators show.
struct LineSituation {
    Situation situation;
    TileCounts indicators {};
};

// Values the rows of `outcome` (the window's rows for `concealed`) and the
// waiting rows of `efficiency` (null without --efficiency) and, when the hand
// is complete, scores it; furiten from `river`.
void ScoreOutcome(const TileCounts& concealed, const CalcOutcome& outcome, const EfficiencyTable* efficiency, const TileCounts& river,
    ScoreAnswer& answer);
