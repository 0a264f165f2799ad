// The shanten part tables of the page. The native programs carry them as
// 7.7 MB of data in the program; the page fetches them as a file of their
// bytes plane by plane, compressed (about 0.6 MB), and its loader writes them
// here before the first answer, as a program loader fills a data section. The
// analysis code sees only the declarations of ShantenTable.h and reads them
// once they hold the generated entries; nothing in this file reads them.

#include "analysis/ShantenTable.h"

#include <emscripten/emscripten.h>

extern const ShantenPartEntry kShantenSuitTable[kSuitShapes] = {};
extern const ShantenPartEntry kShantenHonourTable[kHonourShapeCodes] = {};

extern "C" {

// Where the loader writes each table, and how many 16-byte entries it holds.
EMSCRIPTEN_KEEPALIVE const void* torvanel_suit_table() { return kShantenSuitTable; }
EMSCRIPTEN_KEEPALIVE int torvanel_suit_entries() { return kSuitShapes; }
EMSCRIPTEN_KEEPALIVE const void* torvanel_honour_table() { return kShantenHonourTable; }
EMSCRIPTEN_KEEPALIVE int torvanel_honour_entries() { return kHonourShapeCodes; }

} // extern "C"
