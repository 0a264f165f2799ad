#include "cli/Answer.h"

#include "analysis/CalledHand.h"
#include "analysis/HandState.h"
#include "analysis/Score.h"
#include "analysis/TileSet.h"

#include <optional>

namespace {

// The copies of each kind left once the hand, its calls, the seen tiles and
// the indicators of a scored line (null for none) are taken out; a kind
// counted more than four times in all is named in refusal.
void CountRemaining(const SeenTiles& seen, const TileCounts* indicators, Answer& answer)
{
    TileCounts with_calls;
    const TileCounts* held = &answer.counts;
    if (!answer.calls.Empty()) {
        with_calls = answer.counts;
        answer.calls.AddTo(with_calls);
        held = &with_calls;
    }
    answer.remaining = RemainingCopies(*held, seen.river, seen.elsewhere);
    if (indicators)
        for (std::size_t k = 0; k < answer.remaining.size(); ++k)
            answer.remaining[k] -= (*indicators)[k];
    // A negative count has its sign bit: one look at all of them.
    int signs = 0;
    for (const int copies : answer.remaining)
        signs |= copies;
    if (signs >= 0)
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

void RefuseHand(std::string_view text, bool more, std::size_t echo_characters, std::string_view reason, Answer& answer)
{
    answer.echo = EchoOf(text, more, echo_characters);
    answer.refusal = reason;
}

void AnswerHand(const MpszParse& parsed, std::string_view text, bool more, const AnswerOptions& options, Answer& answer,
    const LineSituation* line)
{
    answer.refusal.clear();
    answer.shanten.asked = options.shanten;
    answer.shanten.value.reset();
    answer.efficiency.asked = options.efficiency;
    // The table stays made from hand to hand, to be written over in its
    // room (a table made anew clears all its rows first): it is dropped
    // where this hand has none.
    answer.keep.asked = options.efficiency;
    answer.keep.value.reset();
    answer.explanation.asked = options.explain;
    answer.explanation.value.reset();
    answer.score.asked = line != nullptr;
    if (!parsed.ok) {
        answer.efficiency.value.reset();
        RefuseHand(text, more, kRefusedEchoCharacters, parsed.error, answer);
        return;
    }
    answer.tiles = parsed.hand.Size();
    answer.counts = parsed.counts;
    answer.calls = parsed.hand.calls;
    // The indicators of a scored line are tiles on the table: seen, and
    // counted with the rest.
    const SeenTiles* seen = &options.seen;
    // A scored line's tiles and words have been read: it is shown whole.
    const std::size_t refused_echo = line ? kEchoCharacters : kRefusedEchoCharacters;
    CountRemaining(*seen, line ? &line->indicators : nullptr, answer);
    if (answer.Refused()) {
        answer.efficiency.value.reset();
        answer.echo = EchoOf(text, more, refused_echo);
        return;
    }
    answer.echo = EchoOf(text, more, kEchoCharacters);
    // The concealed tiles of a size with a shanten have one too (3n+1 or
    // 3n+2 of them), in the regular form alone beside calls; the table's
    // analysis gives it beside the table.
    const bool has_shanten = ShantenApplies(answer.tiles);
    if (has_shanten && options.shanten && !options.efficiency)
        answer.shanten.value = ShantenOf(answer.counts);
    if (has_shanten && options.efficiency) {
        const TileSet river(HeldKindBits(seen->river));
        if (!answer.efficiency.value) [[unlikely]]
            answer.efficiency.value.emplace();
        Shanten shanten;
        if (!FillEfficiency(answer.counts, answer.remaining, river, *answer.efficiency.value, &shanten)) {
            answer.efficiency.value.reset();
        } else {
            answer.shanten.value = shanten;
            if (!answer.calls.Empty())
                DropExhaustedDraws(*answer.efficiency.value, ExhaustedKinds(answer.counts, answer.calls), river);
        }
    } else {
        answer.efficiency.value.reset();
    }
    // The same path as the window: a fresh hand, each tile entered as a click,
    // then one press of the calculate button. The parser has already refused
    // a fifth copy and a fifteenth tile, so no click would fail, and the state
    // the clicks leave is made at once. A press of 13 or 14 tiles whose
    // shanten is known to be 1 or more finds no wait: it is not searched.
    // A hand with calls is analysed as its concealed tiles beside them.
    const FuritenRows furiten = options.furiten ? FuritenRows::Shown : FuritenRows::Hidden;
    if (!answer.calls.Empty())
        answer.outcome = CalculateWithCalls(answer.counts, answer.calls, furiten);
    else if (answer.shanten.value && answer.shanten.value->least >= 1 && answer.tiles >= kMaxTilesInHand - 1)
        answer.outcome = HandState::FarFromWaiting(answer.tiles);
    else
        answer.outcome = HandState::Entered(answer.counts).Calculate(furiten);
    if (answer.efficiency.value && answer.tiles % 3 == 2)
        answer.keep.value = KeepingKinds(*answer.efficiency.value);
    if (options.explain)
        answer.explanation.value = ExplainOutcome(answer.counts, answer.outcome);
    if (line) {
        const bool given = answer.outcome.header == ResultHeader::Complete;
        if (const char* refusal = SituationRefusal(parsed.hand.calls, line->situation, given ? WinBy::Given : WinBy::Both)) {
            RefuseHand(text, more, refused_echo, refusal, answer);
            return;
        }
        if (!answer.score.value)
            answer.score.value.emplace();
        ScoreAnswer& score = *answer.score.value;
        score.situation = line->situation;
        score.hand.concealed = answer.counts;
        score.hand.concealed_reds = 0;
        score.hand.concealed_red_suits = 0;
        score.hand.winning = parsed.hand.count > 0 ? parsed.hand.tiles[static_cast<std::size_t>(parsed.hand.count - 1)] : NoTile;
        for (std::size_t suit = 0; suit < parsed.hand.reds.size(); ++suit) {
            score.hand.concealed_reds += parsed.hand.reds[suit];
            if (parsed.hand.reds[suit] != 0)
                score.hand.concealed_red_suits = static_cast<std::uint8_t>(score.hand.concealed_red_suits | 1u << suit);
        }
        score.hand.melds = parsed.hand.calls;
        if (const char* refusal = given ? ChankanRefusal(score.hand, score.situation) : nullptr) {
            RefuseHand(text, more, refused_echo, refusal, answer);
            return;
        }
        // A hand of fewer tiles counts its missing sets as called, which no
        // score can: its efficiency rows are not valued.
        const bool full = parsed.hand.Size() >= kMaxTilesInHand - 1;
        const EfficiencyTable* table = full && answer.efficiency.value ? &*answer.efficiency.value : nullptr;
        ScoreOutcome(answer.counts, answer.outcome, table, seen->river, score);
    }
}
