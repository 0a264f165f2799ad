// web-tables OUTPUT: writes the shanten part tables (analysis/ShantenTable.h)
// for the page: "TVST", the entries of the suit table and of the honour table
// as two little-endian 32-bit numbers, then each table's bytes plane by plane
// (byte 0 of every entry, then byte 1, ...), which compresses to about half
// of what the entries in a row do. Run at build time.

#include "analysis/ShantenTable.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

void AppendNumber(std::vector<unsigned char>& out, std::uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(n >> (8 * i)));
}

void AppendPlanes(std::vector<unsigned char>& out, const ShantenPartEntry* entries, std::size_t count)
{
    constexpr std::size_t kEntryBytes = sizeof(ShantenPartEntry);
    static_assert(kEntryBytes == 16);
    for (std::size_t plane = 0; plane < kEntryBytes; ++plane)
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t word = entries[i].word[plane / 8];
            out.push_back(static_cast<unsigned char>(word >> (8 * (plane % 8))));
        }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: web-tables OUTPUT\n");
        return 2;
    }
    std::vector<unsigned char> out = { 'T', 'V', 'S', 'T' };
    AppendNumber(out, kSuitShapes);
    AppendNumber(out, kHonourShapeCodes);
    AppendPlanes(out, kShantenSuitTable, kSuitShapes);
    AppendPlanes(out, kShantenHonourTable, kHonourShapeCodes);
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "web-tables: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
