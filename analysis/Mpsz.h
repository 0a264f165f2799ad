#pragma once

#include "analysis/Tiles.h"

#include <array>
#include <string>
#include <string_view>

// mpsz text: digits each closed by a suit letter, m p s for the three suits
// and z for the honours (1z..7z = East, South, West, North, White, Green, Red).

// The canonical name of one kind: "1m".."9m", "1p".., "1s".., "1z".."7z".
std::string TileName(TileIndex k);

// The canonical text of a hand: kinds ascending, one suit letter per group
// ("123m456p11z"); an empty hand is "".
std::string ToMpsz(const TileCounts& counts);

// A parsed hand: its tiles in the order they are written (a group's digits
// left to right, groups in their order), at most 14 of them.
struct MpszHand {
    std::array<TileIndex, kMaxTilesInHand> tiles {};
    int count = 0;

    TileCounts Counts() const;
};

// The outcome of parsing: ok, or a refusal whose reason names the offending
// character and its position (from 1) or the tile.
struct MpszParse {
    bool ok = false;
    MpszHand hand;
    std::string error; // empty when ok
};

// Parses mpsz text. Groups come in any order and may repeat; `0` in m, p or s
// is that suit's red five and counts as its 5; spaces are ignored. Refused: any
// other character, digits with no suit letter after them, a suit letter with no
// digits, an honour digit outside 1-7, a fifth copy of a kind, more than 14
// tiles. Allocates nothing unless it refuses.
MpszParse ParseMpsz(std::string_view text);
