#include "analysis/HandState.h"

#include "analysis/GreedyAgari.h"

bool HandState::AddTile(int k)
{
    if (k < 0 || k >= kTileKinds)
        return false;
    if (TileCount == kMaxTilesInHand)
        return false;
    if (Hand[k] == kMaxCopies)
        return false;
    ++Hand[k];
    ++TileCount;
    return true;
}

bool HandState::RemoveTile(int k)
{
    if (k < 0 || k >= kTileKinds)
        return false;
    if (Hand[k] == 0)
        return false;
    --Hand[k];
    --TileCount;
    return true;
}

bool HandState::RemoveAtSlot(int s)
{
    if (s < 0)
        return false;
    int passed = 0;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        passed += Hand[k];
        if (s < passed)
            return RemoveTile(k);
    }
    return false;
}

void HandState::ClearHand()
{
    Hand.fill(0);
    TileCount = 0;
}

bool HandState::CheckAgari() const
{
    return IsCompleteGreedy(TestHand);
}

TenpaiResult HandState::CheckTenpai(TileIndex excluded)
{
    TenpaiResult result;
    result.waits = WaitsGreedy(BaseHand);
    result.found = !result.waits.Empty() && !result.waits.Contains(excluded);
    // The search leaves its last trial behind: BaseHand with one more tile of kind 33.
    TestHand = BaseHand;
    TestHand[kTileKinds - 1] += 1;
    return result;
}

std::vector<WaitRow> HandState::CheckDiscards(bool ShowFuriten)
{
    std::vector<WaitRow> rows;
    ResultHeight = 0;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        if (Hand[k] == 0)
            continue;
        BaseHand = Hand;
        BaseHand[k] -= 1;
        const TenpaiResult tenpai = CheckTenpai(ShowFuriten ? NoTile : k);
        if (!tenpai.found)
            continue;
        rows.push_back(WaitRow { k, tenpai.waits.ToVector() });
        ResultHeight += kRowHeight;
    }
    return rows;
}

CalcOutcome HandState::Calculate(bool ShowFuriten)
{
    CalcOutcome outcome;
    const std::int32_t total = TotalTiles(Hand);
    if (total == kMaxTilesInHand) {
        TestHand = Hand;
        if (CheckAgari()) {
            outcome.header = ResultHeader::Complete;
            outcome.header_height = kHeaderHeight;
        }
        outcome.rows = CheckDiscards(ShowFuriten);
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
    // Any other total analyses nothing and keeps ResultHeight from the last press.
    outcome.result_height = ResultHeight;
    outcome.image_height = outcome.header_height + ResultHeight;
    return outcome;
}
