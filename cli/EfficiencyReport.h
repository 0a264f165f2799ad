#pragma once

#include "analysis/Tiles.h"

#include <string>
#include <string_view>

// The shanten and efficiency parts of torvanel-cli's answers (--efficiency,
// --river, --seen), and the "shanten" key of every JSON line.

// What the player has seen besides the hand: the own discards (--river) and
// the tiles seen elsewhere (--seen), as counts of each kind.
struct SeenTiles {
    TileCounts river {};
    TileCounts elsewhere {};
};

// Reads a list of tiles in mpsz for --river or --seen: digits each closed by
// a suit letter, 0 a red five, spaces ignored, any number of tiles (an empty
// list is none). A refusal says why in error.
bool ParseTileList(std::string_view text, TileCounts& counts, std::string& error);

// The copies of each kind left once the hand and the seen tiles are taken
// out; a kind counted more than four times in all is named in error and makes
// the answer false.
bool RemainingOf(const TileCounts& hand, const SeenTiles& seen, TileCounts& remaining, std::string& error);

// `"shanten": {...}` or `"shanten": null` for a hand of `tiles` tiles.
void AppendShantenJson(std::string& out, const TileCounts& hand, int tiles);

// `"efficiency": [...]` (null where the size has no shanten).
void AppendEfficiencyJson(std::string& out, const TileCounts& hand, int tiles, const TileCounts& remaining, const SeenTiles& seen);

// The shanten line and the table or the effective tiles, as text lines
// (nothing where the size has no shanten).
void AppendEfficiencyText(std::string& out, const TileCounts& hand, int tiles, const TileCounts& remaining, const SeenTiles& seen);
