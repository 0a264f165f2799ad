#include "platform/internal/Canvas.h"
#include "platform/internal/QtAccess.h"

#include <QPainter>
#include <algorithm>
#include <compare>
#include <cstdint>
#include <map>
#include <vector>

namespace {

using GraphicsInternal::kWhitePixel;

// Writes the w x h block at (x, y) of dest, cut at the destination's edges.
// fill(j, i0, n, out) writes the block's pixels (i0 .. i0 + n - 1, j) to
// out[0 .. n - 1]: a run of one scan line at a time. A bitmap is written in
// place, unless the source is that very bitmap: the visible part is then
// gathered first, so a block copied within one bitmap reads only the old
// pixels (as it is for a paint box, which takes the block as one image).
template <class FillRow>
void PutBlock(DeviceContext& dest, const QImage* source, int x, int y, int w, int h, FillRow fill)
{
    const QSize extent = dest.Extent();
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t { x } + w, extent.width());
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t { y } + h, extent.height());
    if (left >= right || top >= bottom)
        return;
    const int bw = static_cast<int>(right - left);
    const int bh = static_cast<int>(bottom - top);
    const int i0 = static_cast<int>(left - x);
    const int j0 = static_cast<int>(top - y);
    QImage* image = dest.Image();
    if (image && (!source || source->isNull() || source->constBits() != image->constBits())) {
        // One detach for the whole block, then the lines by their stride.
        uchar* bits = image->bits();
        const qsizetype stride = image->bytesPerLine();
        for (int j = 0; j < bh; ++j)
            fill(j0 + j, i0, bw, reinterpret_cast<QRgb*>(bits + (top + j) * stride) + left);
        dest.Changed();
        return;
    }
    // A surface that cannot be drawn on now (a paint box outside the part of
    // its window being painted) is spared the block.
    QPainter* painter = image ? nullptr : dest.Begin();
    if (!image && !painter)
        return;
    QImage block(bw, bh, QImage::Format_RGB32);
    for (int j = 0; j < bh; ++j)
        fill(j0 + j, i0, bw, reinterpret_cast<QRgb*>(block.scanLine(j)));
    if (image) {
        for (int j = 0; j < bh; ++j) {
            const auto* from = reinterpret_cast<const QRgb*>(block.constScanLine(j));
            std::copy(from, from + bw, reinterpret_cast<QRgb*>(image->scanLine(static_cast<int>(top) + j)) + left);
        }
        dest.Changed();
        return;
    }
    painter->drawImage(QPoint(static_cast<int>(left), static_cast<int>(top)), block);
    dest.End();
    dest.Changed();
}

// The part [begin, end) of n pixels from `from` that lies in 0..limit-1.
struct Inside {
    std::int64_t begin;
    std::int64_t end;
};

Inside InsideOf(std::int64_t from, std::int64_t n, std::int64_t limit)
{
    const std::int64_t begin = std::clamp<std::int64_t>(from, 0, limit);
    return Inside { begin, std::max(begin, std::min(from + n, limit)) };
}

// The source span [begin, end) of destination pixel i when s pixels map onto d.
// Enlarging gives one source pixel (the nearest below); reducing gives the
// dropped pixels to the kept one before them.
struct Span {
    std::int64_t begin;
    std::int64_t end;
};

// Fills spans with the d spans (its memory is kept from call to call).
void Spans(int d, int s, std::vector<Span>& spans)
{
    spans.resize(static_cast<std::size_t>(d));
    for (int i = 0; i < d; ++i) {
        const std::int64_t begin = std::int64_t { i } * s / d;
        const std::int64_t end = std::max(begin + 1, (std::int64_t { i } + 1) * s / d);
        spans[static_cast<std::size_t>(i)] = Span { begin, end };
    }
}

// The blocks StretchBlt made lately from bitmaps, by the source's pixels (a
// bitmap's cache key changes with every change to its pixels), the part read
// and the size made: a window draws the same few tiles at one size again and
// again. Emptied when it grows large; blocks larger than a few tiles are made
// each time.
constexpr std::int64_t kMostScaledPixels = 4096;

// The most scaled blocks kept. The tile sheet holds 36 cells (the 34 kinds,
// the empty-place marker, the panel's grey) and the window draws them at one
// size, so 128 keeps every block it draws three times over; at most 4096
// pixels of 4 bytes a block, the cache stays under 2 MB whatever is copied.
constexpr std::size_t kMostScaledBlocks = 128;

struct ScaledKey {
    qint64 image;
    int sx, sy, sw, sh, dw, dh;
    auto operator<=>(const ScaledKey&) const = default;
};

template <class Make>
const QImage& ScaledBlock(const ScaledKey& key, Make make)
{
    thread_local std::map<ScaledKey, QImage> blocks;
    if (const auto it = blocks.find(key); it != blocks.end())
        return it->second;
    if (blocks.size() >= kMostScaledBlocks)
        blocks.clear();
    QImage block(key.dw, key.dh, QImage::Format_RGB32);
    make(block);
    return blocks.emplace(key, std::move(block)).first->second;
}

} // namespace

