#include "analysis/HandState.h"

#include "analysis/FastAgari.h"
#include "analysis/GreedyAgari.h"

#include <bit>

HandState HandState::Entered(const TileCounts& counts)
{
    HandState state;
    state.Hand = counts;
    state.TileCount = TotalTiles(counts);
    return state;
}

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

// The fast path takes what the analyses give (13 or 14 tiles, counts 0..4); a
// state set up by hand with anything else gets the reference's answer from it.
bool HandState::CheckAgari() const { return IsCompleteFast(TestHand); }

TenpaiResult HandState::CheckTenpai(TileIndex excluded)
{
    TenpaiResult result;
    result.waits = WaitsFast(BaseHand);
    result.found = !result.waits.Empty() && !result.waits.Contains(excluded);
    // The search leaves its last trial behind: BaseHand with one more tile of kind 33.
    TestHand = BaseHand;
    TestHand[kTileKinds - 1] += 1;
    return result;
}

// After the fast discard analysis of Hand has made `rows`: the height they
// take, and what the wait search of each discard in turn would leave, BaseHand
// less one tile of the last kind tried, TestHand that plus one of kind 33.
void HandState::AfterFastDiscardRows(const WaitRows& rows)
{
    ResultHeight = kRowHeight * static_cast<std::int32_t>(rows.size());
    // Fourteen tiles hold some kind: the last of them is found without a loop.
    const TileIndex last = 63 - std::countl_zero(HeldKindBits(Hand));
    BaseHand = Hand;
    BaseHand[last] -= 1;
    // Copied from Hand, not from BaseHand just written.
    TestHand = Hand;
    TestHand[last] -= 1;
    TestHand[kTileKinds - 1] += 1;
}

WaitRows HandState::CheckDiscards(FuritenRows furiten)
{
    WaitRows rows;
    if (FastPathTakes(Hand, kMaxTilesInHand)) {
        // The rows are made in place, in the caller's outcome.
        DiscardRowsUnchecked(Hand, furiten, rows);
        AfterFastDiscardRows(rows);
        return rows;
    }
    ResultHeight = 0;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        if (Hand[k] == 0)
            continue;
        BaseHand = Hand;
        BaseHand[k] -= 1;
        const TenpaiResult tenpai = CheckTenpai(furiten == FuritenRows::Shown ? NoTile : k);
        if (!tenpai.found)
            continue;
        rows.push_back(WaitRow { k, WaitKinds(tenpai.waits) });
        ResultHeight += kRowHeight;
    }
    return rows;
}

CalcOutcome HandState::Calculate(FuritenRows furiten)
{
    CalcOutcome outcome;
    // A hand the user built is on the fast path, checked once here; both
    // analyses of 14 tiles then come from one reading of its parts.
    const int fast_total = FastPathTotal(Hand);
    const std::int32_t total = fast_total >= 0 ? fast_total : TotalTiles(Hand);
    if (total == kMaxTilesInHand) {
        bool complete = false;
        if (fast_total == kMaxTilesInHand) {
            complete = CompleteAndDiscardRowsUnchecked(Hand, furiten, outcome.rows);
            AfterFastDiscardRows(outcome.rows);
        } else {
            TestHand = Hand;
            complete = CheckAgari();
            outcome.rows = CheckDiscards(furiten);
        }
        if (complete) {
            outcome.header = ResultHeader::Complete;
            outcome.header_height = kHeaderHeight;
        }
    } else if (total == kMaxTilesInHand - 1) {
        BaseHand = Hand;
        ResultHeight = kRowHeight;
        const TenpaiResult tenpai = CheckTenpai(NoTile);
        if (tenpai.found) {
            outcome.rows.push_back(WaitRow { std::nullopt, WaitKinds(tenpai.waits) });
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

CalcOutcome HandState::FarFromWaiting(std::int32_t tiles)
{
    // Fourteen tiles: no row and no header; thirteen: the header alone.
    CalcOutcome outcome;
    if (tiles == kMaxTilesInHand - 1) {
        outcome.header = ResultHeader::NotWaiting;
        outcome.header_height = kHeaderHeight;
    }
    outcome.image_height = outcome.header_height;
    return outcome;
}
