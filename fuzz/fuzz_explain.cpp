// Feeds arbitrary bytes to the command line's answer with --explain and
// --efficiency, as it writes it in text and JSON. The first byte picks the
// hand's size (1 to 14) and the check box "フリテンあり", the bytes after it
// the tiles (a fifth copy is skipped). Checked, against the window's press
// and the shanten: a hand is complete exactly when its shanten is -1 and it
// has a split; every split uses every tile (with the wait); a row waits on
// exactly the tiles its explanation completes, each of them a shanten of -1
// and each reading in a block that holds the wait; each effective tile
// lowers the shanten by one; the best row of the discard table has the
// least shanten, that of the hand (0 for a complete one).
#include "analysis/CalcOutcome.h"
#include "analysis/Efficiency.h"
#include "analysis/Explain.h"
#include "analysis/HandState.h"
#include "analysis/Mpsz.h"
#include "analysis/Shanten.h"
#include "cli/Answer.h"
#include "cli/JsonReport.h"
#include "cli/TextReport.h"
#include "cli/Writer.h"
#include "tests/cli/JsonShape.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The tiles a split is made of.
TileCounts TilesOf(const HandSplit& split)
{
    TileCounts tiles {};
    if (split.form == SplitForm::ThirteenOrphans) {
        Require(split.block_count == 1 && split.blocks[0].kind == BlockKind::Pair);
        for (const TileIndex k : kOrphanKinds)
            ++tiles[static_cast<std::size_t>(k)];
    }
    Require(split.block_count >= 1 && split.block_count <= 7);
    for (int b = 0; b < split.block_count; ++b) {
        const Block& block = split.blocks[static_cast<std::size_t>(b)];
        Require(block.first >= 0 && block.first < kTileKinds);
        switch (block.kind) {
        case BlockKind::Pair:
            tiles[static_cast<std::size_t>(block.first)] += 2;
            break;
        case BlockKind::Triplet:
            tiles[static_cast<std::size_t>(block.first)] += 3;
            break;
        case BlockKind::Run:
            Require(block.first < kFirstHonour && block.first % 9 <= 6);
            for (int i = 0; i < 3; ++i)
                ++tiles[static_cast<std::size_t>(block.first + i)];
            break;
        }
    }
    if (split.form == SplitForm::ThirteenOrphans)
        --tiles[static_cast<std::size_t>(split.blocks[0].first)]; // its pair is one of the thirteen
    return tiles;
}

int Shanten(const TileCounts& hand)
{
    const std::optional<int> s = LeastShanten(hand);
    Require(s.has_value());
    return *s;
}

TileCounts With(TileCounts hand, TileIndex k, int change)
{
    hand[static_cast<std::size_t>(k)] += change;
    return hand;
}

// outcome and explanation are the command line's, for the hand as entered.
void CheckExplanation(const TileCounts& hand, int tiles, const CalcOutcome& outcome, const HandExplanation& explanation)
{
    if (tiles == kMaxTilesInHand) {
        const bool complete = Shanten(hand) == -1;
        Require((outcome.header == ResultHeader::Complete) == complete);
        Require(explanation.complete_splits.empty() == !complete);
    } else {
        Require(explanation.complete_splits.empty());
    }
    for (const HandSplit& split : explanation.complete_splits)
        Require(TilesOf(split) == hand);

    Require(explanation.rows.size() == outcome.rows.size());
    for (std::size_t r = 0; r < outcome.rows.size(); ++r) {
        const WaitRow& row = outcome.rows[r];
        const TileCounts waiting = row.discard ? With(hand, *row.discard, -1) : hand;
        Require(Shanten(waiting) == 0);
        const RowExplanation& explained = explanation.rows[r];
        Require(explained.waits.size() == row.waits.size());
        for (std::size_t w = 0; w < row.waits.size(); ++w) {
            const WaitExplanation& wait = explained.waits[w];
            Require(wait.wait == row.waits[w]);
            const TileCounts complete = With(waiting, wait.wait, 1);
            Require(Shanten(complete) == -1);
            Require(!wait.splits.empty());
            for (const ExplainedSplit& s : wait.splits) {
                Require(TilesOf(s.split) == complete);
                int holding = 0;
                for (int b = 0; b < s.split.block_count; ++b)
                    holding += s.split.blocks[static_cast<std::size_t>(b)].Holds(wait.wait) ? 1 : 0;
                const bool orphans = s.split.form == SplitForm::ThirteenOrphans;
                Require(s.readings.count >= 1 && s.readings.count <= 3);
                Require(orphans || s.readings.count <= holding);
            }
        }
    }
}

