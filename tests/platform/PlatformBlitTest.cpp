// BitBlt and StretchBlt pixel by pixel on small bitmaps.

#include "PlatformTestUtil.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr int kSourceW = 6;
constexpr int kSourceH = 5;
constexpr int kDestW = 8;
constexpr int kDestH = 7;

// What a plain block copy must leave at (u, v) of a destination that held
// kMarker: the source pixel the block puts there, white where that lies
// outside the source, the marker outside the block.
TColor ExpectedCopy(int u, int v, int x, int y, int w, int h, int sx, int sy)
{
    if (u < x || u >= x + w || v < y || v >= y + h)
        return kMarker;
    const int su = sx + (u - x);
    const int sv = sy + (v - y);
    if (su < 0 || su >= kSourceW || sv < 0 || sv >= kSourceH)
        return clWhite;
    return PatternPixel(su, sv);
}

struct BlitCase {
    const char* name;
    int x, y, w, h, sx, sy;
};

constexpr BlitCase kBlits[] = {
    { "InsideBoth", 4, 3, 3, 2, 1, 2 },
    { "WholeSource", 1, 1, kSourceW, kSourceH, 0, 0 },
    { "CutAtLeftEdge", -2, 1, 4, 3, 0, 0 },
    { "CutAtTopEdge", 2, -3, 3, 5, 1, 0 },
    { "CutAtRightEdge", 6, 2, 4, 2, 0, 0 },
    { "CutAtBottomEdge", 1, 5, 3, 4, 2, 0 },
    { "CutAtAllFourEdges", -1, -1, 10, 9, 0, 0 },
    { "FarOutsideDest", -20, 40, 3, 3, 0, 0 },
    { "SourceLeftAndAboveIsWhite", 0, 0, 4, 4, -2, -1 },
    { "SourceRightAndBelowIsWhite", 2, 2, 5, 5, 4, 3 },
    { "SourceWhollyOutside", 1, 1, 3, 3, 30, 30 },
    { "EmptyBlock", 2, 2, 0, 3, 0, 0 },
};

TEST(BitBlt, CopiesTheBlockAndCutsAtTheDestinationEdges)
{
    auto source = PatternBitmap(kSourceW, kSourceH);
    for (const auto& c : kBlits) {
        SCOPED_TRACE(c.name);
        auto dest = FilledBitmap(kDestW, kDestH, kMarker);
        ASSERT_TRUE(BitBlt(dest->Canvas()->Handle(), c.x, c.y, c.w, c.h, source->Canvas()->Handle(), c.sx, c.sy, SRCCOPY));
        for (int v = 0; v < kDestH; ++v)
            for (int u = 0; u < kDestW; ++u)
                ASSERT_EQ(dest->Pixel(u, v), ExpectedCopy(u, v, c.x, c.y, c.w, c.h, c.sx, c.sy)) << "at " << u << "," << v;
    }
}

TEST(BitBlt, OverlappingCopyInOneBitmapReadsTheOldPixels)
{
    auto bitmap = PatternBitmap(kSourceW, kSourceH);
    HDC dc = bitmap->Canvas()->Handle();
    ASSERT_TRUE(BitBlt(dc, 1, 1, kSourceW - 1, kSourceH - 1, dc, 0, 0, SRCCOPY));
    for (int v = 1; v < kSourceH; ++v)
        for (int u = 1; u < kSourceW; ++u)
            ASSERT_EQ(bitmap->Pixel(u, v), PatternPixel(u - 1, v - 1)) << "at " << u << "," << v;
}

TEST(BitBlt, RefusesNullHandlesAndOtherRasterOperations)
{
    constexpr DWORD kSrcPaint = 0x00EE0086;
    auto source = PatternBitmap(kSourceW, kSourceH);
    auto dest = FilledBitmap(kDestW, kDestH, kMarker);
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 2, 2, source->Canvas()->Handle(), 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dest->Canvas()->Handle(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dest->Canvas()->Handle(), 0, 0, 2, 2, source->Canvas()->Handle(), 0, 0, kSrcPaint));
    EXPECT_FALSE(StretchBlt(dest->Canvas()->Handle(), 0, 0, 2, 2, source->Canvas()->Handle(), 0, 0, 4, 4, kSrcPaint));
    EXPECT_EQ(dest->Pixel(0, 0), kMarker);
    EXPECT_EQ(dest->Pixel(1, 1), kMarker);
}

