// write-bmp-corpus FOLDER: writes the seed files of fuzz-bmp, small good and
// broken bitmaps, into FOLDER (fuzz/corpus/bmp holds what it wrote). Built
// with the tests, whose bitmap builder it uses.
#include "tests/platform/BmpTestFiles.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

namespace {

// One row of the seed table. Without a style in rle the bytes come from Build, with one from
// BuildRle; then the patch is applied, then the cut. The defaults leave the file whole, so a row
// names only what it changes.
struct Seed {
    const char* name;
    BmpTest::FileLayout layout;
    std::optional<BmpTest::RleStyle> rle = std::nullopt; // rows run-length encoded in this style
    std::size_t cut = 0; // keep only this many bytes, when not 0
    // Zero means no patch, so the field at offset 0 cannot be overwritten this way.
    std::size_t patch_at = 0; // and/or overwrite one 32-bit field
    std::uint32_t patch_value = 0;
};

BmpTest::FileLayout Small(std::uint32_t header, int bits, int colours)
{
    BmpTest::FileLayout layout;
    layout.header_size = header;
    layout.bits = bits;
    layout.colours = colours;
    layout.width = 3;
    layout.height = 2;
    // A core header (12 bytes) has no field for a colour count, so only the longer headers can
    // come with a table shorter than the depth allows.
    layout.short_table = bits <= 8 && header != 12;
    return layout;
}

} // namespace

// Returns 2 on wrong usage and 1 at the first file that cannot be written, leaving the files
// before it in place.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    BmpTest::FileLayout top_down = Small(40, 24, 6);
    top_down.top_down = true;
    BmpTest::FileLayout masks16 = Small(40, 16, 6);
    masks16.bitfields = true;
    // Five bits of red, six of green and five of blue.
    masks16.masks = { 0xF800, 0x07E0, 0x001F };
    BmpTest::FileLayout v5 = Small(124, 32, 6);
    v5.bitfields = true;
    // Runs of two and stretches of index 0, so that every code shows up.
    auto runs = [](int bits, int colours) {
        BmpTest::FileLayout layout = Small(40, bits, colours);
        layout.width = 9;
        layout.height = 4;
        // With 6 colours, row 1 reads 1 1 2 0 0 0 4 4 5 and row 3 is all zeros.
        layout.index = [colours](int x, int y) { return y == 3 || (x > 2 && x < 6 && y == 1) ? 0 : (x / 2 + y) % colours; };
        return layout;
    };
    const BmpTest::RleStyle encoded {};
    const BmpTest::RleStyle absolute { .absolute = true };
    const BmpTest::RleStyle deltas { .absolute = true, .skip_zeros = true };
    const BmpTest::RleStyle overrun { .overrun = 4, .rows_past_top = 1 };
    // The cuts are sums of part sizes: 14 + 40 + 4 * 6 + 9 keeps the file header, the info header,
    // six table entries of four bytes and nine bytes of codes, while 30 ends 16 bytes into the
    // info header. A patched width changes the header alone; the rows stay those of the small
    // picture.
    const Seed seeds[] = {
        { "info-1bit.bmp", Small(40, 1, 2) },
        { "info-4bit.bmp", Small(40, 4, 6) },
        { "info-8bit.bmp", Small(40, 8, 6) },
        { "info-16bit.bmp", Small(40, 16, 6) },
        { "info-16bit-masks.bmp", masks16 },
        { "info-24bit.bmp", Small(40, 24, 6) },
        { "info-24bit-top-down.bmp", top_down },
        { "info-32bit.bmp", Small(40, 32, 6) },
        { "core-4bit.bmp", Small(12, 4, 6) },
        { "core-24bit.bmp", Small(12, 24, 6) },
        { "v4-8bit.bmp", Small(108, 8, 6) },
        { "v5-32bit-masks.bmp", v5 },
        { "truncated-rows.bmp", Small(40, 24, 6), std::nullopt, 14 + 40 + 20 },
        { "truncated-header.bmp", Small(40, 24, 6), std::nullopt, 30 },
        { "rle8.bmp", Small(40, 8, 6), std::nullopt, 0, BmpTest::kCompressionField, 1 },
        { "huge-dimensions.bmp", Small(40, 8, 6), std::nullopt, 0, BmpTest::kWidthField, 100000 },
        { "rle8-encoded.bmp", runs(8, 6), encoded },
        { "rle8-absolute.bmp", runs(8, 6), absolute },
        { "rle8-delta.bmp", runs(8, 6), deltas },
        { "rle8-run-past-row-end.bmp", runs(8, 6), overrun },
        { "rle8-truncated.bmp", runs(8, 6), absolute, 14 + 40 + 4 * 6 + 9 },
        { "rle8-huge-dimensions.bmp", runs(8, 6), deltas, 0, BmpTest::kWidthField, 100000 },
        { "rle4-encoded.bmp", runs(4, 6), encoded },
        { "rle4-absolute.bmp", runs(4, 6), absolute },
        { "rle4-delta.bmp", runs(4, 6), deltas },
    };
    for (const Seed& seed : seeds) {
        std::vector<unsigned char> bytes = seed.rle ? BmpTest::BuildRle(seed.layout, *seed.rle) : BmpTest::Build(seed.layout);
        // Patching comes before cutting, while the file still has its full length and the field is
        // sure to be there.
        if (seed.patch_at != 0)
            BmpTest::Patch32(bytes, seed.patch_at, seed.patch_value);
        if (seed.cut != 0)
            bytes.resize(seed.cut);
        // Binary mode keeps bytes equal to a newline from being translated on platforms that do
        // so.
        std::ofstream out(dir + "/" + seed.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A folder that does not exist ends up here too, since opening a stream does not create
        // it.
        if (!out.good()) {
            std::fprintf(stderr, "write-bmp-corpus: cannot write %s/%s\n", dir.c_str(), seed.name);
            return 1;
        }
    }
    return 0;
}
