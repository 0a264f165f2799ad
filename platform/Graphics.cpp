#include "platform/Graphics.h"

#include "platform/BmpFile.h"
#include "platform/internal/Canvas.h"
#include "platform/internal/QtAccess.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>

using GraphicsInternal::CellOf;
using GraphicsInternal::DrawTextCell;
using GraphicsInternal::kWhitePixel;
using GraphicsInternal::TextCell;
using GraphicsInternal::TextFont;

namespace {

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
        // A painter cannot work on an image without pixels. Callers take null as nothing to draw
        // on and return without calling End.
        QImage& image = ImageOf(m_bitmap);
        if (image.isNull())
            return nullptr;
        m_painter.emplace(&image);
        return &*m_painter;
    }
    // Destroying the painter finishes the drawing and releases the image, which may then be
    // resized or replaced.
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

// Coordinates outside the image, or no image at all, read as white. The range is checked in 64
// bits before y is narrowed to int, so a huge coordinate cannot wrap round into the image.
QRgb SourcePixel(const QImage* image, std::int64_t x, std::int64_t y)
{
    if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height())
        return kWhitePixel;
    return reinterpret_cast<const QRgb*>(image->constScanLine(static_cast<int>(y)))[x] | 0xff000000u;
}

} // namespace

QColor ToQColor(TColor color)
{
    // With the top bit set, the low byte is an index into the system colours. Otherwise the value
    // is laid out as red, green, blue from high to low: 0x00FF8000 gives red 255, green 128, blue
    // 0.
    if (color & 0x80000000u)
        return SystemColor(color & 0xffu);
    return QColor(static_cast<int>((color >> 16) & 0xff), static_cast<int>((color >> 8) & 0xff),
        static_cast<int>(color & 0xff));
}

TBitmap::Impl& ImplOf(TBitmap& bitmap) { return *bitmap.m_impl; }
const TBitmap::Impl& ImplOf(const TBitmap& bitmap) { return *bitmap.m_impl; }

QImage& ImageOf(TBitmap& bitmap) { return ImplOf(bitmap).image; }

void NotifyChanged(TBitmap& bitmap) { ImplOf(bitmap).Changed(); }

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
        // Direct stores have no clipping of their own, so the rectangle is cut to the image first:
        // a fill from 5 to 15 across an image 10 wide becomes left 5, width 5.
        const QRect inside = QRect(r.Left, r.Top, r.Width(), r.Height()) & image->rect();
        if (inside.isEmpty())
            return;
        // The call to bits() detaches an image that shares its pixels, so it comes before any
        // pointer into them is worked out.
        uchar* bits = image->bits();
        const qsizetype stride = image->bytesPerLine();
        // One line is filled, the others copied from it: a block copy is the
        // fastest store there is, and a fill may cover a whole bitmap.
        QRgb* first = reinterpret_cast<QRgb*>(bits + inside.top() * stride) + inside.left();
        std::fill(first, first + inside.width(), color.rgba());
        const std::size_t bytes = std::size_t(inside.width()) * sizeof(QRgb);
        // QRect's bottom() is the last row inside the rectangle, hence the <= here.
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
    // Both colours must be opaque because the stores below replace pixels and cannot blend.
    if (QImage* image = m_dc->Image(); image && ink.alpha() == 255 && paper.alpha() == 255) {
        // The reference points into a cache that a later lookup may empty, so the cell is used up
        // before Changed runs any handler.
        const TextCell& cell = CellOf(Font, text);
        // The glyph map only tells ink from paper. A cell with in-between shades goes to the
        // painter below.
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
                // Skips the rows and columns of the cell cut off by the image's edge. With X = -3,
                // Y = 5 and a cell 8 wide, row y = 7 starts at 2 * 8 + 3 = 19.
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

// An empty text still has the font's line height, though its width is 0.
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

// Keeps the old pixels unscaled at the top left and makes new area white: going from 4x4 to 6x3
// drops the bottom row and adds two white columns. A width or height of zero or less leaves the
// bitmap empty. An unchanged size returns early, without a notification.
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

// The alpha byte must go: left at 0xff it would set the top bit, and ToQColor would take the pixel
// for a system colour.
TColor TBitmap::Pixel(int x, int y) const { return SourcePixel(&m_impl->image, x, y) & 0x00ffffffu; }

// Made on first use and owned by the bitmap. The same canvas stays valid across SetSize, since its
// context looks the image up at each call.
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
    ImplOf(*bitmap).on_change = [this] { Changed(); };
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
        ImageOf(*bitmap) = ImplOf(*source->m_bitmap).image.copy();
        ImplOf(*bitmap).on_change = [this] { Changed(); };
        m_bitmap = std::move(bitmap);
    }
    Changed();
}

// The function is kept and asked at each load, so a load uses the size of that moment. Without
// one, nothing is cut off.
void TPicture::SetKeptSize(std::function<TSize()> kept) { m_kept = std::move(kept); }

// A picture whose bitmap exists but has no pixels, as Bitmap() first makes it, does not count as
// empty here.
bool TPicture::Empty() const { return !m_bitmap; }

TBitmap* TPicture::Bitmap()
{
    if (!m_bitmap) {
        m_bitmap = std::make_unique<TBitmap>();
        ImplOf(*m_bitmap).on_change = [this] { Changed(); };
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