TEST(BitBlt, FromAnEmptyBitmapCopiesWhite)
{
    TBitmap empty;
    auto dest = FilledBitmap(kDestW, kDestH, kMarker);
    ASSERT_TRUE(BitBlt(dest->Canvas()->Handle(), 1, 1, 3, 2, empty.Canvas()->Handle(), 0, 0, SRCCOPY));
    EXPECT_EQ(dest->Pixel(1, 1), clWhite);
    EXPECT_EQ(dest->Pixel(3, 2), clWhite);
    EXPECT_EQ(dest->Pixel(4, 2), kMarker);
    EXPECT_EQ(dest->Pixel(1, 3), kMarker);
}

// The sheet cell's reduction, 29 x 39 to 21 x 28: the destination column (row)
// that each source column (row) lands in. A destination pixel that takes two
// source columns or rows keeps the first and merges in the dropped one.
// Dropped columns: 3 7 10 14 18 21 25 28. Dropped rows: 3 7 10 14 17 21 24 28 31 35 38.
constexpr std::array<int, 29> kColumnInto { 0, 1, 2, 2, 3, 4, 5, 5, 6, 7, 7, 8, 9, 10, 10, 11, 12, 13, 13, 14, 15,
    15, 16, 17, 18, 18, 19, 20, 20 };
constexpr std::array<int, 39> kRowInto { 0, 1, 2, 2, 3, 4, 5, 5, 6, 7, 7, 8, 9, 10, 10, 11, 12, 12, 13, 14, 15, 15,
    16, 17, 17, 18, 19, 20, 20, 21, 22, 22, 23, 24, 25, 25, 26, 27, 27 };

constexpr int kCellW = 29;
constexpr int kCellH = 39;
constexpr int kSmallW = 21;
constexpr int kSmallH = 28;

TEST(StretchBlt, EachSourceColumnOfTheCellLandsInItsDestinationColumn)
{
    // One dark column on white: only the destination column it falls into
    // turns dark, whether the column is kept or merged into its neighbour.
    for (int c = 0; c < kCellW; ++c) {
        SCOPED_TRACE("source column " + std::to_string(c));
        auto cell = FilledBitmap(kCellW, kCellH, clWhite);
        for (int y = 0; y < kCellH; ++y)
            SetPixel(*cell, c, y, RGBColor(0x20, 0x30, 0x40));
        auto dest = FilledBitmap(kSmallW, kSmallH, kMarker);
        ASSERT_TRUE(StretchBlt(dest->Canvas()->Handle(), 0, 0, kSmallW, kSmallH, cell->Canvas()->Handle(), 0, 0, kCellW, kCellH, SRCCOPY));
        for (int v = 0; v < kSmallH; ++v)
            for (int u = 0; u < kSmallW; ++u)
                ASSERT_EQ(dest->Pixel(u, v), u == kColumnInto[c] ? RGBColor(0x20, 0x30, 0x40) : clWhite) << "at " << u << "," << v;
    }
}

TEST(StretchBlt, EachSourceRowOfTheCellLandsInItsDestinationRow)
{
    for (int r = 0; r < kCellH; ++r) {
        SCOPED_TRACE("source row " + std::to_string(r));
        auto cell = FilledBitmap(kCellW, kCellH, clWhite);
        for (int x = 0; x < kCellW; ++x)
            SetPixel(*cell, x, r, clBlack);
        auto dest = FilledBitmap(kSmallW, kSmallH, kMarker);
        ASSERT_TRUE(StretchBlt(dest->Canvas()->Handle(), 0, 0, kSmallW, kSmallH, cell->Canvas()->Handle(), 0, 0, kCellW, kCellH, SRCCOPY));
        for (int v = 0; v < kSmallH; ++v)
            for (int u = 0; u < kSmallW; ++u)
                ASSERT_EQ(dest->Pixel(u, v), v == kRowInto[r] ? clBlack : clWhite) << "at " << u << "," << v;
    }
}

