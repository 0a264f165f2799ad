#include "analysis/GreedyAgari.h"

#include <algorithm>

namespace {

bool StandardForm(const TileCounts& tiles)
{
    for (TileIndex pair = 0; pair < kTileKinds; ++pair) {
        if (tiles[pair] < 2)
            continue;
        TileCounts w = tiles;
        w[pair] -= 2;
        // Every suit and honour is looked at, whatever the ones before gave:
        // the reference does the same work on every pair.
        bool sets = true;
        for (int suit = 0; suit < kSuits; ++suit) {
            std::array<std::int32_t, kSuitKinds> counts;
            std::copy_n(w.begin() + KindOf(suit, 1), kSuitKinds, counts.begin());
            sets &= SuitSplitsGreedy(counts);
        }
        for (TileIndex k = kFirstHonour; k < kTileKinds; ++k)
            sets &= w[k] == 0 || w[k] == 3;
        if (sets)
            return true;
    }
    return false;
}

bool SevenPairs(const TileCounts& tiles)
{
    for (auto c : tiles)
        if (c != 0 && c != 2)
            return false;
    return true;
}

bool ThirteenOrphans(const TileCounts& tiles)
{
    TileCounts w = tiles;
    for (int suit = 0; suit < kSuits; ++suit) {
        w[KindOf(suit, 1)] -= 1;
        w[KindOf(suit, kSuitKinds)] -= 1;
        // Any middle tile lifts its count to 2 or more and fails the form.
        for (int rank = 2; rank < kSuitKinds; ++rank)
            w[KindOf(suit, rank)] += 1;
    }
    for (TileIndex k = kFirstHonour; k < kTileKinds; ++k)
        w[k] -= 1;
    for (auto c : w)
        if (c != 0 && c != 1)
            return false;
    return true;
}

} // namespace

bool SuitSplitsGreedy(std::array<std::int32_t, kSuitKinds> suit)
{
    for (int j = 0; j + 2 < kSuitKinds; ++j) {
        const int v = suit[j];
        // A 3 is left for the triplet pass; a 4 is one run plus that triplet.
        const int runs = v <= 0 ? 0 : v == 2 ? 2
            : v == 3                         ? 0
                                             : 1;
        suit[j] -= runs;
        suit[j + 1] -= runs;
        suit[j + 2] -= runs;
    }
    // A negative count means a run took a tile that is not there.
    return std::all_of(suit.begin(), suit.end(), [](std::int32_t c) { return c == 0 || c == 3; });
}

bool IsCompleteGreedy(const TileCounts& tiles)
{
    return StandardForm(tiles) || SevenPairs(tiles) || ThirteenOrphans(tiles);
}

TileSet WaitsGreedy(const TileCounts& thirteen)
{
    TileSet waits;
    TileCounts trial = thirteen;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        // A fifth tile of a kind does not exist, so it is never a wait.
        if (thirteen[k] >= kMaxCopies)
            continue;
        trial[k] += 1;
        if (IsCompleteGreedy(trial))
            waits.Insert(k);
        trial[k] -= 1;
    }
    return waits;
}
