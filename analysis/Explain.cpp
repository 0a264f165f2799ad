#include "analysis/Explain.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

constexpr int kSetsInHand = 4;
constexpr int kPairsInSevenPairs = 7;

std::int32_t& At(TileCounts& counts, TileIndex k) { return counts[static_cast<std::size_t>(k)]; }
std::int32_t At(const TileCounts& counts, TileIndex k) { return counts[static_cast<std::size_t>(k)]; }

// Walks the kinds upwards. Every block holding the lowest kind left starts
// there, so a split is fixed by how many triplets (0 or 1), pairs (0 or 1) and
// runs start at each kind: the runs are what the triplet and pair leave, and
// each multiset of blocks is met exactly once, with no duplicates to weed out.
template <typename Sink>
class RegularSearch {
public:
    RegularSearch(const TileCounts& fourteen, Sink sink)
        : m_left(fourteen)
        , m_sink(sink)
    {
        while (m_end > 0 && At(m_left, m_end - 1) == 0)
            --m_end;
    }

    void Visit(TileIndex k)
    {
        while (k < m_end && At(m_left, k) == 0)
            ++k;
        if (k >= m_end) {
            Emit();
            return;
        }
        const int count = At(m_left, k);
        const bool runs_fit = k < kFirstHonour && k % kSuitKinds <= kSuitKinds - 3;
        for (int triplets = count >= 3 ? 1 : 0; triplets >= 0; --triplets) {
            for (int pairs = m_pair == NoTile && count - 3 * triplets >= 2 ? 1 : 0; pairs >= 0; --pairs) {
                const int runs = count - 3 * triplets - 2 * pairs;
                if (runs > 0 && (!runs_fit || At(m_left, k + 1) < runs || At(m_left, k + 2) < runs))
                    continue;
                if (m_sets + runs + triplets > kSetsInHand)
                    continue;
                Take(k, runs, triplets, pairs);
                Visit(k + 1);
                Untake(k, count, runs, triplets, pairs);
            }
        }
    }

private:
    void Take(TileIndex k, int runs, int triplets, int pairs)
    {
        At(m_left, k) = 0;
        if (runs > 0) {
            At(m_left, k + 1) -= runs;
            At(m_left, k + 2) -= runs;
        }
        for (int r = 0; r < runs; ++r)
            m_blocks[static_cast<std::size_t>(1 + m_sets++)] = Block { BlockKind::Run, k };
        if (triplets)
            m_blocks[static_cast<std::size_t>(1 + m_sets++)] = Block { BlockKind::Triplet, k };
        if (pairs)
            m_pair = k;
    }

    void Untake(TileIndex k, int count, int runs, int triplets, int pairs)
    {
        At(m_left, k) = count;
        if (runs > 0) {
            At(m_left, k + 1) += runs;
            At(m_left, k + 2) += runs;
        }
        m_sets -= runs + triplets;
        if (pairs)
            m_pair = NoTile;
    }

    void Emit()
    {
        if (m_pair == NoTile || m_sets != kSetsInHand)
            return;
        m_sink(m_pair, m_blocks);
    }

    TileCounts m_left;
    Sink m_sink;
    std::array<Block, 7> m_blocks {}; // [0] is left for the pair, the sets from [1]
    int m_sets = 0;
    TileIndex m_pair = NoTile;
    TileIndex m_end = kTileKinds; // past the highest kind held: nothing is left beyond
};

// Sets never cross a suit, so a regular split needs exactly one part (a suit
// or the honours) whose count leaves 2 over a multiple of 3, and the others
// multiples of 3; an honour can only be a pair or a triplet.
bool PartsCanSplit(const TileCounts& fourteen)
{
    int pair_parts = 0;
    for (int suit = 0; suit < 3; ++suit) {
        int total = 0;
        for (int j = 0; j < kSuitKinds; ++j)
            total += At(fourteen, suit * kSuitKinds + j);
        if (total % 3 == 1)
            return false;
        pair_parts += total % 3 == 2;
    }
    for (TileIndex k = kFirstHonour; k < kTileKinds; ++k) {
        const int v = At(fourteen, k);
        if (v == 1 || v == 4)
            return false;
        pair_parts += v == 2;
    }
    return pair_parts == 1;
}