// ---------------------------------------------------------------- block copies

bool BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop)
{
    if (!dest || !src || rop != SRCCOPY)
        return false;
    if (w <= 0 || h <= 0)
        return true;
    const QImage* source = src->Image();
    const std::int64_t source_w = source ? source->width() : 0;
    const std::int64_t source_h = source ? source->height() : 0;
    PutBlock(*dest, source, x, y, w, h, [&](int j, int i0, int n, QRgb* out) {
        // Pixels outside the source are white.
        const std::int64_t v = std::int64_t { sy } + j;
        const Inside inside = InsideOf(std::int64_t { sx } + i0, n, source_w);
        const std::int64_t u0 = std::int64_t { sx } + i0;
        if (v < 0 || v >= source_h || inside.begin == inside.end) {
            std::fill(out, out + n, kWhitePixel);
            return;
        }
        const auto* line = reinterpret_cast<const QRgb*>(source->constBits() + v * source->bytesPerLine());
        std::fill(out, out + (inside.begin - u0), kWhitePixel);
        for (std::int64_t u = inside.begin; u < inside.end; ++u)
            out[u - u0] = line[u] | 0xff000000u;
        std::fill(out + (inside.end - u0), out + n, kWhitePixel);
    });
    return true;
}

bool StretchBlt(HDC dest, int x, int y, int dw, int dh, HDC src, int sx, int sy, int sw, int sh, DWORD rop)
{
    if (!dest || !src || rop != SRCCOPY || dw < 0 || dh < 0 || sw < 0 || sh < 0)
        return false;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0)
        return true;
    const QImage* source = src->Image();
    const std::int64_t source_w = source ? source->width() : 0;
    const std::int64_t source_h = source ? source->height() : 0;
    // Working rows kept per thread, so that drawing a tile allocates nothing.
    thread_local std::vector<Span> columns;
    thread_local std::vector<Span> rows;
    thread_local std::vector<QRgb> merged;
    const auto prepare = [&] {
        Spans(dw, sw, columns);
        Spans(dh, sh, rows);
        // The AND over one destination row's source rows of the source
        // columns the block reads: source column sx + c at merged[c].
        merged.resize(static_cast<std::size_t>(sw));
    };
    const auto scaled_row = [&](int j, int i0, int n, QRgb* out) {
        // Pixels outside the source are white, which leaves an AND unchanged:
        // only the part of a span inside the source counts.
        const Span& row = rows[static_cast<std::size_t>(j)];
        const std::int64_t first = columns[static_cast<std::size_t>(i0)].begin;
        const std::int64_t last = columns[static_cast<std::size_t>(i0 + n - 1)].end;
        std::fill(merged.begin() + first, merged.begin() + last, kWhitePixel);
        const Inside across = InsideOf(std::int64_t { sx } + first, last - first, source_w);
        const Inside down = InsideOf(std::int64_t { sy } + row.begin, row.end - row.begin, source_h);
        QRgb* acc = merged.data() + (across.begin - sx);
        const std::int64_t width = across.end - across.begin;
        const uchar* bits = down.begin < down.end ? source->constBits() : nullptr;
        const qsizetype stride = down.begin < down.end ? source->bytesPerLine() : 0;
        for (std::int64_t v = down.begin; v < down.end; ++v) {
            const QRgb* line = reinterpret_cast<const QRgb*>(bits + v * stride) + across.begin;
            for (std::int64_t u = 0; u < width; ++u)
                acc[u] &= line[u];
        }
        for (int i = 0; i < n; ++i) {
            const Span& column = columns[static_cast<std::size_t>(i0 + i)];
            QRgb pixel = kWhitePixel;
            for (std::int64_t c = column.begin; c < column.end; ++c)
                pixel &= merged[static_cast<std::size_t>(c)];
            out[i] = pixel | 0xff000000u;
        }
    };
    if (source && !source->isNull() && std::int64_t { dw } * dh <= kMostScaledPixels) {
        // A block of a bitmap is made once and copied after that.
        const ScaledKey key { source->cacheKey(), sx, sy, sw, sh, dw, dh };
        const QImage& block = ScaledBlock(key, [&](QImage& made) {
            prepare();
            for (int j = 0; j < dh; ++j)
                scaled_row(j, 0, dw, reinterpret_cast<QRgb*>(made.scanLine(j)));
        });
        PutBlock(*dest, source, x, y, dw, dh, [&](int j, int i0, int n, QRgb* out) {
            const QRgb* line = reinterpret_cast<const QRgb*>(block.constScanLine(j)) + i0;
            std::copy(line, line + n, out);
        });
        return true;
    }
    prepare();
    PutBlock(*dest, source, x, y, dw, dh, scaled_row);
    return true;
}
