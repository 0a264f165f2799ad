#pragma once

#include <QImage>
#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

// Writes small bitmap files in the layouts that other programs produce, so
// that the reader is checked against files it did not write itself. The
// picture is always the same pattern of reference colours: pixel (x, y) has
// colour index (x + 2 * y) % colours, which also makes every row different.
namespace BmpTest {

// How much of a picture a decode keeps: all of it, or what the window keeps
// of its tile sheet.
inline const QSize kWhole(INT_MAX, INT_MAX);
inline const QSize kSheet(261, 156);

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
    // Another picture's colour index at (x, y), below `colours`.
    std::function<int(int x, int y)> index;
};

inline int IndexAt(const FileLayout& layout, int x, int y)
{
    return layout.index ? layout.index(x, y) : (x + 2 * y) % layout.colours;
}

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
inline constexpr std::size_t kSizeImageField = 34;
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

// Writes the file Build(layout) would make, of any height, without holding it:
// the rows are a hole that the file system keeps as zeros (index 0, black),
// except the top-left pattern.width() x pattern.height() pixels, which are
// the layout's picture. Returns false when the file cannot be written.
inline bool WriteHugeFile(const std::string& path, const FileLayout& layout, QSize pattern)
{
    FileLayout one = layout;
    one.height = 1;
    one.trailing = 0;
    const std::vector<unsigned char> small = Build(one);
    const std::size_t offset = small[kOffsetField] | (small[kOffsetField + 1] << 8) | (small[kOffsetField + 2] << 16);
    const std::uint64_t stride = small.size() - offset;
    const std::uint64_t total = offset + stride * static_cast<std::uint64_t>(layout.height);
    std::vector<unsigned char> headers(small.begin(), small.begin() + static_cast<std::ptrdiff_t>(offset));
    Patch32(headers, 2, static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 0xFFFFFFFF)));
    Patch32(headers, kHeightField, static_cast<std::uint32_t>(layout.top_down ? -layout.height : layout.height));
    Patch32(headers, kSizeImageField, static_cast<std::uint32_t>(std::min<std::uint64_t>(stride * static_cast<std::uint64_t>(layout.height), 0xFFFFFFFF)));

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::pwrite(fd, headers.data(), headers.size(), 0) == static_cast<ssize_t>(headers.size())
        && ::ftruncate(fd, static_cast<off_t>(total)) == 0;
    for (int y = 0; ok && y < std::min(pattern.height(), layout.height); ++y) {
        FileLayout row = one;
        row.index = [&](int x, int) { return x < pattern.width() ? IndexAt(layout, x, y) : 0; };
        const std::vector<unsigned char> bytes = Build(row);
        const std::uint64_t r = layout.top_down ? static_cast<std::uint64_t>(y) : static_cast<std::uint64_t>(layout.height - 1 - y);
        ok = ::pwrite(fd, bytes.data() + offset, stride, static_cast<off_t>(offset + r * stride)) == static_cast<ssize_t>(stride);
    }
    return ::close(fd) == 0 && ok;
}

// How BuildRle writes the rows of a picture as runs. The default writes each
// row as encoded runs of one index (of two alternating indices in 4 bits),
// ends every row with an end of line and the picture with an end of bitmap.
struct RleStyle {
    bool absolute = false; // stretches of 3 and more single pixels as absolute runs
    int longest = 255; // the longest run written, so that long stretches split
    bool skip_zeros = false; // index 0 jumped over: delta across a row, early end of line,
                             // delta up over an empty row, early end of bitmap
    int overrun = 0; // the last run of each row goes on this far past the row's end
    bool final_end_of_line = true; // an end of line before the end of bitmap
    int rows_past_top = 0; // rows of runs after the top row, which a reader drops
};

