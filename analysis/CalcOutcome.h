#pragma once

#include "analysis/TileSet.h"
#include "analysis/Tiles.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <vector>

// Pixel heights of the result layout: one row, and the header line above rows.
inline constexpr std::int32_t kRowHeight = 34;
inline constexpr std::int32_t kHeaderHeight = 20;

// The line of text above the result rows.
enum class ResultHeader {
    None, // nothing is shown
    Complete, // "上がっています"
    NotWaiting, // "聴牌していません"
};

// The kinds a row waits on, ascending, held in the row itself as a set of
// kinds (a row takes no memory of its own). A kind is waited on once.
class WaitKinds {
public:
    WaitKinds() = default;
    explicit WaitKinds(TileSet kinds)
        : m_kinds(kinds)
    {
    }
    // The kinds given, in any order: they are held ascending.
    WaitKinds(const std::vector<TileIndex>& kinds)
    {
        for (TileIndex k : kinds)
            if (k >= 0 && k < kTileKinds)
                m_kinds.Insert(k);
    }

    std::size_t size() const { return static_cast<std::size_t>(m_kinds.Size()); }
    bool empty() const { return m_kinds.Empty(); }
    // The i-th kind, ascending; i below size().
    TileIndex operator[](std::size_t i) const
    {
        std::uint64_t rest = m_kinds.Bits();
        for (; i > 0; --i)
            rest &= rest - 1;
        return std::countr_zero(rest);
    }
    TileSet::Iterator begin() const { return m_kinds.begin(); }
    TileSet::Iterator end() const { return m_kinds.end(); }
    TileSet Set() const { return m_kinds; }
    std::vector<TileIndex> ToVector() const { return m_kinds.ToVector(); }

    bool operator==(const WaitKinds&) const = default;

private:
    TileSet m_kinds;
};

// Whether the discard rows list a discard that waits on its own kind (the
// window's furiten box).
enum class FuritenRows { Hidden,
    Shown };

// One result row: the kind whose discard leaves a waiting hand (none for the
// one row of a 13-tile hand) and the kinds it then waits on, ascending.
struct WaitRow {
    std::optional<TileIndex> discard;
    WaitKinds waits;

    bool operator==(const WaitRow&) const = default;
};

// The rows of one press, held in place: a hand of 14 tiles has at most 14
// kinds to discard, so an outcome needs no memory of its own.
class WaitRows {
public:
    static constexpr std::size_t kCapacity = kMaxTilesInHand;

    WaitRows() = default;
    WaitRows(std::initializer_list<WaitRow> rows)
    {
        for (const WaitRow& row : rows)
            push_back(row);
    }

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const WaitRow& operator[](std::size_t r) const { return m_rows.at[r]; }
    WaitRow& operator[](std::size_t r) { return m_rows.at[r]; }
    const WaitRow* begin() const { return m_rows.at; }
    const WaitRow* end() const { return m_rows.at + m_count; }
    WaitRow* begin() { return m_rows.at; }
    WaitRow* end() { return m_rows.at + m_count; }

    // A row past the fourteenth has no room (no hand makes one): it is left out.
    void push_back(const WaitRow& row)
    {
        if (m_count < kCapacity)
            m_rows.at[m_count++] = row;
    }
    // For a writer that decides late which rows count: row r (below
    // kCapacity) is written in place and not yet counted; resize(n) then
    // counts the first n, which must all have been written.
    void place(std::size_t r, const WaitRow& row)
    {
        assert(r < kCapacity);
        m_rows.at[r] = row;
    }
    void resize(std::size_t n) { m_count = static_cast<std::uint8_t>(n < kCapacity ? n : kCapacity); }
    void clear() { m_count = 0; }

    bool operator==(const WaitRows& other) const
    {
        if (m_count != other.m_count)
            return false;
        for (std::size_t r = 0; r < m_count; ++r)
            if (!(m_rows.at[r] == other.m_rows.at[r]))
                return false;
        return true;
    }

private:
    // Rows past m_count are never read: they are left as they come, so that
    // an outcome without rows writes nothing more than its count.
    union Rows {
        Rows() { }
        WaitRow at[kCapacity];
    };
    static_assert(std::is_trivially_copyable_v<WaitRow> && std::is_trivially_destructible_v<WaitRow>);
    Rows m_rows;
    std::uint8_t m_count = 0;
};

// What one press of the calculate button hands to the result panel. Row r is
// drawn in the band that begins at y = header_height + 34 * r.
struct CalcOutcome {
    ResultHeader header = ResultHeader::None;
    std::int32_t header_height = 0; // 20 with a header, else 0
    WaitRows rows;
    std::int32_t result_height = 0; // the window's ResultHeight after the press
    std::int32_t image_height = 0; // header_height + result_height: Image2's height

    bool operator==(const CalcOutcome&) const = default;
};
