#include "cli/Answer.h"

#include "analysis/HandState.h"
#include "analysis/TileSet.h"

#include <algorithm>

namespace {

TileSet KindsIn(const TileCounts& counts)
{
    TileSet kinds;
    for (TileIndex k = 0; k < kTileKinds; ++k)
        if (counts[static_cast<std::size_t>(k)] > 0)
            kinds.Insert(k);
    return kinds;
}

// The copies of each kind left once the hand and the seen tiles are taken
// out; a kind counted more than four times in all is named in refusal.
void CountRemaining(const SeenTiles& seen, Answer& answer)
{
    answer.remaining = RemainingCopies(answer.counts, seen.river, seen.elsewhere);
    int least = kMaxCopies;
    for (const int copies : answer.remaining)
        least = std::min(least, copies);
    if (least >= 0)
        return;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        const int copies = answer.remaining[static_cast<std::size_t>(k)];
        if (copies >= 0)
            continue;
        answer.refusal = TileName(k) + " is counted " + std::to_string(kMaxCopies - copies)
            + " times in the hand, the river and the seen tiles (a kind has 4)";
        return;
    }
}

} // namespace

void AnswerHand(const MpszParse& parsed, std::string_view text, bool more, const AnswerOptions& options, Answer& answer)
{
    answer.refusal.clear();
    answer.shanten.asked = options.shanten;
    answer.shanten.value.reset();
    answer.efficiency.asked = options.efficiency;
    answer.efficiency.value.reset();
    answer.explanation.asked = options.explain;
    answer.explanation.value.reset();
    if (!parsed.ok) {
        answer.echo = EchoOf(text, more, kRefusedEchoCharacters);
        answer.refusal = parsed.error;
        return;
    }
    answer.tiles = parsed.hand.count;
    answer.counts = parsed.hand.Counts();
    CountRemaining(options.seen, answer);
    if (answer.Refused()) {
        answer.echo = EchoOf(text, more, kRefusedEchoCharacters);
        return;
    }
    answer.echo = EchoOf(text, more, kEchoCharacters);
    // The same path as the window: a fresh hand, each tile entered as a click,
    // then one press of the calculate button. The parser has already refused
    // a fifth copy and a fifteenth tile, so no click would fail, and the state
    // the clicks leave is made at once.
    HandState state = HandState::Entered(answer.counts);
    answer.outcome = state.Calculate(options.furiten);
    const bool has_shanten = ShantenApplies(answer.tiles);
    if (has_shanten && (options.shanten || options.efficiency))
        answer.shanten.value = ShantenOf(answer.counts);
    if (has_shanten && options.efficiency)
        answer.efficiency.value = Efficiency(answer.counts, answer.remaining, KindsIn(options.seen.river));
    if (options.explain)
        answer.explanation.value = ExplainOutcome(state.Hand, answer.outcome);
}