// The file Build(layout) makes, with its rows run-length encoded: RLE8 for 8
// bits, RLE4 for 4. The layout must be bottom-up, with an info header or larger.
inline std::vector<unsigned char> BuildRle(const FileLayout& layout, const RleStyle& style)
{
    const bool four = layout.bits == 4;
    const std::vector<unsigned char> plain = Build(layout);
    const std::size_t offset = plain[kOffsetField] | (plain[kOffsetField + 1] << 8) | (plain[kOffsetField + 2] << 16);
    std::vector<unsigned char> out(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(offset));
    Patch32(out, kCompressionField, four ? 2 : 1);

    auto pair = [&](int a, int b) {
        out.push_back(static_cast<unsigned char>(a));
        out.push_back(static_cast<unsigned char>(b));
    };
    auto both = [four](int index) { return four ? (index << 4) | index : index; };
    const int w = layout.width;
    auto row_zero = [&](int y) {
        for (int x = 0; x < w; ++x)
            if (IndexAt(layout, x, y) != 0)
                return false;
        return true;
    };
    int top_rows_zero = 0;
    while (style.skip_zeros && top_rows_zero < layout.height && row_zero(top_rows_zero))
        ++top_rows_zero;

    bool ended = false;
    for (int r = 0; r < layout.height && !ended; ++r) {
        const int y = layout.height - 1 - r;
        const bool last = r == layout.height - 1;
        if (style.skip_zeros && y < top_rows_zero) {
            pair(0, 1); // the rows above hold index 0 only
            ended = true;
            break;
        }
        if (style.skip_zeros && row_zero(y) && !last) {
            pair(0, 2); // up one row, at the same column (0)
            pair(0, 1);
            continue;
        }
        auto at = [&](int x) { return IndexAt(layout, x, y); };
        int x = 0;
        while (x < w) {
            if (style.skip_zeros && at(x) == 0) {
                int end = x;
                while (end < w && at(end) == 0)
                    ++end;
                if (end == w)
                    break; // the end of line leaves the rest at index 0
                while (x < end) {
                    const int dx = std::min(end - x, 255);
                    pair(0, 2);
                    pair(dx, 0);
                    x += dx;
                }
                continue;
            }
            auto stops = [&](int i) { return i >= w || (style.skip_zeros && at(i) == 0); };
            // A run of one index, or in 4 bits of two alternating ones.
            int same = 1;
            while (same < style.longest && !stops(x + same) && at(x + same) == at(x))
                ++same;
            int alternating = 0;
            if (four && !stops(x + 1) && at(x + 1) != at(x)) {
                alternating = 2;
                while (alternating < style.longest && !stops(x + alternating) && at(x + alternating) == at(x + alternating % 2))
                    ++alternating;
            }
            int single = 0;
            while (single < style.longest && !stops(x + single) && (stops(x + single + 1) || at(x + single + 1) != at(x + single)))
                ++single;
            if (style.absolute && single >= 3) {
                pair(0, single);
                std::vector<unsigned char> data;
                for (int i = 0; i < single; ++i) {
                    if (!four)
                        data.push_back(static_cast<unsigned char>(at(x + i)));
                    else if (i % 2 == 0)
                        data.push_back(static_cast<unsigned char>(at(x + i) << 4));
                    else
                        data.back() = static_cast<unsigned char>(data.back() | at(x + i));
                }
                if (data.size() % 2 != 0)
                    data.push_back(0);
                out.insert(out.end(), data.begin(), data.end());
                x += single;
            } else if (alternating > same) {
                pair(alternating, (at(x) << 4) | at(x + 1));
                x += alternating;
            } else {
                int n = same;
                if (x + n == w)
                    n = std::min(n + style.overrun, 255);
                pair(n, both(at(x)));
                x += same;
            }
        }
        if (!last || style.final_end_of_line)
            pair(0, 0);
    }
    if (!ended) {
        for (int extra = 0; extra < style.rows_past_top; ++extra) {
            pair(std::min(w, 255), both(1));
            pair(0, 0);
        }
        pair(0, 1);
    }
    Patch32(out, kSizeImageField, static_cast<std::uint32_t>(out.size() - offset));
    Patch32(out, 2, static_cast<std::uint32_t>(out.size()));
    return out;
}

} // namespace BmpTest
