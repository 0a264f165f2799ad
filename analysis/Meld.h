#pragma once

#include "analysis/Tiles.h"

#include <array>
#include <cstdint>

// A called set, written after the concealed tiles of a hand line: a chi, a pon
// or a quad. Each counts as one set of the hand, so the concealed tiles are
// 14 (or 13) less three a call.

enum class MeldKind : std::uint8_t {
    Chi, // a run of three, always from the left
    Pon, // three of a kind
    OpenQuad, // four of a kind, the fourth called or added to a pon
    ClosedQuad, // four of a kind declared from the hand
};

// Whose discard the called tile was; a closed quad takes no one's.
enum class CalledFrom : std::uint8_t { None,
    Left,
    Across,
    Right };

struct Meld {
    MeldKind kind = MeldKind::Pon;
    TileIndex first = 0; // the lowest kind: a chi is first, first + 1, first + 2
    TileIndex called = NoTile; // the kind of the called tile; NoTile for a closed quad
    CalledFrom from = CalledFrom::None;
    std::uint8_t reds = 0; // red fives among its tiles

    constexpr bool IsQuad() const { return kind == MeldKind::OpenQuad || kind == MeldKind::ClosedQuad; }
    // Only a closed quad leaves the hand closed.
    constexpr bool Opens() const { return kind != MeldKind::ClosedQuad; }
    constexpr int Tiles() const { return IsQuad() ? 4 : 3; }
    constexpr bool operator==(const Meld&) const = default;

    // Adds its tiles to `counts`.
    constexpr void AddTo(TileCounts& counts) const
    {
        if (kind == MeldKind::Chi) {
            ++counts[first];
            ++counts[first + 1];
            ++counts[first + 2];
        } else {
            counts[first] += Tiles();
        }
    }
};

inline constexpr int kMaxMelds = 4;

// The calls of one hand, in the order they were made (and written).
struct Melds {
    std::array<Meld, kMaxMelds> items {};
    int count = 0;

    constexpr const Meld* begin() const { return items.data(); }
    constexpr const Meld* end() const { return items.data() + count; }
    constexpr bool Empty() const { return count == 0; }
    // Adds every tile of the calls to `counts`.
    constexpr void AddTo(TileCounts& counts) const
    {
        for (const Meld& m : *this)
            m.AddTo(counts);
    }
    constexpr bool Open() const
    {
        for (const Meld& m : *this)
            if (m.Opens())
                return true;
        return false;
    }
    constexpr bool operator==(const Melds& other) const
    {
        if (count != other.count)
            return false;
        for (int i = 0; i < count; ++i)
            if (!(items[i] == other.items[i]))
                return false;
        return true;
    }
};
