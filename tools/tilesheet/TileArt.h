#pragma once

#include "ui/TileGeometry.h"

#include <QImage>

// The default art of the window: the tile sheet and the program's icon.
// Both are drawn from code alone, so the same build gives the same bytes.
namespace TileArt {

// The 261 x 156 sheet: man, pin and sou 1-9 in rows 0-2, the honours East,
// South, West, North, White, Green, Red in row 3, the empty-place marker in
// cell 34 and the panel's grey in the unused cell 35. Format_RGB32.
QImage DrawSheet();

// The 32 x 32 icon in 16 colours: Format_Indexed8 with a 16-entry colour
// table whose first entry is transparent.
QImage DrawIcon();

// The same picture for the desktop's menus at `size` x `size` pixels (48, 64,
// 128, 256): full colour with smooth edges, Format_ARGB32, transparent around.
QImage DrawDesktopIcon(int size);

// Sheet cell `cell` (0..35) drawn `scale` times as large, (29 x 39) * scale
// pixels, for screens of that many pixels to the window's one. Format_RGB32.
QImage DrawCell(int cell, int scale);

// The red five of suit `suit` (0 man, 1 pin, 2 sou) at `scale`: the five with
// everything drawn on its face in red. Format_RGB32.
QImage DrawRedFive(int suit, int scale);

} // namespace TileArt