TEST(StretchBlt, MergedPixelsAreTheAndOfTheirColours)
{
    // Destination (2, 2) takes source columns 2-3 and rows 2-3: four colours
    // whose AND is none of them.
    auto cell = FilledBitmap(kCellW, kCellH, clWhite);
    SetPixel(*cell, 2, 2, RGBColor(0xf0, 0xff, 0x3c));
    SetPixel(*cell, 3, 2, RGBColor(0xff, 0x0f, 0xff));
    SetPixel(*cell, 2, 3, RGBColor(0x7f, 0xff, 0xf6));
    SetPixel(*cell, 3, 3, RGBColor(0xff, 0xff, 0xff));
    // A kept pixel alone (destination (0, 0) = source (0, 0)) is copied as it is.
    SetPixel(*cell, 0, 0, RGBColor(0x11, 0x22, 0x33));
    auto dest = FilledBitmap(kSmallW, kSmallH, kMarker);
    ASSERT_TRUE(StretchBlt(dest->Canvas()->Handle(), 0, 0, kSmallW, kSmallH, cell->Canvas()->Handle(), 0, 0, kCellW, kCellH, SRCCOPY));
    EXPECT_EQ(dest->Pixel(2, 2), RGBColor(0x70, 0x0f, 0x34));
    EXPECT_EQ(dest->Pixel(0, 0), RGBColor(0x11, 0x22, 0x33));
    EXPECT_EQ(dest->Pixel(1, 1), clWhite);
}

TEST(StretchBlt, TakesTheCellAtItsOffsetInTheSheet)
{
    // A 2 x 2 sheet of cells, the copy of cell (1, 1) must not reach into the
    // cells beside it: they are black, the cell is the pattern.
    auto sheet = FilledBitmap(2 * kCellW, 2 * kCellH, clBlack);
    for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x)
            SetPixel(*sheet, kCellW + x, kCellH + y, RGBColor(0xff, 0xff, 0x80 + x));
    auto dest = FilledBitmap(kSmallW, kSmallH, kMarker);
    ASSERT_TRUE(StretchBlt(dest->Canvas()->Handle(), 0, 0, kSmallW, kSmallH, sheet->Canvas()->Handle(), kCellW, kCellH, kCellW, kCellH, SRCCOPY));
    for (int u = 0; u < kSmallW; ++u) {
        // The AND of the columns a destination column takes.
        int blue = 0xff;
        for (int c = 0; c < kCellW; ++c)
            if (kColumnInto[c] == u)
                blue &= 0x80 + c;
        for (int v = 0; v < kSmallH; ++v)
            ASSERT_EQ(dest->Pixel(u, v), RGBColor(0xff, 0xff, blue)) << "at " << u << "," << v;
    }
}

TEST(StretchBlt, EnlargementRepeatsTheNearestSourcePixel)
{
    auto source = PatternBitmap(3, 2);
    auto dest = FilledBitmap(7, 5, kMarker);
    ASSERT_TRUE(StretchBlt(dest->Canvas()->Handle(), 0, 0, 6, 4, source->Canvas()->Handle(), 0, 0, 3, 2, SRCCOPY));
    for (int v = 0; v < 5; ++v)
        for (int u = 0; u < 7; ++u)
            ASSERT_EQ(dest->Pixel(u, v), u < 6 && v < 4 ? PatternPixel(u / 2, v / 2) : kMarker) << "at " << u << "," << v;
}

struct StretchCutCase {
    const char* name;
    int x, y;
};

constexpr StretchCutCase kStretchCuts[] = {
    { "CutAtLeftAndTop", -5, -7 },
    { "CutAtRightAndBottom", 12, 20 },
};

TEST(StretchBlt, CuttingAtTheDestinationEdgesKeepsTheMapping)
{
    auto cell = PatternBitmap(kCellW, kCellH);
    auto whole = FilledBitmap(kSmallW, kSmallH, kMarker);
    ASSERT_TRUE(StretchBlt(whole->Canvas()->Handle(), 0, 0, kSmallW, kSmallH, cell->Canvas()->Handle(), 0, 0, kCellW, kCellH, SRCCOPY));
    for (const auto& c : kStretchCuts) {
        SCOPED_TRACE(c.name);
        auto dest = FilledBitmap(kSmallW + 4, kSmallH + 4, kMarker);
        ASSERT_TRUE(StretchBlt(dest->Canvas()->Handle(), c.x, c.y, kSmallW, kSmallH, cell->Canvas()->Handle(), 0, 0, kCellW, kCellH, SRCCOPY));
        for (int v = 0; v < dest->Height(); ++v)
            for (int u = 0; u < dest->Width(); ++u) {
                const int wu = u - c.x;
                const int wv = v - c.y;
                const bool inside = wu >= 0 && wu < kSmallW && wv >= 0 && wv < kSmallH;
                ASSERT_EQ(dest->Pixel(u, v), inside ? whole->Pixel(wu, wv) : kMarker) << "at " << u << "," << v;
            }
    }
}

