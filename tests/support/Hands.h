#pragma once

// Hands written in mpsz for the tests.

#include "analysis/Tiles.h"

#include <string>

// The counts of an mpsz hand; the text is the test's own and must parse (a
// failure is reported where it does not, and the counts are then empty).
TileCounts Counts(const std::string& mpsz);
