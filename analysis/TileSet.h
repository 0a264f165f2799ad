/*
 * Keeps tile kinds in one 64-bit word, bit k for kind k, so membership, size and equality are
 * plain bit operations, and iteration uses up a copy of the word, unaffected by later inserts.
 */
#pragma once

#include "analysis/Tiles.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// A set of tile kinds as 34 bits; iterates in ascending TileIndex order.
class TileSet {
public:
    constexpr TileSet() = default;
    constexpr explicit TileSet(std::uint64_t bits)
        : m_bits(bits)
    {
    }

    // The range test comes before the shift, so NoTile (34) and negative values give false.
    constexpr bool Contains(TileIndex k) const { return k >= 0 && k < kTileKinds && ((m_bits >> k) & 1u); }
    // Unlike Contains, this does not check k: the caller must pass 0..33.
    constexpr void Insert(TileIndex k) { m_bits |= std::uint64_t { 1 } << k; }
    constexpr bool Empty() const { return m_bits == 0; }
    constexpr int Size() const { return std::popcount(m_bits); }
    constexpr std::uint64_t Bits() const { return m_bits; }
    constexpr bool operator==(const TileSet&) const = default;

    class Iterator {
    public:
        constexpr explicit Iterator(std::uint64_t rest)
            : m_rest(rest)
        {
        }
        constexpr TileIndex operator*() const { return std::countr_zero(m_rest); }
        constexpr Iterator& operator++()
        {
            // Clears the lowest set bit: 10100 & 10011 = 10000 steps from kind 2 to kind 4. After
            // the last kind the word is 0, which equals end().
            m_rest &= m_rest - 1;
            return *this;
        }
        constexpr bool operator==(const Iterator&) const = default;

    private:
        std::uint64_t m_rest;
    };
    constexpr Iterator begin() const { return Iterator(m_bits); }
    constexpr Iterator end() const { return Iterator(0); }

    std::vector<TileIndex> ToVector() const
    {
        std::vector<TileIndex> kinds;
        kinds.reserve(static_cast<std::size_t>(Size()));
        for (TileIndex k : *this)
            kinds.push_back(k);
        return kinds;
    }

private:
    std::uint64_t m_bits = 0;
};
