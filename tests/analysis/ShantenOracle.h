#pragma once

#include "analysis/Tiles.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// An exact judge of shanten for the tests, written apart from the tables: the
// shanten of each form is the tiles of a waiting hand less the most tiles a
// complete hand of that form can share with the hand, and complete hands are
// searched for directly, each kind's total checked against four.

namespace shanten_oracle {

constexpr int kNone = 99;

// The figures of one part shape for every number of sets (0..4) and pairs
// (0..1) laid inside it: the most of its tiles they can share with it, or -1
// when nothing fits. Index 2 * sets + pairs.
using PartFigures = std::array<std::int8_t, 10>;

// Walks the part's kinds in order, keeping for every state the best share so
// far; a state is the runs started at the kind before and at the one before
// that (still owed a tile here), the sets begun and the pairs laid. At each
// kind every number of triplets and pairs there and of runs starting there is
// tried, and a kind ever asked for a fifth tile ends that branch.
inline PartFigures WalkPart(const int* counts, int kinds, bool runs)
{
    constexpr int kStates = 5 * 5 * 5 * 2; // carry1, carry2, sets, pairs
    const auto at = [](int carry1, int carry2, int sets, int pairs) {
        return static_cast<std::size_t>(((carry1 * 5 + carry2) * 5 + sets) * 2 + pairs);
    };
    std::array<int, kStates> best;
    best.fill(-1);
    best[at(0, 0, 0, 0)] = 0;
    for (int j = 0; j < kinds; ++j) {
        std::array<int, kStates> next;
        next.fill(-1);
        // Runs begun count among the sets begun.
        for (int sets = 0; sets <= 4; ++sets)
            for (int carry1 = 0; carry1 <= sets; ++carry1)
                for (int carry2 = 0; carry1 + carry2 <= sets; ++carry2)
                    for (int pairs = 0; pairs <= 1; ++pairs) {
                        const int so_far = best[at(carry1, carry2, sets, pairs)];
                        if (so_far < 0)
                            continue;
                        for (int t = 0; sets + t <= 4; ++t)
                            for (int q = 0; pairs + q <= 1; ++q) {
                                const int max_runs = runs && j + 2 < kinds ? 4 - sets - t : 0;
                                for (int r = 0; r <= max_runs; ++r) {
                                    const int wanted = 3 * t + 2 * q + r + carry1 + carry2;
                                    // A fifth tile of a kind does not exist; more
                                    // runs here only ask for more.
                                    if (wanted > kMaxCopies)
                                        break;
                                    int& to = next[at(r, carry1, sets + t + r, pairs + q)];
                                    to = std::max(to, so_far + std::min(counts[j], wanted));
                                }
                            }
                    }
        best = next;
    }
    PartFigures figures;
    for (int sets = 0; sets <= 4; ++sets)
        for (int pairs = 0; pairs <= 1; ++pairs)
            figures[static_cast<std::size_t>(2 * sets + pairs)] = static_cast<std::int8_t>(best[at(0, 0, sets, pairs)]);
    return figures;
}

// The figures of one part shape, remembered.

inline const PartFigures& FiguresOf(const int* counts, int kinds, bool runs)
{
    static std::vector<PartFigures> suit_memo(1953125, PartFigures { -2 });
    static std::vector<PartFigures> honour_memo(78125, PartFigures { -2 });
    std::size_t code = 0;
    for (int j = 0; j < kinds; ++j)
        code = code * 5 + static_cast<std::size_t>(counts[j]);
    PartFigures& figures = runs ? suit_memo[code] : honour_memo[code];
    if (figures[0] == -2)
        figures = WalkPart(counts, kinds, runs);
    return figures;
}

// The regular form: n sets and one pair, split over the three suits and the
// honours in every way.
inline int Regular(const TileCounts& hand)
{
    const int tiles = TotalTiles(hand);
    const int n = (tiles - 1) / 3;
    int figures[4][10];
    for (int p = 0; p < 4; ++p) {
        int counts[9] = {};
        const int kinds = p == 3 ? 7 : 9;
        for (int j = 0; j < kinds; ++j)
            counts[j] = hand[static_cast<std::size_t>(9 * p + j)];
        const PartFigures& part = FiguresOf(counts, kinds, p != 3);
        for (int i = 0; i < 10; ++i)
            figures[p][i] = part[static_cast<std::size_t>(i)];
    }
    int best = -1;
    for (int pair_part = 0; pair_part < 4; ++pair_part)
        for (int m0 = 0; m0 <= n; ++m0)
            for (int m1 = 0; m0 + m1 <= n; ++m1)
                for (int m2 = 0; m0 + m1 + m2 <= n; ++m2) {
                    const int m[4] = { m0, m1, m2, n - m0 - m1 - m2 };
                    int sum = 0;
                    bool fits = true;
                    for (int p = 0; p < 4; ++p) {
                        const int f = figures[p][2 * m[p] + (p == pair_part)];
                        fits = fits && f >= 0;
                        sum += f;
                    }
                    if (fits)
                        best = std::max(best, sum);
                }
    return 3 * n + 1 - best;
}

// Seven pairs: seven different kinds twice each; the best takes the kinds
// held twice or more first, then those held once.
inline int SevenPairs(const TileCounts& hand)
{
    int twos = 0;
    int ones = 0;
    for (int c : hand) {
        twos += c >= 2;
        ones += c == 1;
    }
    const int paired = std::min(twos, 7);
    return 13 - 2 * paired - std::min(ones, 7 - paired);
}

// Thirteen orphans: each of the thirteen complete hands tried.
inline int ThirteenOrphans(const TileCounts& hand)
{
    constexpr int kOrphans[13] = { 0, 8, 9, 17, 18, 26, 27, 28, 29, 30, 31, 32, 33 };
    int best = 0;
    for (int doubled : kOrphans) {
        int share = 0;
        for (int k : kOrphans)
            share += std::min(hand[static_cast<std::size_t>(k)], k == doubled ? 2 : 1);
        best = std::max(best, share);
    }
    return 13 - best;
}

struct Figures {
    int least = kNone;
    int regular = kNone;
    int pairs = kNone;
    int orphans = kNone;
};

inline Figures Of(const TileCounts& hand)
{
    Figures f;
    f.regular = Regular(hand);
    f.least = f.regular;
    if (TotalTiles(hand) >= 13) {
        f.pairs = SevenPairs(hand);
        f.orphans = ThirteenOrphans(hand);
        f.least = std::min({ f.regular, f.pairs, f.orphans });
    }
    return f;
}

// The regular form once more, by a search over whole complete hands, not
// parts: sets in ascending order of type (34 triplets, then 21 runs) and then
// a pair, each kind's total checked against four. Only sets and a pair that
// share a tile with the hand are tried: one that shares none can always be
// laid on kinds the complete hand does not use, so it only fills a place.
inline int RegularByWholeHands(const TileCounts& hand)
{
    const int tiles = TotalTiles(hand);
    const int n = (tiles - 1) / 3;
    struct Set {
        std::array<int, 3> kinds;
        int size;
    };
    std::vector<Set> types;
    for (int k = 0; k < kTileKinds; ++k)
        if (hand[static_cast<std::size_t>(k)] > 0)
            types.push_back({ { k, k, k }, 3 });
    for (int suit = 0; suit < 3; ++suit)
        for (int j = 0; j <= 6; ++j) {
            const int k = 9 * suit + j;
            if (hand[static_cast<std::size_t>(k)] + hand[static_cast<std::size_t>(k + 1)] + hand[static_cast<std::size_t>(k + 2)] > 0)
                types.push_back({ { k, k + 1, k + 2 }, 3 });
        }
    TileCounts used {};
    int best = 0;
    const auto share_of = [&] {
        int share = 0;
        for (int k = 0; k < kTileKinds; ++k)
            share += std::min(hand[static_cast<std::size_t>(k)], used[static_cast<std::size_t>(k)]);
        return share;
    };
    const auto with_pair = [&] {
        best = std::max(best, share_of()); // the pair, and any sets left, fill places
        for (int k = 0; k < kTileKinds; ++k) {
            if (hand[static_cast<std::size_t>(k)] == 0 || used[static_cast<std::size_t>(k)] + 2 > kMaxCopies)
                continue;
            used[static_cast<std::size_t>(k)] += 2;
            best = std::max(best, share_of());
            used[static_cast<std::size_t>(k)] -= 2;
        }
    };
    const auto search = [&](auto& self, std::size_t first, int sets_left) -> void {
        with_pair();
        if (sets_left == 0)
            return;
        for (std::size_t t = first; t < types.size(); ++t) {
            bool fits = true;
            for (int k : types[t].kinds)
                ++used[static_cast<std::size_t>(k)];
            for (int k : types[t].kinds)
                fits = fits && used[static_cast<std::size_t>(k)] <= kMaxCopies;
            if (fits)
                self(self, t, sets_left - 1);
            for (int k : types[t].kinds)
                --used[static_cast<std::size_t>(k)];
        }
    };
    search(search, 0, n);
    return 3 * n + 1 - best;
}

} // namespace shanten_oracle