// table is the command line's, for the hand as entered and nothing seen.
void CheckEfficiency(const TileCounts& hand, int tiles, const EfficiencyTable& table)
{
    const int shanten = Shanten(hand);
    Require(table.count >= 1);
    const std::optional<EfficiencyTable> alone = Efficiency(hand, RemainingCopies(hand, {}, {}), TileSet {});
    Require(alone.has_value() && alone->count == table.count);
    for (int r = 0; r < table.count; ++r)
        Require(alone->rows[static_cast<std::size_t>(r)] == table.rows[static_cast<std::size_t>(r)]);
    // A complete hand is waiting after its best discard.
    const int least = table.rows[0].shanten;
    Require(least == (tiles % 3 == 2 ? std::max(shanten, 0) : shanten));
    for (int r = 0; r < table.count; ++r) {
        const EfficiencyRow& row = table.rows[static_cast<std::size_t>(r)];
        Require(row.shanten >= least);
        Require(row.discard.has_value() == (tiles % 3 == 2));
        const TileCounts left = row.discard ? With(hand, *row.discard, -1) : hand;
        Require(Shanten(left) == row.shanten);
        for (const TileIndex k : row.tiles) {
            Require(left[static_cast<std::size_t>(k)] < kMaxCopies);
            Require(Shanten(With(left, k, 1)) == row.shanten - 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int wanted = 1 + (data[0] & 0x7F) % kMaxTilesInHand;
    const FuritenRows furiten = data[0] & 0x80 ? FuritenRows::Shown : FuritenRows::Hidden;
    TileCounts hand {};
    int tiles = 0;
    for (std::size_t i = 1; i < size && tiles < wanted; ++i) {
        int& c = hand[data[i] % kTileKinds];
        if (c < kMaxCopies) {
            ++c;
            ++tiles;
        }
    }
    if (tiles != wanted)
        return 0;

    // The command line's answer with --explain and --efficiency, as it
    // writes it in text and JSON.
    AnswerOptions options;
    options.furiten = furiten == FuritenRows::Shown;
    options.shanten = true;
    options.efficiency = true;
    options.explain = true;
    Answer answer;
    AnswerHand(ParseMpsz(ToMpsz(hand)), "", false, options, answer);
    Require(!answer.Refused() && answer.counts == hand && answer.tiles == tiles);
    Require(answer.explanation.asked && answer.efficiency.asked);
    HandState state = HandState::Entered(hand);
    const CalcOutcome outcome = state.Calculate(furiten);
    // The window's press on the same hand.
    Require(answer.outcome.header == outcome.header && answer.outcome.rows.size() == outcome.rows.size());
    for (std::size_t r = 0; r < outcome.rows.size(); ++r)
        Require(answer.outcome.rows[r] == outcome.rows[r]);
    const HandExplanation none;
    CheckExplanation(hand, tiles, answer.outcome, answer.explanation.value ? *answer.explanation.value : none);
    Require(answer.efficiency.value.has_value() == ShantenApplies(tiles));
    if (answer.efficiency.value)
        CheckEfficiency(hand, tiles, *answer.efficiency.value);

    Writer out;
    WriteJson(answer, out);
    Require(!out.Empty() && out.View().back() == '\n' && std::count(out.View().begin(), out.View().end(), '\n') == 1);
    // As a real JSON parser reads it, with every documented key.
    Require(JsonLineProblem(out.View().substr(0, out.Size() - 1)).empty());
    out.Clear();
    WriteText(answer, out);
    Require(!out.Empty() && out.View().back() == '\n');
    return 0;
}
