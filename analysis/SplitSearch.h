#pragma once

#include "analysis/Explain.h"
#include "analysis/Tiles.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The search for the regular splits of 3n + 2 tiles, shared by the
// explanation (which lists them) and the scorer (which values each one as it
// comes, allocating nothing).

namespace split_search {

inline std::int32_t& At(TileCounts& counts, TileIndex k) { return counts[static_cast<std::size_t>(k)]; }
inline std::int32_t At(const TileCounts& counts, TileIndex k) { return counts[static_cast<std::size_t>(k)]; }

// The kinds of `counts` held at least once, one bit each. Two counts at a
// time where the machine is little-endian: a count of 0 to 4 plus
// 0x7FFFFFFF sets its lane's top bit only when it is not 0, and carries into
// no other lane; the lower kind's bit goes to its place, the higher kind's 32
// places above, and one fold brings those down.
inline std::uint64_t HeldKinds(const TileCounts& counts)
{
    static_assert(sizeof(counts[0]) == 4 && kTileKinds == 34);
    std::uint64_t held = 0;
    if constexpr (std::endian::native == std::endian::little) {
        const auto tops = [&](int k) {
            std::uint64_t two;
            std::memcpy(&two, &counts[static_cast<std::size_t>(k)], sizeof two);
            return (two + 0x7FFFFFFF7FFFFFFFu) & 0x8000000080000000u;
        };
        std::uint64_t placed = 0;
#pragma GCC unroll 16
        for (int k = 0; k < 32; k += 2)
            placed |= tops(k) >> (31 - k);
        held = (placed & 0x55555555u) | (placed >> 31 & 0xAAAAAAAAu);
        const std::uint64_t last = tops(32);
        held |= (last >> 31 & 1u) << 32 | (last >> 63) << 33;
    } else {
        for (TileIndex k = 0; k < kTileKinds; ++k)
            held |= static_cast<std::uint64_t>(counts[static_cast<std::size_t>(k)] != 0) << k;
    }
    return held;
}

// Walks the kinds upwards. Every block holding the lowest kind left starts
// there, so a split is fixed by how many triplets (0 or 1), pairs (0 or 1) and
// runs start at each kind: the runs are what the triplet and pair leave, and
// each multiset of blocks is met exactly once, with no duplicates to weed out.
template <typename Sink>
class RegularSearch {
public:
    // `held`: the kinds of `tiles`, HeldKinds(tiles).
    RegularSearch(const TileCounts& tiles, int sets, Sink sink, std::uint64_t held)
        : m_left(tiles)
        , m_sink(sink)
        , m_sets_wanted(sets)
        , m_held(held)
    {
    }
    RegularSearch(const TileCounts& tiles, int sets, Sink sink)
        : RegularSearch(tiles, sets, sink, HeldKinds(tiles))
    {
    }

    void Visit(TileIndex k)
    {
        // The next kind left: a kind held at the start, unless runs have
        // taken all of it since.
        std::uint64_t rest = m_held >> k;
        while (rest != 0 && At(m_left, k + std::countr_zero(rest)) == 0)
            rest &= rest - 1;
        if (rest == 0) {
            Emit();
            return;
        }
        k += std::countr_zero(rest);
        const int count = At(m_left, k);
        const bool runs_fit = k < kFirstHonour && k % kSuitKinds <= kSuitKinds - 3;
        for (int triplets = count >= 3 ? 1 : 0; triplets >= 0; --triplets) {
            for (int pairs = m_pair == NoTile && count - 3 * triplets >= 2 ? 1 : 0; pairs >= 0; --pairs) {
                const int runs = count - 3 * triplets - 2 * pairs;
                if (runs > 0 && (!runs_fit || At(m_left, k + 1) < runs || At(m_left, k + 2) < runs))
                    continue;
                if (m_sets + runs + triplets > m_sets_wanted)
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
        if (m_pair == NoTile || m_sets != m_sets_wanted)
            return;
        m_sink(m_pair, m_blocks);
    }

    TileCounts m_left;
    Sink m_sink;
    std::array<Block, 7> m_blocks {}; // [0] is left for the pair, the sets from [1]
    int m_sets = 0;
    int m_sets_wanted;
    TileIndex m_pair = NoTile;
    std::uint64_t m_held; // the kinds held at the start, one bit each
};

// Sets never cross a suit, so a regular split needs exactly one part (a suit
// or the honours) whose count leaves 2 over a multiple of 3, and the others
// multiples of 3; an honour can only be a pair or a triplet.
inline bool PartsCanSplit(const TileCounts& tiles)
{
    int pair_parts = 0;
    for (int suit = 0; suit < 3; ++suit) {
        int total = 0;
        for (int j = 0; j < kSuitKinds; ++j)
            total += At(tiles, suit * kSuitKinds + j);
        if (total % 3 == 1)
            return false;
        pair_parts += total % 3 == 2;
    }
    for (TileIndex k = kFirstHonour; k < kTileKinds; ++k) {
        const int v = At(tiles, k);
        if (v == 1 || v == 4)
            return false;
        pair_parts += v == 2;
    }
    return pair_parts == 1;
}

// The order of sets in a split: by kind, a run before a triplet of its kind.
inline int SetKey(const Block& block) { return 2 * block.first + (block.kind == BlockKind::Triplet ? 1 : 0); }

inline bool RegularBefore(const HandSplit& a, const HandSplit& b)
{
    for (int i = 0; i < a.block_count; ++i) {
        const int ka = SetKey(a.blocks[static_cast<std::size_t>(i)]);
        const int kb = SetKey(b.blocks[static_cast<std::size_t>(i)]);
        if (ka != kb)
            return ka < kb;
    }
    return false;
}

} // namespace split_search
