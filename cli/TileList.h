#pragma once

#include "analysis/Tiles.h"

#include <string>
#include <string_view>

// A list of tiles given to an option (--river, --seen): mpsz digits each
// closed by a suit letter, 0 a red five, spaces ignored, any number of tiles
// (an empty list is none), full-width forms read as their ASCII ones. counts
// becomes the count of each kind listed; a refusal says why in error.
bool ReadTileList(std::string_view text, TileCounts& counts, std::string& error);
