#include "platform/Graphics.h"

#include "platform/BmpFile.h"
#include "platform/QtAccess.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <climits>
#include <compare>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace {

constexpr QRgb kWhitePixel = 0xffffffffu;

QColor SystemColor(unsigned index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 5: // window background
        return palette.color(QPalette::Base);
    case 8: // window text
        return palette.color(QPalette::WindowText);
    case 13:
        return palette.color(QPalette::Highlight);
    case 14:
        return palette.color(QPalette::HighlightedText);
    case 15: // button face
        return palette.color(QPalette::Button);
    case 16: // button shadow
        return palette.color(QPalette::Dark);
    case 18:
        return palette.color(QPalette::ButtonText);
    case 20: // button highlight
        return palette.color(QPalette::Light);
    default:
        return Qt::black;
    }
}

class BitmapContext final : public DeviceContext {
public:
    BitmapContext(TCanvas& canvas, TBitmap& bitmap)
        : DeviceContext(canvas)
        , m_bitmap(bitmap)
    {
    }
    QImage* Image() override { return &ImageOf(m_bitmap); }
    QSize Extent() override { return ImageOf(m_bitmap).size(); }
    QPainter* Begin() override
    {
        QImage& image = ImageOf(m_bitmap);
        if (image.isNull())
            return nullptr;
        m_painter.emplace(&image);
        return &*m_painter;
    }
    void End() override { m_painter.reset(); }
    void Changed() override { NotifyChanged(m_bitmap); }

private:
    TBitmap& m_bitmap;
    std::optional<QPainter> m_painter;
};

class BitmapCanvas final : public TCanvas {
public:
    explicit BitmapCanvas(TBitmap& bitmap) { m_dc = std::make_unique<BitmapContext>(*this, bitmap); }
};

QFont TextFont(const TFont& font)
{
    // Unsmoothed glyphs: an opaque text shows exactly two colours.
    QFont f = ToQFont(font);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// Draws text on an opaque cell: the painter's origin and clip as they come.
void DrawTextCell(QPainter& painter, const QRect& cell, int ascent, const QFont& font, const QString& text,
    const QColor& ink, const QColor& paper)
{
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.fillRect(cell, paper);
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QPoint(cell.x(), cell.y() + ascent), text);
}

// One text in one font as the painter draws it on its cell: the cell's size
// and, a pixel each, whether a glyph covers it. Unsmoothed glyphs at whole
// pixels come out the same wherever the cell stands, in any two colours.
struct TextCell {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> glyphs;
    bool two_colours = true; // false: the font drew more than ink and paper
};

TextCell MakeTextCell(const TFont& font, const std::string& text)
{
    const QFont f = TextFont(font);
    const QFontMetrics metrics(f);
    const QString qtext = QString::fromStdString(text);
    TextCell cell;
    cell.width = std::max(0, metrics.horizontalAdvance(qtext));
    cell.height = std::max(0, metrics.height());
    if (cell.width == 0 || cell.height == 0)
        return cell;
    QImage image(cell.width, cell.height, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        DrawTextCell(painter, QRect(0, 0, cell.width, cell.height), metrics.ascent(), f, qtext, Qt::white, Qt::black);
    }
    cell.glyphs.reserve(std::size_t(cell.width) * std::size_t(cell.height));
    for (int y = 0; y < cell.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < cell.width; ++x) {
            const QRgb pixel = line[x] | 0xff000000u;
            cell.two_colours = cell.two_colours && (pixel == 0xffffffffu || pixel == 0xff000000u);
            cell.glyphs.push_back(pixel == 0xffffffffu ? 1 : 0);
        }
    }
    return cell;
}

// The cells drawn so far, by font and text (the GUI thread's only): a window
// draws the same few texts again and again, and shaping a text is most of
// drawing it. Emptied when it grows large, so that any texts at all keep it small.
const TextCell& CellOf(const TFont& font, const std::string& text)
{
    using Key = std::tuple<std::string, int, TFontStyles, std::string>;
    static std::map<Key, TextCell> cells;
    Key key { font.Name, font.Height, font.Style, text };
    if (const auto it = cells.find(key); it != cells.end())
        return it->second;
    if (cells.size() >= 256)
        cells.clear();
    TextCell cell = MakeTextCell(font, text);
    return cells.emplace(std::move(key), std::move(cell)).first->second;
}

