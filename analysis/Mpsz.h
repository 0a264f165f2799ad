#pragma once

#include "analysis/Tiles.h"

#include <string>

// mpsz text: digits each closed by a suit letter, m p s for the three suits
// and z for the honours (1z..7z = East, South, West, North, White, Green, Red).

// The canonical name of one kind: "1m".."9m", "1p".., "1s".., "1z".."7z".
std::string TileName(TileIndex k);

// The canonical text of a hand: kinds ascending, one suit letter per group
// ("123m456p11z"); an empty hand is "".
std::string ToMpsz(const TileCounts& counts);
