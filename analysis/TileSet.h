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

    constexpr bool Contains(TileIndex k) const { return k >= 0 && k < kTileKinds && ((m_bits >> k) & 1u); }
    constexpr void Insert(TileIndex k) { m_bits |= std::uint64_t { 1 } << k; }
    constexpr bool Empty() const { return m_bits == 0; }
    // Counted in the register (std::popcount is a library call where the
    // target has no population-count instruction, as baseline x86-64).
    constexpr int Size() const
    {
        std::uint64_t x = m_bits - ((m_bits >> 1) & 0x5555555555555555u);
        x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
        return static_cast<int>((x * 0x0101010101010101u) >> 56);
    }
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