// The order of sets in a split: by kind, a run before a triplet of its kind.
int SetKey(const Block& block) { return 2 * block.first + (block.kind == BlockKind::Triplet ? 1 : 0); }

bool RegularBefore(const HandSplit& a, const HandSplit& b)
{
    for (int i = 0; i < a.block_count; ++i) {
        const int ka = SetKey(a.blocks[static_cast<std::size_t>(i)]);
        const int kb = SetKey(b.blocks[static_cast<std::size_t>(i)]);
        if (ka != kb)
            return ka < kb;
    }
    return false;
}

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

// Every split of 14 tiles in its order, each written straight into a new
// entry of out (split_of gives an entry's split) and then completed by finish.
template <typename Entry, typename SplitOf, typename Finish>
void CollectSplits(const TileCounts& fourteen, std::vector<Entry>& out, SplitOf split_of, Finish finish)
{
    out.clear();
    const auto add = [&](SplitForm form, int block_count) -> HandSplit& {
        HandSplit& split = split_of(out.emplace_back());
        split.form = form;
        split.block_count = block_count;
        return split;
    };
    if (PartsCanSplit(fourteen)) {
        out.reserve(4); // most hands split one or two ways: one allocation
        const auto emit = [&](TileIndex pair, const std::array<Block, 7>& blocks) {
            HandSplit& split = add(SplitForm::Regular, 1 + kSetsInHand);
            split.blocks = blocks;
            split.blocks[0] = Block { BlockKind::Pair, pair };
            finish(out.back());
        };
        RegularSearch<decltype(emit)>(fourteen, emit).Visit(0);
        std::sort(out.begin(), out.end(), [&](const Entry& a, const Entry& b) { return RegularBefore(split_of(a), split_of(b)); });
    }
    if (IsSevenPairs(fourteen)) {
        HandSplit& split = add(SplitForm::SevenPairs, 0);
        for (TileIndex k = 0; k < kTileKinds; ++k)
            if (At(fourteen, k) == 2)
                split.blocks[static_cast<std::size_t>(split.block_count++)] = Block { BlockKind::Pair, k };
        finish(out.back());
    }
    if (const TileIndex pair = ThirteenOrphansPair(fourteen); pair != NoTile) {
        add(SplitForm::ThirteenOrphans, 1).blocks[0] = Block { BlockKind::Pair, pair };
        finish(out.back());
    }
}

} // namespace

void FindSplits(const TileCounts& fourteen, std::vector<HandSplit>& out)
{
    CollectSplits(
        fourteen, out, [](auto& split) -> auto& { return split; }, [](HandSplit&) {});
}

std::vector<HandSplit> FindSplits(const TileCounts& fourteen)
{
    std::vector<HandSplit> splits;
    FindSplits(fourteen, splits);
    return splits;
}

const char* WaitShapeName(WaitShape shape)
{
    // In the order of the enumeration.
    static constexpr const char* kNames[] = { "tanki", "shanpon", "kanchan", "penchan", "ryanmen", "kokushi", "kokushi13" };
    static_assert(std::size(kNames) == static_cast<std::size_t>(WaitShape::Kokushi13) + 1);
    return kNames[static_cast<std::size_t>(shape)];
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

WaitExplanation ExplainWait(const TileCounts& thirteen, TileIndex wait)
{
    WaitExplanation explanation;
    explanation.wait = wait;
    if (wait < 0 || wait >= kTileKinds || At(thirteen, wait) >= kMaxCopies)
        return explanation;
    TileCounts fourteen = thirteen;
    ++At(fourteen, wait);
    CollectSplits(
        fourteen, explanation.splits, [](auto& entry) -> auto& { return entry.split; },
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
