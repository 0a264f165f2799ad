#include "platform/internal/Canvas.h"
#include "platform/internal/QtAccess.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using GraphicsInternal::DrawTextCell;
using GraphicsInternal::TextCell;
using GraphicsInternal::TextFont;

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

namespace GraphicsInternal {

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

} // namespace GraphicsInternal

namespace {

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

} // namespace

namespace GraphicsInternal {

// The most text cells kept. The window shows a few dozen texts (its labels,
// buttons, the result headers, the counts); 256 keeps all of them with room
// for a second font, while a cell of a line of text (a byte a pixel, about
// 2 kB) keeps the whole cache near half a megabyte whatever is drawn.
constexpr std::size_t kMostKeptTexts = 256;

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
    if (cells.size() >= kMostKeptTexts)
        cells.clear();
    TextCell cell = MakeTextCell(font, text);
    return cells.emplace(std::move(key), std::move(cell)).first->second;
}

} // namespace GraphicsInternal
