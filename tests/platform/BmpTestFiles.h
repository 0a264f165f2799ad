#pragma once

#include <QImage>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Writes small bitmap files in the layouts that other programs produce, so
// that the reader is checked against files it did not write itself. The
// picture is always the same pattern of reference colours: pixel (x, y) has
// colour index (x + 2 * y) % colours, which also makes every row different.
namespace BmpTest {

// Reference colours. The first eight use only full or no intensity per
// channel, so that they survive 16-bit masks of any width exactly.
inline constexpr std::array<QRgb, 20> kColours = {
    0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF,
    0xFF428442, 0xFF844200, 0xFF004284, 0xFF848484, 0xFF420000, 0xFF000042, 0xFF424242, 0xFFFF8442,
    0xFF12F0A5, 0xFFA51203, 0xFF7F8081, 0xFF01FE80
};

struct FileLayout {
    std::uint32_t header_size = 40; // 12, 40, 108 or 124
    int bits = 24;
    int width = 7;
    int height = 5;
    bool top_down = false;
    bool bitfields = false; // BI_BITFIELDS with the masks below
    std::array<std::uint32_t, 3> masks { 0x00FF0000, 0x0000FF00, 0x000000FF };
    int colours = 20; // reference colours used by the pattern (at most the table's capacity)
    bool short_table = false; // write only `colours` table entries and say so in biClrUsed
    int gap = 0; // junk bytes between the headers and the pixel rows
    int trailing = 0; // junk bytes after the last row
};

inline int IndexAt(const FileLayout& layout, int x, int y) { return (x + 2 * y) % layout.colours; }

// The picture a correct reader makes of Build(layout).
inline QImage Reference(const FileLayout& layout)
{
    QImage image(layout.width, layout.height, QImage::Format_RGB32);
    for (int y = 0; y < layout.height; ++y)
        for (int x = 0; x < layout.width; ++x)
            image.setPixel(x, y, kColours[static_cast<std::size_t>(IndexAt(layout, x, y))]);
    return image;
}

inline void Put16(std::vector<unsigned char>& out, std::uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

inline void Put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

inline void Patch32(std::vector<unsigned char>& file, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        file[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

inline void Patch16(std::vector<unsigned char>& file, std::size_t at, std::uint32_t v)
{
    file[at] = static_cast<unsigned char>(v & 0xFF);
    file[at + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

// A channel's 8-bit value placed into a mask of any width.
inline std::uint32_t IntoMask(int value, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const std::uint64_t max = mask >> shift;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(value) * max + 127) / 255) << shift;
}

// Offsets of the fields tests patch: in the file header, and in an info header.
inline constexpr std::size_t kOffsetField = 10;
inline constexpr std::size_t kHeaderSizeField = 14;
inline constexpr std::size_t kWidthField = 18;
inline constexpr std::size_t kHeightField = 22;
inline constexpr std::size_t kPlanesField = 26;
inline constexpr std::size_t kBitsField = 28;
inline constexpr std::size_t kCompressionField = 30;
inline constexpr std::size_t kColoursUsedField = 46;

inline std::vector<unsigned char> Build(const FileLayout& layout)
{
    const bool core = layout.header_size == 12;
    const bool indexed = layout.bits <= 8;
    const std::size_t entries = indexed ? (layout.short_table ? static_cast<std::size_t>(layout.colours) : (std::size_t { 1 } << layout.bits)) : 0;
    const std::size_t entry_size = core ? 3 : 4;
    const bool masks_after_header = layout.bitfields && layout.header_size == 40;
    const std::size_t stride = (static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.bits) + 31) / 32 * 4;
    const std::size_t offset = 14 + layout.header_size + (masks_after_header ? 12 : 0) + entries * entry_size + static_cast<std::size_t>(layout.gap);
    const std::size_t total = offset + stride * static_cast<std::size_t>(layout.height) + static_cast<std::size_t>(layout.trailing);

    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<std::uint32_t>(total));
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(offset));

    Put32(out, layout.header_size);
    if (core) {
        Put16(out, static_cast<std::uint32_t>(layout.width));
        Put16(out, static_cast<std::uint32_t>(layout.height));
        Put16(out, 1);
        Put16(out, static_cast<std::uint32_t>(layout.bits));
    } else {
        Put32(out, static_cast<std::uint32_t>(layout.width));
        Put32(out, static_cast<std::uint32_t>(layout.top_down ? -layout.height : layout.height));
        Put16(out, 1);
        Put16(out, static_cast<std::uint32_t>(layout.bits));
        Put32(out, layout.bitfields ? 3 : 0);
        Put32(out, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(layout.height)));
        Put32(out, 2835);
        Put32(out, 2835);
        Put32(out, layout.short_table ? static_cast<std::uint32_t>(layout.colours) : 0);
        Put32(out, 0);
        if (layout.header_size > 40) {
            // V4 and V5 hold the masks in the header, then colour space data.
            for (std::uint32_t mask : layout.masks)
                Put32(out, layout.bitfields ? mask : 0);
            Put32(out, 0); // alpha mask
            Put32(out, 0x73524742); // 'sRGB'
            while (out.size() < 14 + layout.header_size)
                out.push_back(0);
        }
    }
    if (masks_after_header)
        for (std::uint32_t mask : layout.masks)
            Put32(out, mask);
    for (std::size_t i = 0; i < entries; ++i) {
        // Entries past the pattern's colours are junk the picture never uses.
        const QRgb c = i < kColours.size() ? kColours[i] : 0xFF5A5A5A;
        out.push_back(static_cast<unsigned char>(qBlue(c)));
        out.push_back(static_cast<unsigned char>(qGreen(c)));
        out.push_back(static_cast<unsigned char>(qRed(c)));
        if (!core)
            out.push_back(0);
    }
    for (int i = 0; i < layout.gap; ++i)
        out.push_back(0xEE);

