#include "analysis/Explain.h"
#include "analysis/SplitSearch.h"

#include <algorithm>
#include <cstddef>

namespace {

using split_search::At;
using split_search::PartsCanSplit;
using split_search::RegularBefore;
using split_search::RegularSearch;

constexpr int kPairsInSevenPairs = 7;

bool IsSevenPairs(const TileCounts& fourteen)
{
    int pairs = 0;
    for (int v : fourteen) {
        if (v != 0 && v != 2)
            return false;
        pairs += v == 2;
    }
    return pairs == kPairsInSevenPairs;
}

// The orphan kind held twice when the 14 tiles are thirteen orphans, else NoTile.
TileIndex ThirteenOrphansPair(const TileCounts& fourteen)
{
    TileIndex pair = NoTile;
    int orphans = 0;
    for (TileIndex k : kOrphanKinds) {
        const int v = At(fourteen, k);
        if (v < 1 || v > 2 || (v == 2 && pair != NoTile))
            return NoTile;
        if (v == 2)
            pair = k;
        orphans += v;
    }
    return orphans == TotalTiles(fourteen) ? pair : NoTile;
}

WaitShape RunShape(TileIndex first, TileIndex wait)
{
    const int place = wait - first; // 0, 1 or 2 within the run
    const int rank = RankOf(first);
    if (place == 1)
        return WaitShape::Kanchan;
    if ((place == 2 && rank == 1) || (place == 0 && rank == kSuitKinds - 2))
        return WaitShape::Penchan;
    return WaitShape::Ryanmen;
}

// Every split of 3n + 2 tiles in its order, each written straight into a new
// entry of out (split_of gives an entry's split) and then completed by finish.
// Seven pairs and thirteen orphans take 14 tiles: a hand with calls has fewer.
template <typename Entry, typename SplitOf, typename Finish>
void CollectSplits(const TileCounts& tiles, std::vector<Entry>& out, SplitOf split_of, Finish finish)
{
    out.clear();
    const int total = TotalTiles(tiles);
    if (total < 2 || total > kMaxTilesInHand || total % 3 != 2)
        return;
    const int sets = (total - 2) / 3;
    const auto add = [&](SplitForm form, int block_count) -> HandSplit& {
        HandSplit& split = split_of(out.emplace_back());
        split.form = form;
        split.block_count = block_count;
        return split;
    };
    if (PartsCanSplit(tiles)) {
        out.reserve(4); // most hands split one or two ways: one allocation
        const auto emit = [&](TileIndex pair, const std::array<Block, 7>& blocks) {
            HandSplit& split = add(SplitForm::Regular, 1 + sets);
            split.blocks = blocks;
            split.blocks[0] = Block { BlockKind::Pair, pair };
            finish(out.back());
        };
        RegularSearch<decltype(emit)>(tiles, sets, emit).Visit(0);
        std::sort(out.begin(), out.end(), [&](const Entry& a, const Entry& b) { return RegularBefore(split_of(a), split_of(b)); });
    }
    if (total != kMaxTilesInHand)
        return;
    if (IsSevenPairs(tiles)) {
        HandSplit& split = add(SplitForm::SevenPairs, 0);
        for (TileIndex k = 0; k < kTileKinds; ++k)
            if (At(tiles, k) == 2)
                split.blocks[static_cast<std::size_t>(split.block_count++)] = Block { BlockKind::Pair, k };
        finish(out.back());
    }
    if (const TileIndex pair = ThirteenOrphansPair(tiles); pair != NoTile) {
        add(SplitForm::ThirteenOrphans, 1).blocks[0] = Block { BlockKind::Pair, pair };
        finish(out.back());
    }
}

} // namespace

void FindSplits(const TileCounts& tiles, std::vector<HandSplit>& out)
{
    CollectSplits(
        tiles, out, [](auto& split) -> auto& { return split; }, [](HandSplit&) {});
}

std::vector<HandSplit> FindSplits(const TileCounts& tiles)
{
    std::vector<HandSplit> splits;
    FindSplits(tiles, splits);
    return splits;
}

WaitReadings ReadWait(const HandSplit& split, TileIndex wait)
{
    WaitReadings readings;
    const auto add = [&](WaitShape shape) {
        if (readings.count < static_cast<int>(readings.shapes.size()))
            readings.shapes[static_cast<std::size_t>(readings.count++)] = shape;
    };
    switch (split.form) {
    case SplitForm::SevenPairs:
        add(WaitShape::Tanki);
        break;
    case SplitForm::ThirteenOrphans:
        // The wait is the doubled kind exactly when the 13 tiles held every
        // orphan kind once.
        add(split.blocks[0].first == wait ? WaitShape::Kokushi13 : WaitShape::Kokushi);
        break;
    case SplitForm::Regular:
        for (int i = 0; i < split.block_count; ++i) {
            const Block& block = split.blocks[static_cast<std::size_t>(i)];
            // Equal blocks sit side by side and read the same.
            if (!block.Holds(wait) || (i > 0 && split.blocks[static_cast<std::size_t>(i - 1)] == block))
                continue;
            switch (block.kind) {
            case BlockKind::Pair:
                add(WaitShape::Tanki);
                break;
            case BlockKind::Triplet:
                add(WaitShape::Shanpon);
                break;
            case BlockKind::Run:
                add(RunShape(block.first, wait));
                break;
            }
        }
        break;
    }
    return readings;
}

WaitExplanation ExplainWait(const TileCounts& waiting, TileIndex wait)
{
    WaitExplanation explanation;
    explanation.wait = wait;
    if (wait < 0 || wait >= kTileKinds || At(waiting, wait) >= kMaxCopies)
        return explanation;
    TileCounts complete = waiting;
    ++At(complete, wait);
    CollectSplits(
        complete, explanation.splits, [](auto& entry) -> auto& { return entry.split; },
        [&](ExplainedSplit& entry) { entry.readings = ReadWait(entry.split, wait); });
    return explanation;
}

HandExplanation ExplainOutcome(const TileCounts& hand, const CalcOutcome& outcome)
{
    HandExplanation explanation;
    if (outcome.header == ResultHeader::Complete)
        FindSplits(hand, explanation.complete_splits);
    explanation.rows.reserve(outcome.rows.size());
    for (const WaitRow& row : outcome.rows) {
        TileCounts thirteen = hand;
        if (row.discard)
            --At(thirteen, *row.discard);
        RowExplanation& explained = explanation.rows.emplace_back();
        explained.waits.reserve(row.waits.size());
        for (TileIndex wait : row.waits)
            explained.waits.push_back(ExplainWait(thirteen, wait));
    }
    return explanation;
}