TEST(StretchBlt, SourceOutsideTheBitmapIsWhite)
{
    // A 10 x 10 block taken half beyond a 6 x 5 source, at full size: the
    // part beyond is white, and white leaves the AND of a reduction alone.
    auto source = PatternBitmap(kSourceW, kSourceH);
    auto dest = FilledBitmap(kDestW, kDestH, kMarker);
    ASSERT_TRUE(StretchBlt(dest->Canvas()->Handle(), 0, 0, 8, 7, source->Canvas()->Handle(), 2, 1, 8, 7, SRCCOPY));
    for (int v = 0; v < kDestH; ++v)
        for (int u = 0; u < kDestW; ++u)
            ASSERT_EQ(dest->Pixel(u, v), ExpectedCopy(u, v, 0, 0, 8, 7, 2, 1)) << "at " << u << "," << v;

    auto black = FilledBitmap(2, 2, clBlack);
    auto small = FilledBitmap(2, 2, kMarker);
    ASSERT_TRUE(StretchBlt(small->Canvas()->Handle(), 0, 0, 2, 2, black->Canvas()->Handle(), 1, 1, 4, 4, SRCCOPY));
    EXPECT_EQ(small->Pixel(0, 0), clBlack); // source 1..2 x 1..2: one black pixel
    EXPECT_EQ(small->Pixel(1, 0), clWhite); // source 3..4 x 1..2: beyond the source
    EXPECT_EQ(small->Pixel(1, 1), clWhite);
}

TEST(StretchBlt, AChangedSourceIsReadAfresh)
{
    // The same block of the same bitmap taken again after its pixels changed
    // (through its canvas, and pixel by pixel) shows the new pixels.
    auto cell = PatternBitmap(kCellW, kCellH);
    auto first = FilledBitmap(kSmallW, kSmallH, kMarker);
    ASSERT_TRUE(StretchBlt(first->Canvas()->Handle(), 0, 0, kSmallW, kSmallH, cell->Canvas()->Handle(), 0, 0, kCellW, kCellH, SRCCOPY));
    cell->Canvas()->Brush.Color = clBlack;
    cell->Canvas()->FillRect(Rect(0, 0, kCellW, 5));
    auto second = FilledBitmap(kSmallW, kSmallH, kMarker);
    ASSERT_TRUE(StretchBlt(second->Canvas()->Handle(), 0, 0, kSmallW, kSmallH, cell->Canvas()->Handle(), 0, 0, kCellW, kCellH, SRCCOPY));
    SetPixel(*cell, kCellW - 1, kCellH - 1, clBlack);
    auto third = FilledBitmap(kSmallW, kSmallH, kMarker);
    ASSERT_TRUE(StretchBlt(third->Canvas()->Handle(), 0, 0, kSmallW, kSmallH, cell->Canvas()->Handle(), 0, 0, kCellW, kCellH, SRCCOPY));
    EXPECT_NE(first->Pixel(0, 0), clBlack);
    EXPECT_EQ(second->Pixel(0, 0), clBlack);
    EXPECT_EQ(second->Pixel(0, kSmallH - 1), first->Pixel(0, kSmallH - 1));
    EXPECT_NE(second->Pixel(kSmallW - 1, kSmallH - 1), clBlack);
    EXPECT_EQ(third->Pixel(kSmallW - 1, kSmallH - 1), clBlack);

    // Another bitmap of the same size is its own source.
    auto other = FilledBitmap(kCellW, kCellH, clGreen);
    auto fourth = FilledBitmap(kSmallW, kSmallH, kMarker);
    ASSERT_TRUE(StretchBlt(fourth->Canvas()->Handle(), 0, 0, kSmallW, kSmallH, other->Canvas()->Handle(), 0, 0, kCellW, kCellH, SRCCOPY));
    EXPECT_EQ(fourth->Pixel(3, 3), clGreen);
}

} // namespace
