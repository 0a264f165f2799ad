#include "platform/internal/BmpDecode.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace {

using namespace BmpDecode;
using namespace BmpFormat;

// Hands out the bytes of [begin, end) of a source one at a time, a block at a
// time from the source. Taking a byte past end is a read error.
class ByteStream {
public:
    ByteStream(Source& source, std::uint64_t begin, std::uint64_t end)
        : m_source(source)
        , m_next(begin)
        , m_end(end)
    {
    }

    unsigned char Next()
    {
        if (m_at == m_filled) {
            if (m_next >= m_end)
                ThrowReadError();
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(m_buffer.size(), m_end - m_next));
            m_source.Read(m_next, m_buffer.data(), n);
            m_next += n;
            m_filled = n;
            m_at = 0;
        }
        return m_buffer[m_at++];
    }

private:
    Source& m_source;
    std::uint64_t m_next;
    std::uint64_t m_end;
    std::array<unsigned char, 65536> m_buffer {};
    std::size_t m_filled = 0;
    std::size_t m_at = 0;
};

// The most bytes the rows of a picture of this size can take: each pixel a
// code of its own (the longest, a delta one pixel to the right, is 4 bytes),
// each row's end (4) and the end of bitmap (2). Rows that go on past that are
// no picture of this size, however long the file.
std::uint64_t MostRowBytes(const Layout& layout)
{
    const std::uint64_t per_row = 4 * static_cast<std::uint64_t>(layout.width) + 4;
    const std::uint64_t rows = static_cast<std::uint64_t>(layout.rows);
    if (rows > (UINT64_MAX - 2) / per_row)
        return UINT64_MAX;
    return rows * per_row + 2;
}

} // namespace

namespace BmpDecode {

QImage DecodeRunLengthRows(Source& source, const Layout& layout, const Palette& palette, QSize keep)
{
    QImage image = KeptImage(layout, keep);
    image.fill(palette[0]); // what no run sets
    const std::int64_t kept_width = image.width();
    const std::int64_t kept_rows = image.height();
    const bool four_bits = layout.compression == kBiRle4;
    ByteStream in(source, layout.pixel_offset,
        layout.pixel_offset + std::min(source.Size() - layout.pixel_offset, MostRowBytes(layout)));

    std::int64_t x = 0;
    std::int64_t r = 0; // the file's row: 0 is the picture's bottom row
    // The kept row that file row r fills, or null.
    auto kept_line = [&]() -> QRgb* {
        const std::int64_t y = layout.rows - 1 - r;
        if (r >= layout.rows || y >= kept_rows)
            return nullptr;
        return reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
    };

    for (;;) {
        const unsigned count = in.Next();
        const unsigned value = in.Next();
        if (count > 0) {
            // An encoded run: count pixels of one index, or of two alternating.
            if (QRgb* line = kept_line()) {
                const std::int64_t end = std::min<std::int64_t>(x + count, kept_width);
                for (std::int64_t i = x; i < end; ++i)
                    line[i] = palette[four_bits ? ((i - x) % 2 == 0 ? value >> 4 : value & 0x0F) : value];
            }
            x += count;
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            ++r;
            if (r == layout.rows)
                return image; // the top row is complete: nothing after it is read
            break;
        case 1: // end of bitmap
            return image;
        case 2: { // delta: right and up
            const unsigned dx = in.Next();
            const unsigned dy = in.Next();
            x += dx;
            r += dy;
            if (r >= layout.rows)
                return image; // past the top row: what follows shows nowhere
            break;
        }
        default: { // an absolute run of `value` pixels, padded to a whole word
            const unsigned n = value;
            const unsigned bytes = four_bits ? (n + 1) / 2 : n;
            QRgb* line = kept_line();
            unsigned byte = 0;
            for (unsigned i = 0; i < n; ++i) {
                unsigned index = 0;
                if (four_bits) {
                    if (i % 2 == 0)
                        byte = in.Next();
                    index = i % 2 == 0 ? byte >> 4 : byte & 0x0F;
                } else {
                    index = in.Next();
                }
                if (line && x + i < kept_width)
                    line[x + i] = palette[index];
            }
            if (bytes % 2 != 0)
                in.Next();
            x += n;
            break;
        }
        }
    }
}

} // namespace BmpDecode
