#pragma once

#include "platform/Graphics.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class QPainter;

// What the three files of the canvas share, for them alone: Graphics.cpp holds
// the canvas, the bitmap and the picture, Fonts.cpp the fonts and the text
// cells, BlockCopy.cpp BitBlt and StretchBlt.
namespace GraphicsInternal {

// A new bitmap's pixels, and the source pixels outside a block copy's source.
inline constexpr QRgb kWhitePixel = 0xffffffffu;

// The font a canvas draws its texts in.
QFont TextFont(const TFont& font);

// Draws text on an opaque cell: the painter's origin and clip as they come.
void DrawTextCell(QPainter& painter, const QRect& cell, int ascent, const QFont& font, const QString& text,
    const QColor& ink, const QColor& paper);

// One text in one font as the painter draws it on its cell: the cell's size
// and, a pixel each, whether a glyph covers it. Unsmoothed glyphs at whole
// pixels come out the same wherever the cell stands, in any two colours.
struct TextCell {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> glyphs;
    bool two_colours = true; // false: the font drew more than ink and paper
};

// The cell of text in font, made once and kept.
const TextCell& CellOf(const TFont& font, const std::string& text);

} // namespace GraphicsInternal
