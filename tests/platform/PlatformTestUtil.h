#pragma once

// Small bitmaps for the platform tests: every pixel of a pattern is distinct,
// so a copy that lands one pixel off shows.

#include "platform/Graphics.h"
#include "platform/internal/QtAccess.h"

#include <QImage>
#include <memory>

// (x, y) of the pattern: a colour no other pixel of a bitmap up to 64 x 64 has.
constexpr TColor PatternPixel(int x, int y) { return RGBColor(0x40 + x, 0x80 + y, 0x35); }

inline constexpr TColor kMarker = RGBColor(0x12, 0x34, 0x56);

inline std::unique_ptr<TBitmap> FilledBitmap(int w, int h, TColor color)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(w, h);
    ImageOf(*bitmap).fill(QColor::fromRgb(0xff000000u | color));
    return bitmap;
}

inline std::unique_ptr<TBitmap> PatternBitmap(int w, int h)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ImageOf(*bitmap).setPixel(x, y, 0xff000000u | PatternPixel(x, y));
    return bitmap;
}

inline void SetPixel(TBitmap& bitmap, int x, int y, TColor color) { ImageOf(bitmap).setPixel(x, y, 0xff000000u | color); }
