// Feeds arbitrary bytes to the explanation of a press (--explain) and to the
// efficiency answer (--efficiency), and to the command line's answer with
// both. The first byte picks the hand's size (1 to 14) and the check box
// "フリテンあり", the bytes after it the tiles (a fifth copy is skipped).
// Checked, against the shanten: a hand is complete exactly when its shanten
// is -1 and it has a split; every split uses every tile (with the wait); a
// row waits on exactly the tiles its explanation completes, each of them a
// shanten of -1 and each reading in a block that holds the wait; each
// effective tile lowers the shanten by one; the best row of the discard
// table has the least shanten, that of the hand (0 for a complete one).
#include "analysis/CalcOutcome.h"
#include "analysis/Efficiency.h"
#include "analysis/Explain.h"
#include "analysis/HandState.h"
#include "analysis/Mpsz.h"
#include "analysis/Shanten.h"
#include "cli/HandReport.h"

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

void CheckExplanation(const TileCounts& hand, int tiles, FuritenRows furiten)
{
    HandState state = HandState::Entered(hand);
    const CalcOutcome outcome = state.Calculate(furiten);
    const HandExplanation explanation = ExplainOutcome(state.Hand, outcome);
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

void CheckEfficiency(const TileCounts& hand, int tiles)
{
    const int shanten = Shanten(hand);
    TileCounts remaining;
    std::string error;
    Require(RemainingOf(hand, SeenTiles {}, remaining, error));
    const std::optional<EfficiencyTable> table = Efficiency(hand, remaining, TileSet {});
    Require(table.has_value() && table->count >= 1);
    // A complete hand is waiting after its best discard.
    const int least = table->rows[0].shanten;
    Require(least == (tiles % 3 == 2 ? std::max(shanten, 0) : shanten));
    for (int r = 0; r < table->count; ++r) {
        const EfficiencyRow& row = table->rows[static_cast<std::size_t>(r)];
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

    CheckExplanation(hand, tiles, furiten);
    if (ShantenApplies(tiles))
        CheckEfficiency(hand, tiles);

    // The command line's answer with both, in text and JSON.
    const std::string text = ToMpsz(hand);
    for (const bool json : { false, true }) {
        ReportOptions options;
        options.furiten = furiten == FuritenRows::Shown;
        options.json = json;
        options.explain = true;
        options.efficiency = true;
        std::string out;
        std::string err;
        Require(ReportHand(text, options, out, err));
        Require(err.empty() && !out.empty() && out.back() == '\n');
        if (json)
            Require(std::count(out.begin(), out.end(), '\n') == 1);
    }
    return 0;
}
