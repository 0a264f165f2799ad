// The shanten part tables of the page. The native programs carry them as
// 7.7 MB of generated data in the program; the page fetches them as a file of
// their bytes plane by plane, compressed (about 0.6 MB), and hands that file
// to torvanel_load_tables() before the first answer. The page's build
// declares the tables as writable storage (TORVANEL_SHANTEN_TABLES_LOADED in
// ShantenTable.h), so the analysis reads them as it reads the generated ones.

#include "analysis/ShantenTable.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>

static_assert(sizeof(ShantenPartEntry) == 16);

ShantenPartEntry kShantenSuitTable[kSuitShapes] = {};
ShantenPartEntry kShantenHonourTable[kHonourShapeCodes] = {};

namespace {

constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kEntryBytes = sizeof(ShantenPartEntry);

std::uint32_t LittleEndian32(const unsigned char* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 | static_cast<std::uint32_t>(at[2]) << 16
        | static_cast<std::uint32_t>(at[3]) << 24;
}

// Byte `plane` of entry i is planes[plane * count + i]; bytes 0..7 are word 0
// lowest first, 8..15 word 1 (web/tools/WebTables.cpp writes them so).
void Unplane(ShantenPartEntry* table, const unsigned char* planes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t word[2] = { 0, 0 };
        for (std::size_t plane = 0; plane < kEntryBytes; ++plane)
            word[plane / 8] |= static_cast<std::uint64_t>(planes[plane * count + i]) << (8 * (plane % 8));
        table[i].word[0] = word[0];
        table[i].word[1] = word[1];
    }
}

} // namespace

extern "C" {

// Fills both tables from the uncompressed file: "TVST", the entries of each
// table (32-bit little-endian), then each table's bytes plane by plane. A file
// that does not fit this module changes nothing and gives 0; else 1.
EMSCRIPTEN_KEEPALIVE int torvanel_load_tables(const unsigned char* file, int bytes)
{
    constexpr std::size_t suit = kSuitShapes;
    constexpr std::size_t honour = kHonourShapeCodes;
    if (file == nullptr || bytes < 0 || static_cast<std::size_t>(bytes) != kHeaderBytes + kEntryBytes * (suit + honour))
        return 0;
    if (file[0] != 'T' || file[1] != 'V' || file[2] != 'S' || file[3] != 'T' || LittleEndian32(file + 4) != suit
        || LittleEndian32(file + 8) != honour)
        return 0;
    Unplane(kShantenSuitTable, file + kHeaderBytes, suit);
    Unplane(kShantenHonourTable, file + kHeaderBytes + kEntryBytes * suit, honour);
    return 1;
}

} // extern "C"
