#include "tests/support/Reference.h"

#include "analysis/GreedyAgari.h"

#include <cstddef>
#include <utility>

bool ReferenceState::CheckAgari() const { return IsCompleteGreedy(TestHand); }

TenpaiResult ReferenceState::CheckTenpai(TileIndex excluded)
{
    TenpaiResult result;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        TestHand = BaseHand;
        TestHand[k] += 1;
        // A kind already held kMaxCopies times cannot be drawn again, so it is no wait.
        if (TestHand[k] <= kMaxCopies && IsCompleteGreedy(TestHand))
            result.waits.Insert(k);
    }
    // If the excluded tile is among the waits, nothing counts as found, although the waits stay
    // filled in.
    result.found = !result.waits.Empty() && !result.waits.Contains(excluded);
    return result;
}

WaitRows ReferenceState::CheckDiscards(FuritenRows furiten)
{
    WaitRows rows;
    ResultHeight = 0;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        if (Hand[k] == 0)
            continue;
        BaseHand = Hand;
        BaseHand[k] -= 1;
        const TenpaiResult tenpai = CheckTenpai(furiten == FuritenRows::Shown ? NoTile : k);
        if (tenpai.found) {
            rows.push_back(WaitRow { k, tenpai.waits.ToVector() });
            ResultHeight += kRowHeight;
        }
    }
    return rows;
}

CalcOutcome ReferenceState::Calculate(FuritenRows furiten)
{
    CalcOutcome outcome;
    const std::int32_t total = TotalTiles(Hand);
    if (total == kMaxTilesInHand) {
        TestHand = Hand;
        if (CheckAgari()) {
            outcome.header = ResultHeader::Complete;
            outcome.header_height = kHeaderHeight;
        }
        outcome.rows = CheckDiscards(furiten);
    } else if (total == kMaxTilesInHand - 1) {
        BaseHand = Hand;
        ResultHeight = kRowHeight;
        const TenpaiResult tenpai = CheckTenpai(NoTile);
        if (tenpai.found) {
            outcome.rows.push_back(WaitRow { std::nullopt, tenpai.waits.ToVector() });
        } else {
            outcome.header = ResultHeader::NotWaiting;
            outcome.header_height = kHeaderHeight;
            ResultHeight = 0;
        }
    }
    outcome.result_height = ResultHeight;
    outcome.image_height = outcome.header_height + ResultHeight;
    return outcome;
}

TileWall::TileWall()
{
    // Places 0 to 3 hold kind 0, places 4 to 7 kind 1.
    for (int i = 0; i < 4 * kTileKinds; ++i)
        m_tiles[static_cast<std::size_t>(i)] = i / 4;
}

TileCounts TileWall::Deal(std::mt19937_64& rng, int tiles)
{
    TileCounts counts {};
    for (int i = 0; i < tiles; ++i) {
        // Picking from place i onwards leaves the tiles already dealt alone, so none is dealt
        // twice.
        std::uniform_int_distribution<int> pick(i, 4 * kTileKinds - 1);
        std::swap(m_tiles[static_cast<std::size_t>(i)], m_tiles[static_cast<std::size_t>(pick(rng))]);
        ++counts[static_cast<std::size_t>(m_tiles[static_cast<std::size_t>(i)])];
    }
    return counts;
}
