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
#include <cstdint>
#include <map>
#include <optional>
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

QRgb SourcePixel(const QImage* image, std::int64_t x, std::int64_t y)
{
    if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height())
        return kWhitePixel;
    return reinterpret_cast<const QRgb*>(image->constScanLine(static_cast<int>(y)))[x] | 0xff000000u;
}

// Writes the w x h block whose pixel (i, j) is pixel(i, j) to (x, y) of dest,
// cut at the destination's edges. The visible part is gathered first, so a
// block copied within one bitmap reads only the old pixels.
template <class PixelOf>
void PutBlock(DeviceContext& dest, int x, int y, int w, int h, PixelOf pixel)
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
    QImage block(bw, bh, QImage::Format_RGB32);
    for (int j = 0; j < bh; ++j) {
        auto* line = reinterpret_cast<QRgb*>(block.scanLine(j));
        for (int i = 0; i < bw; ++i)
            line[i] = pixel(static_cast<int>(left - x) + i, static_cast<int>(top - y) + j);
    }
    if (QImage* image = dest.Image()) {
        for (int j = 0; j < bh; ++j) {
            const auto* from = reinterpret_cast<const QRgb*>(block.constScanLine(j));
            auto* to = reinterpret_cast<QRgb*>(image->scanLine(static_cast<int>(top) + j)) + left;
            std::copy(from, from + bw, to);
        }
        dest.Changed();
        return;
    }
    if (QPainter* painter = dest.Begin()) {
        painter->drawImage(QPoint(static_cast<int>(left), static_cast<int>(top)), block);
        dest.End();
        dest.Changed();
    }
}

// The source span [begin, end) of destination pixel i when s pixels map onto d.
// Enlarging gives one source pixel (the nearest below); reducing gives the
// dropped pixels to the kept one before them.
struct Span {
    std::int64_t begin;
    std::int64_t end;
};

std::vector<Span> Spans(int d, int s)
{
    std::vector<Span> spans(static_cast<std::size_t>(d));
    for (int i = 0; i < d; ++i) {
        const std::int64_t begin = std::int64_t { i } * s / d;
        const std::int64_t end = std::max(begin + 1, (std::int64_t { i } + 1) * s / d);
        spans[static_cast<std::size_t>(i)] = Span { begin, end };
    }
    return spans;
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
    QPainter* painter = m_dc->Begin();
    if (!painter)
        return;
    painter->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(Brush.Color));
    m_dc->End();
    m_dc->Changed();
}

void TCanvas::TextOut(int X, int Y, const std::string& text)
{
    if (!m_dc || text.empty())
        return;
    QPainter* painter = m_dc->Begin();
    if (!painter)
        return;
    const QFont font = TextFont(Font);
    const QFontMetrics metrics(font);
    const QString qtext = QString::fromStdString(text);
    const QRect cell(X, Y, metrics.horizontalAdvance(qtext), metrics.height());
    painter->setRenderHint(QPainter::TextAntialiasing, false);
    painter->fillRect(cell, ToQColor(Brush.Color));
    painter->setClipRect(cell, Qt::IntersectClip);
    painter->setFont(font);
    painter->setPen(ToQColor(Font.Color));
    painter->drawText(QPoint(X, Y + metrics.ascent()), qtext);
    m_dc->End();
    m_dc->Changed();
}

int TCanvas::TextWidth(const std::string& text)
{
    return QFontMetrics(TextFont(Font)).horizontalAdvance(QString::fromStdString(text));
}

int TCanvas::TextHeight(const std::string&) { return QFontMetrics(TextFont(Font)).height(); }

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
    PutBlock(*dest, x, y, w, h, [&](int i, int j) {
        return SourcePixel(source, std::int64_t { sx } + i, std::int64_t { sy } + j);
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
    const std::vector<Span> columns = Spans(dw, sw);
    const std::vector<Span> rows = Spans(dh, sh);
    PutBlock(*dest, x, y, dw, dh, [&](int i, int j) {
        // Pixels outside the source are white, which leaves an AND unchanged:
        // only the part of the span inside the source counts.
        const Span& column = columns[static_cast<std::size_t>(i)];
        const Span& row = rows[static_cast<std::size_t>(j)];
        const std::int64_t x0 = std::max<std::int64_t>(sx + column.begin, 0);
        const std::int64_t x1 = std::min<std::int64_t>(sx + column.end, source_w);
        const std::int64_t y0 = std::max<std::int64_t>(sy + row.begin, 0);
        const std::int64_t y1 = std::min<std::int64_t>(sy + row.end, source_h);
        QRgb merged = kWhitePixel;
        for (std::int64_t v = y0; v < y1; ++v) {
            const auto* line = reinterpret_cast<const QRgb*>(source->constScanLine(static_cast<int>(v)));
            for (std::int64_t u = x0; u < x1; ++u)
                merged &= line[u];
        }
        return merged | 0xff000000u;
    });
    return true;
}