QRgb SourcePixel(const QImage* image, std::int64_t x, std::int64_t y)
{
    if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height())
        return kWhitePixel;
    return reinterpret_cast<const QRgb*>(image->constScanLine(static_cast<int>(y)))[x] | 0xff000000u;
}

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
    if (blocks.size() >= 128)
        blocks.clear();
    QImage block(key.dw, key.dh, QImage::Format_RGB32);
    make(block);
    return blocks.emplace(key, std::move(block)).first->second;
}

} // namespace

QColor ToQColor(TColor color)
{
    if (color & 0x80000000u)
        return SystemColor(color & 0xffu);
    return QColor(static_cast<int>((color >> 16) & 0xff), static_cast<int>((color >> 8) & 0xff),
        static_cast<int>(color & 0xff));
}

namespace {

// The family that serves a font name: the name itself when it is installed,
// else the first installed of its metric-compatible stand-ins, best first. A
// name with none of them is left to the font system's own choice. Found once
// per name, among the installed families as they are: asking the font system
// to rank every font for a family it does not have costs more than all the
// rest of the window's start-up.
QString FamilyFor(const std::string& name)
{
    static std::map<std::string, QString> resolved; // the GUI thread's only
    if (const auto it = resolved.find(name); it != resolved.end())
        return it->second;
    QStringList candidates { QString::fromStdString(name) };
    if (name == "ＭＳ Ｐゴシック")
        candidates << "MS PGothic"
                   << "IPAPGothic"
                   << "IPAGothic"
                   << "Noto Sans CJK JP"
                   << "Noto Sans JP"
                   << "VL PGothic"
                   << "TakaoPGothic";
    else if (name == "ＭＳ ゴシック")
        candidates << "MS Gothic"
                   << "IPAGothic"
                   << "Noto Sans Mono CJK JP";
    const QStringList installed = QFontDatabase::families();
    QString family = candidates.front();
    for (const QString& candidate : candidates) {
        if (installed.contains(candidate, Qt::CaseInsensitive)) {
            family = candidate;
            break;
        }
    }
    return resolved.emplace(name, family).first->second;
}

} // namespace

QFont ToQFont(const TFont& font)
{
    QFont f(FamilyFor(font.Name));
    f.setPixelSize(std::max(1, font.Height < 0 ? -font.Height : font.Height));
    f.setBold((font.Style & fsBold) != 0);
    f.setItalic((font.Style & fsItalic) != 0);
    f.setUnderline((font.Style & fsUnderline) != 0);
    // The gothic is fitted to whole pixels by its own hinting, as on the
    // system the window was designed on; this also spares the start-up the
    // light auto-hinter's survey of the font's CJK outlines.
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QImage& ImageOf(TBitmap& bitmap) { return bitmap.impl().image; }

void NotifyChanged(TBitmap& bitmap) { bitmap.impl().Changed(); }

// ---------------------------------------------------------------- TCanvas

TCanvas::TCanvas() { Font.Color = clBlack; }

TCanvas::~TCanvas() = default;

HDC TCanvas::Handle() { return m_dc.get(); }

void TCanvas::FillRect(const TRect& r)
{
    if (!m_dc || r.Width() <= 0 || r.Height() <= 0)
        return;
    const QColor color = ToQColor(Brush.Color);
    if (QImage* image = m_dc->Image(); image && color.alpha() == 255) {
        // An opaque fill of a bitmap is its colour stored in each pixel.
        if (image->isNull())
            return;
        const QRect inside = QRect(r.Left, r.Top, r.Width(), r.Height()) & image->rect();
        if (inside.isEmpty())
            return;
        uchar* bits = image->bits();
        const qsizetype stride = image->bytesPerLine();
        // One line is filled, the others copied from it: a block copy is the
        // fastest store there is, and a fill may cover a whole bitmap.
        QRgb* first = reinterpret_cast<QRgb*>(bits + inside.top() * stride) + inside.left();
        std::fill(first, first + inside.width(), color.rgba());
        const std::size_t bytes = std::size_t(inside.width()) * sizeof(QRgb);
        for (int y = inside.top() + 1; y <= inside.bottom(); ++y)
            std::memcpy(reinterpret_cast<QRgb*>(bits + y * stride) + inside.left(), first, bytes);
        m_dc->Changed();
        return;
    }
    QPainter* painter = m_dc->Begin();
    if (!painter)
        return;
    painter->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), color);
    m_dc->End();
    m_dc->Changed();
}

