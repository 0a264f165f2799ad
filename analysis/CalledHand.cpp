#include "analysis/CalledHand.h"

#include "analysis/Explain.h"
#include "analysis/FastAgari.h"

#include <bit>

namespace {

constexpr std::uint64_t Bit(TileIndex k) { return std::uint64_t { 1 } << k; }

// The calls stand in the fast analyses as triplets of kinds that nothing can
// join: an honour not held, or a suit kind with no tile (nor another such
// triplet) within two ranks of it. Such a triplet is a set in every split of
// the whole, and it adds no wait: a fourth tile of it, or one beside it, fits
// nowhere. And a triplet rules out seven pairs and thirteen orphans, so the
// padded tiles are complete, or wait, exactly where the concealed tiles do in
// the regular form. Returns the kinds used; fewer than `sets` of them only
// when there is no room (a hand never comes near that: the fewer concealed
// tiles beside the calls, the more free kinds).
TileSet Pad(TileCounts& tiles, int sets)
{
    TileSet used;
    for (TileIndex k = kFirstHonour; k < kTileKinds && used.Size() < sets; ++k) {
        if (tiles[static_cast<std::size_t>(k)] == 0) {
            tiles[static_cast<std::size_t>(k)] = 3;
            used.Insert(k);
        }
    }
    for (int suit = 0; suit < kSuits && used.Size() < sets; ++suit) {
        for (int rank = 1; rank <= kSuitKinds && used.Size() < sets; ++rank) {
            bool free = true;
            for (int near = rank - 2; near <= rank + 2; ++near)
                if (near >= 1 && near <= kSuitKinds && tiles[static_cast<std::size_t>(KindOf(suit, near))] != 0)
                    free = false;
            if (free) {
                tiles[static_cast<std::size_t>(KindOf(suit, rank))] = 3;
                used.Insert(KindOf(suit, rank));
            }
        }
    }
    return used;
}

// The regular-form waits of concealed tiles (3n + 1, n < 4) by trial, for a
// hand the padding has no room for.
TileSet WaitsByTrial(const TileCounts& waiting)
{
    TileSet waits;
    TileCounts trial = waiting;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        if (trial[static_cast<std::size_t>(k)] >= kMaxCopies)
            continue;
        ++trial[static_cast<std::size_t>(k)];
        if (!FindSplits(trial).empty())
            waits.Insert(k);
        --trial[static_cast<std::size_t>(k)];
    }
    return waits;
}

} // namespace

TileSet ExhaustedKinds(const TileCounts& concealed, const Melds& calls)
{
    TileCounts all = concealed;
    calls.AddTo(all);
    std::uint64_t bits = 0;
    for (TileIndex k = 0; k < kTileKinds; ++k)
        bits |= static_cast<std::uint64_t>(all[static_cast<std::size_t>(k)] >= kMaxCopies) << k;
    return TileSet(bits);
}

CalcOutcome CalculateWithCalls(const TileCounts& concealed, const Melds& calls, FuritenRows furiten)
{
    CalcOutcome outcome;
    const int held = FastPathTotal(concealed);
    if (held < 0 || calls.Empty() || calls.count > kMaxMelds)
        return outcome;
    TileCounts all = concealed;
    calls.AddTo(all);
    if (FastPathTotal(all) < 0)
        return outcome;
    const int size = held + 3 * calls.count;
    if (size != kMaxTilesInHand && size != kMaxTilesInHand - 1)
        return outcome;
    const std::uint64_t exhausted = ExhaustedKinds(concealed, calls).Bits();
    TileCounts padded = concealed;
    const TileSet pads = Pad(padded, calls.count);
    const bool room = pads.Size() == calls.count;

    if (size == kMaxTilesInHand - 1) {
        const TileSet waits(((room ? WaitsFast(padded) : WaitsByTrial(concealed)).Bits()) & ~exhausted);
        if (waits.Empty()) {
            outcome.header = ResultHeader::NotWaiting;
            outcome.header_height = kHeaderHeight;
        } else {
            outcome.rows.push_back(WaitRow { std::nullopt, WaitKinds(waits) });
            outcome.result_height = kRowHeight;
        }
        outcome.image_height = outcome.header_height + outcome.result_height;
        return outcome;
    }

    bool complete = false;
    DiscardWaits waits;
    TileSet waiting;
    if (room) {
        const FourteenAnalysis analysis = AnalyseFourteenFast(padded, waits);
        complete = analysis.complete;
        waiting = TileSet(analysis.waiting.Bits() & ~pads.Bits());
    } else {
        complete = !FindSplits(concealed).empty();
        std::uint64_t bits = 0;
        for (TileIndex k = 0; k < kTileKinds; ++k) {
            if (concealed[static_cast<std::size_t>(k)] == 0)
                continue;
            TileCounts less = concealed;
            --less[static_cast<std::size_t>(k)];
            waits[static_cast<std::size_t>(k)] = WaitsByTrial(less);
            bits |= static_cast<std::uint64_t>(!waits[static_cast<std::size_t>(k)].Empty()) << k;
        }
        waiting = TileSet(bits);
    }
    // The rows' waits first, then the rows listed, in the outcome itself.
    std::uint64_t listed = 0;
    for (TileIndex k : waiting) {
        // The discard leaves its own kind short of four in the hand.
        waits[static_cast<std::size_t>(k)] = TileSet(waits[static_cast<std::size_t>(k)].Bits() & ~(exhausted & ~Bit(k)));
        const TileSet& left = waits[static_cast<std::size_t>(k)];
        if (!left.Empty() && (furiten == FuritenRows::Shown || !left.Contains(k)))
            listed |= Bit(k);
    }
    for (TileIndex k : TileSet(listed))
        outcome.rows.push_back(WaitRow { k, WaitKinds(waits[static_cast<std::size_t>(k)]) });
    if (complete) {
        outcome.header = ResultHeader::Complete;
        outcome.header_height = kHeaderHeight;
    }
    outcome.result_height = kRowHeight * static_cast<std::int32_t>(outcome.rows.size());
    outcome.image_height = outcome.header_height + outcome.result_height;
    return outcome;
}

void DropExhaustedDraws(EfficiencyTable& table, TileSet exhausted, TileSet river)
{
    for (int r = 0; r < table.count; ++r) {
        EfficiencyRow& row = table.rows[static_cast<std::size_t>(r)];
        row.tiles = TileSet(row.tiles.Bits() & ~exhausted.Bits());
        std::uint64_t own = river.Bits();
        if (row.discard)
            own |= Bit(*row.discard);
        row.furiten = row.shanten == 0 && (row.tiles.Bits() & own) != 0;
    }
}
