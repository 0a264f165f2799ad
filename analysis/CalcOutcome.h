#pragma once

#include "analysis/Tiles.h"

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

// One result row: the kind whose discard leaves a waiting hand (none for the
// one row of a 13-tile hand) and the kinds it then waits on, ascending.
struct WaitRow {
    std::optional<TileIndex> discard;
    std::vector<TileIndex> waits;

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
