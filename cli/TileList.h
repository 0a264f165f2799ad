#pragma once

#include "analysis/Tiles.h"

#include <string>
#include <string_view>

// A list of tiles given to an option (--river, --seen): read by the mpsz
// reader of the hands in its list mode, so that a list and a hand take the
// same text and refuse it with the same reasons (full-width forms, red fives,
// spaces; any number of tiles, an empty list none, a fifth copy of a kind
// refused). counts becomes the count of each kind listed; a refusal says why
// in error.
bool ReadTileList(std::string_view text, TileCounts& counts, std::string& error);