    for (int r = 0; r < layout.height; ++r) {
        const int y = layout.top_down ? r : layout.height - 1 - r;
        std::vector<unsigned char> row(stride, 0);
        for (int x = 0; x < layout.width; ++x) {
            const int index = IndexAt(layout, x, y);
            const QRgb c = kColours[static_cast<std::size_t>(index)];
            const std::size_t ux = static_cast<std::size_t>(x);
            switch (layout.bits) {
            case 1:
            case 4:
            case 8: {
                const std::size_t per_byte = static_cast<std::size_t>(8 / layout.bits);
                const int shift = 8 - layout.bits * static_cast<int>(ux % per_byte + 1);
                row[ux / per_byte] = static_cast<unsigned char>(row[ux / per_byte] | (index << shift));
                break;
            }
            case 16:
            case 32: {
                const std::array<std::uint32_t, 3> masks = layout.bitfields
                    ? layout.masks
                    : (layout.bits == 16 ? std::array<std::uint32_t, 3> { 0x7C00, 0x03E0, 0x001F }
                                         : std::array<std::uint32_t, 3> { 0x00FF0000, 0x0000FF00, 0x000000FF });
                std::uint32_t pixel = IntoMask(qRed(c), masks[0]) | IntoMask(qGreen(c), masks[1]) | IntoMask(qBlue(c), masks[2]);
                if (layout.bits == 32 && !layout.bitfields)
                    pixel |= 0xAB000000; // the unused byte, which a reader must ignore
                for (std::size_t b = 0; b < static_cast<std::size_t>(layout.bits / 8); ++b)
                    row[ux * static_cast<std::size_t>(layout.bits / 8) + b] = static_cast<unsigned char>((pixel >> (8 * b)) & 0xFF);
                break;
            }
            case 24:
                row[3 * ux] = static_cast<unsigned char>(qBlue(c));
                row[3 * ux + 1] = static_cast<unsigned char>(qGreen(c));
                row[3 * ux + 2] = static_cast<unsigned char>(qRed(c));
                break;
            }
        }
        // Padding bytes are left as junk too: a reader must skip, not read, them.
        for (std::size_t b = (static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.bits) + 7) / 8; b < stride; ++b)
            row[b] = 0xCD;
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int i = 0; i < layout.trailing; ++i)
        out.push_back(0x77);
    return out;
}

} // namespace BmpTest
