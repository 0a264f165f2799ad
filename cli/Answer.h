#pragma once

#include "analysis/CalcOutcome.h"
#include "analysis/Efficiency.h"
#include "analysis/Explain.h"
#include "analysis/Mpsz.h"
#include "analysis/Shanten.h"
#include "analysis/SituationWords.h"
#include "analysis/Tiles.h"
#include "cli/Echo.h"
#include "cli/ScoreAnswer.h"

#include <optional>
#include <string>
#include <string_view>

// torvanel-cli's answer to one hand, whatever form it is written in: what the
// analysis found, each part only when an option asks for it. The reports
// (cli/TextReport.h, cli/JsonReport.h) write an Answer and call nothing of
// the analysis; AnswerHand is the one place that does.

// What the player has seen besides the hand: the own discards (--river) and
// the tiles seen elsewhere (--seen), as counts of each kind.
struct SeenTiles {
    TileCounts river {};
    TileCounts elsewhere {};
};

// What an answer holds beyond the press itself.
struct AnswerOptions {
    bool furiten = false; // the check box "フリテンあり"
    bool shanten = false; // the hand's shanten (every JSON line has it)
    bool efficiency = false; // the effective tiles, one row a discard
    bool explain = false; // every split of each wait and its shape
    bool score = false; // the score of a complete hand, the value of each wait
    SeenTiles seen {};
    SituationWords situation {}; // what every scored line starts from
};

// A part of an answer that an option asks for: whether it was asked, and its
// value when the hand has one (a shanten needs 3n+1 or 3n+2 tiles, splits a
// hand of 13 or 14).
template <class T>
struct Asked {
    bool asked = false;
    std::optional<T> value;
};

struct Answer {
    Echo echo;
    // Why the hand is refused; empty when it was analysed. A refused hand's
    // answer has nothing below.
    std::string refusal;
    int tiles = 0; // as written: the concealed tiles and three a call
    TileCounts counts {}; // of the hand as entered: its concealed tiles
    Melds calls; // in the order written
    TileCounts remaining {}; // copies of each kind not in the hand, its calls nor seen
    // One press of the calculate button: empty for sizes other than 13 and 14.
    CalcOutcome outcome;
    Asked<Shanten> shanten;
    Asked<EfficiencyTable> efficiency;
    // With --efficiency, a 3n+2 hand's discards that keep its shanten.
    Asked<TileSet> keep;
    Asked<HandExplanation> explanation;
    // With --score always there: its value is kept from hand to hand, so
    // that its rows keep their room.
    Asked<ScoreAnswer> score;

    bool Refused() const { return !refusal.empty(); }
};

// Answers a parsed hand into answer (its room is reused). text is the hand
// without the white space around it, or its start when more says that it
// goes on. line is the situation of a scored line, null without --score.
void AnswerHand(const MpszParse& parsed, std::string_view text, bool more, const AnswerOptions& options, Answer& answer,
    const LineSituation* line = nullptr);

// A hand refused before it could be answered: its echo and the reason.
void RefuseHand(std::string_view text, bool more, std::size_t echo_characters, std::string_view reason, Answer& answer);