void TCanvas::TextOut(int X, int Y, const std::string& text)
{
    if (!m_dc || text.empty())
        return;
    const QColor ink = ToQColor(Font.Color);
    const QColor paper = ToQColor(Brush.Color);
    if (QImage* image = m_dc->Image(); image && ink.alpha() == 255 && paper.alpha() == 255) {
        const TextCell& cell = CellOf(Font, text);
        if (cell.two_colours) {
            if (image->isNull())
                return;
            // The cell as the painter draws it: paper, and ink where its glyphs are.
            const QRect inside = QRect(X, Y, cell.width, cell.height) & image->rect();
            if (inside.isEmpty())
                return;
            uchar* bits = image->bits();
            const qsizetype stride = image->bytesPerLine();
            const QRgb ink_pixel = ink.rgba();
            const QRgb paper_pixel = paper.rgba();
            for (int y = inside.top(); y <= inside.bottom(); ++y) {
                const std::uint8_t* glyphs = cell.glyphs.data() + std::size_t(y - Y) * std::size_t(cell.width) + (inside.left() - X);
                QRgb* line = reinterpret_cast<QRgb*>(bits + y * stride) + inside.left();
                for (int i = 0; i < inside.width(); ++i)
                    line[i] = glyphs[i] ? ink_pixel : paper_pixel;
            }
            m_dc->Changed();
            return;
        }
    }
    QPainter* painter = m_dc->Begin();
    if (!painter)
        return;
    const QFont font = TextFont(Font);
    const QFontMetrics metrics(font);
    const QString qtext = QString::fromStdString(text);
    const QRect cell(X, Y, metrics.horizontalAdvance(qtext), metrics.height());
    DrawTextCell(*painter, cell, metrics.ascent(), font, qtext, ink, paper);
    m_dc->End();
    m_dc->Changed();
}

int TCanvas::TextWidth(const std::string& text) { return CellOf(Font, text).width; }

int TCanvas::TextHeight(const std::string& text) { return CellOf(Font, text).height; }

// ---------------------------------------------------------------- TBitmap

TBitmap::TBitmap()
    : m_impl(std::make_unique<Impl>())
{
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return m_impl->image.width(); }
int TBitmap::Height() const { return m_impl->image.height(); }
bool TBitmap::Empty() const { return m_impl->image.isNull(); }

void TBitmap::SetSize(int width, int height)
{
    QImage& old = m_impl->image;
    if (width == old.width() && height == old.height())
        return;
    QImage resized;
    if (width > 0 && height > 0) {
        resized = QImage(width, height, QImage::Format_RGB32);
        resized.fill(kWhitePixel);
        if (!old.isNull()) {
            QPainter painter(&resized);
            painter.drawImage(QPoint(0, 0), old);
        }
    }
    old = resized;
    m_impl->Changed();
}

TColor TBitmap::Pixel(int x, int y) const { return SourcePixel(&m_impl->image, x, y) & 0x00ffffffu; }

TCanvas* TBitmap::Canvas()
{
    if (!m_impl->canvas)
        m_impl->canvas = std::make_unique<BitmapCanvas>(*this);
    return m_impl->canvas.get();
}

// ---------------------------------------------------------------- TPicture

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::LoadFromFile(const std::string& path)
{
    const TSize kept = m_kept ? m_kept() : TSize { INT_MAX, INT_MAX };
    QImage image = ReadBmpFile(path, QSize(kept.cx, kept.cy));
    if (!image.isNull() && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    auto bitmap = std::make_unique<TBitmap>();
    ImageOf(*bitmap) = image;
    bitmap->impl().on_change = [this] { Changed(); };
    m_bitmap = std::move(bitmap);
    Changed();
}

void TPicture::Assign(const TPicture* source)
{
    if (source == this)
        return;
    if (!source || !source->m_bitmap) {
        m_bitmap.reset();
    } else {
        auto bitmap = std::make_unique<TBitmap>();
        ImageOf(*bitmap) = source->m_bitmap->impl().image.copy();
        bitmap->impl().on_change = [this] { Changed(); };
        m_bitmap = std::move(bitmap);
    }
    Changed();
}

void TPicture::SetKeptSize(std::function<TSize()> kept) { m_kept = std::move(kept); }

bool TPicture::Empty() const { return !m_bitmap; }

TBitmap* TPicture::Bitmap()
{
    if (!m_bitmap) {
        m_bitmap = std::make_unique<TBitmap>();
        m_bitmap->impl().on_change = [this] { Changed(); };
        Changed();
    }
    return m_bitmap.get();
}

void TPicture::SetOnChange(std::function<void()> handler) { m_on_change = std::move(handler); }

void TPicture::Changed()
{
    if (m_on_change)
        m_on_change();
}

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
