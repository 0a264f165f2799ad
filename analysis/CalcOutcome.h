#pragma once

#include "analysis/TileSet.h"
#include "analysis/Tiles.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// The kinds a row waits on, ascending, held in the row itself (a row takes no
// memory of its own): room for every kind, though at most 13 are ever waited
// on (thirteen orphans waiting on all of theirs).
class WaitKinds {
public:
    WaitKinds() = default;
    explicit WaitKinds(TileSet kinds) { Assign(kinds); }
    // The kinds in the order given (ascending where a row is compared).
    WaitKinds(const std::vector<TileIndex>& kinds)
    {
        for (TileIndex k : kinds)
            if (m_count < m_kinds.size())
                m_kinds[m_count++] = static_cast<std::int8_t>(k);
    }

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    TileIndex operator[](std::size_t i) const { return m_kinds[i]; }
    const std::int8_t* begin() const { return m_kinds.data(); }
    const std::int8_t* end() const { return m_kinds.data() + m_count; }
    std::vector<TileIndex> ToVector() const { return std::vector<TileIndex>(begin(), end()); }

    bool operator==(const WaitKinds&) const = default;

    // Holds `kinds` from now on, written where the object lies: a row filled
    // in place is not built aside and copied, which would read its bytes
    // back at once as wider words.
    void Assign(TileSet kinds)
    {
        *this = WaitKinds();
        // The count kept aside while the kinds are written: a byte written to
        // the array could otherwise be the count, read again after each.
        std::uint8_t count = 0;
        for (std::uint64_t rest = kinds.Bits(); rest != 0; rest &= rest - 1)
            m_kinds[count++] = static_cast<std::int8_t>(std::countr_zero(rest));
        m_count = count;
    }

private:
    std::array<std::int8_t, kTileKinds> m_kinds {}; // past m_count: zero
    std::uint8_t m_count = 0;
};

// One result row: the kind whose discard leaves a waiting hand (none for the
// one row of a 13-tile hand) and the kinds it then waits on, ascending.
struct WaitRow {
    std::optional<TileIndex> discard;
    WaitKinds waits;

    bool operator==(const WaitRow&) const = default;
};

// What one press of the calculate button hands to the result panel. Row r is
// drawn in the band that begins at y = header_height + 34 * r.
struct CalcOutcome {
    ResultHeader header = ResultHeader::None;
    std::int32_t header_height = 0; // 20 with a header, else 0
    std::vector<WaitRow> rows;
    std::int32_t result_height = 0; // the window's ResultHeight after the press
    std::int32_t image_height = 0; // header_height + result_height: Image2's height

    bool operator==(const CalcOutcome&) const = default;
};
