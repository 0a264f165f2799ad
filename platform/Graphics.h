#pragma once

#include "platform/Types.h"

#include <functional>
#include <memory>
#include <string>

// The font of a control or a canvas. Height is the character height in pixels.
// The window's Japanese gothic "ＭＳ Ｐゴシック" is served by a metric-compatible
// fallback ("MS PGothic", "IPAPGothic", then any Japanese gothic).
struct TFont {
    std::string Name = "ＭＳ Ｐゴシック";
    int Height = 12;
    TColor Color = clWindowText;
    TFontStyles Style = 0;
    bool operator==(const TFont&) const = default;
};

struct TBrush {
    TColor Color = clWhite;
};

// A device handle: what BitBlt and StretchBlt copy from and to.
class DeviceContext;
using HDC = DeviceContext*;

// Drawing on a surface: a bitmap's pixels, or a paint box while its window
// paints. Coordinates are the surface's own pixels; whatever falls outside the
// surface (or the paint box) is clipped. Texts are UTF-8.
class TCanvas {
public:
    virtual ~TCanvas();

    TFont Font; // a new surface's default: the gothic at 12 pixels, black
    TBrush Brush; // a new surface's default: white

    // Fills r (Right and Bottom exclusive) with Brush.Color.
    void FillRect(const TRect& r);
    // Draws text with the top-left corner of its cell at (X, Y), glyphs in
    // Font.Color on an opaque cell of Brush.Color; glyph edges are not
    // smoothed, so only those two colours appear.
    void TextOut(int X, int Y, const std::string& text);
    int TextWidth(const std::string& text);
    int TextHeight(const std::string& text);

    HDC Handle();

protected:
    TCanvas();
    std::unique_ptr<DeviceContext> m_dc;
    friend class DeviceContext;
};

// A bitmap in the screen's pixel format (32-bit RGB).
class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const;
    int Height() const;
    bool Empty() const; // no pixels at all
    // New pixels are white; the old ones in the overlap are kept.
    void SetSize(int width, int height);
    TColor Pixel(int x, int y) const; // clWhite outside the bitmap
    TCanvas* Canvas();

private:
    // Its pixels and canvas, which the layer reaches through ImplOf
    // (platform/internal/QtAccess.h).
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    friend Impl& ImplOf(TBitmap& bitmap);
    friend const Impl& ImplOf(const TBitmap& bitmap);
};

// What a TImage shows: nothing, or a bitmap.
class TPicture {
public:
    TPicture();
    ~TPicture();

    // Reads a Windows bitmap file (UTF-8 path). On success the new bitmap
    // replaces the picture; on failure the picture is left as it was and
    // EFOpenError, EInvalidGraphic or EReadError is thrown. A file of zero
    // bytes gives an empty bitmap and no error. Only the part of the file's
    // picture that SetKeptSize names is read, from its top-left corner.
    void LoadFromFile(const std::string& path);
    // How much of a picture LoadFromFile keeps, asked at each load: the image
    // control that shows the picture keeps its own size, as it shows no more.
    // Unset, a load keeps the whole picture.
    void SetKeptSize(std::function<TSize()> kept);
    // Empties the picture when source is null, else copies source's bitmap.
    void Assign(const TPicture* source);
    bool Empty() const; // no graphic at all
    TBitmap* Bitmap(); // the graphic; creates an empty bitmap when there is none
    void SetOnChange(std::function<void()> handler);

private:
    void Changed();
    std::unique_ptr<TBitmap> m_bitmap;
    std::function<void()> m_on_change;
    std::function<TSize()> m_kept;
};

// Copies the w x h block at (sx, sy) of src to (x, y) of dest. Source pixels
// outside src's surface copy as white; what falls outside dest is cut off.
// Returns false when a handle is null or rop is not SRCCOPY.
bool BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);

// Copies the sw x sh block at (sx, sy) of src scaled to the dw x dh block at
// (x, y) of dest. Reductions follow the default stretch mode: the source rows
// and columns that fall into one destination pixel are merged by a bitwise AND
// of their colour values, so dark wins. Destination pixel i takes the source
// span from floor(i * s / d) up to (not including) floor((i + 1) * s / d);
// an enlargement repeats the source pixel floor(i * s / d). Returns false when
// a handle is null, rop is not SRCCOPY or a size is negative (no mirroring).
// For a tile reduced from 29 x 39 to 21 x 28 that drops the source columns
// 3 7 10 14 18 21 25 28 and the rows 3 7 10 14 17 21 24 28 31 35 38, each
// ANDed into the pixel before it.
bool StretchBlt(HDC dest, int x, int y, int dw, int dh, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
