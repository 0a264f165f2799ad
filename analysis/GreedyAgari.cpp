#include "analysis/GreedyAgari.h"

namespace {

bool AllZero(const TileCounts& w)
{
    for (auto c : w)
        if (c != 0)
            return false;
    return true;
}

bool StandardForm(const TileCounts& tiles)
{
    for (TileIndex pair = 0; pair < kTileKinds; ++pair) {
        if (tiles[pair] < 2)
            continue;
        TileCounts w = tiles;
        w[pair] -= 2;
        for (int suit = 0; suit < 3; ++suit) {
            const int base = 9 * suit;
            for (int j = 0; j <= 6; ++j) {
                const int v = w[base + j];
                // A 3 is left for the triplet pass; a 4 is one run plus that triplet.
                const int runs = v <= 0 ? 0 : v == 2 ? 2
                    : v == 3                         ? 0
                                                     : 1;
                w[base + j] -= runs;
                w[base + j + 1] -= runs;
                w[base + j + 2] -= runs;
            }
            for (int j = 0; j <= 8; ++j)
                if (w[base + j] == 3)
                    w[base + j] = 0;
        }
        for (TileIndex k = 27; k < kTileKinds; ++k)
            if (w[k] == 3)
                w[k] = 0;
        // A negative count means a run took a tile that is not there.
        if (AllZero(w))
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
    for (int suit = 0; suit < 3; ++suit) {
        const int base = 9 * suit;
        w[base] -= 1;
        w[base + 8] -= 1;
        // Any middle tile lifts its count to 2 or more and fails the form.
        for (int j = 1; j <= 7; ++j)
            w[base + j] += 1;
    }
    for (TileIndex k = 27; k < kTileKinds; ++k)
        w[k] -= 1;
    for (auto c : w)
        if (c != 0 && c != 1)
            return false;
    return true;
}

} // namespace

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
