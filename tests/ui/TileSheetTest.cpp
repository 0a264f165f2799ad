#include "tests/ui/FormFixture.h"

#include "platform/internal/QtAccess.h"

#include <gtest/gtest.h>

namespace {

class TileSheet : public ShownFormTest {
protected:
    void SetUp() override
    {
        // GoogleTest calls only the overriding SetUp, so the base's has to be called here, before
        // the form is used.
        ShownFormTest::SetUp();
        InstallCraftedSheet(*form);
    }
};

struct Place {
    const char* name;
    int x;
    int y;
};

// With the full-size tile on a 40 x 50 bitmap, the third place leaves 26 columns and 35 rows
// visible, the last 20 of each.
constexpr Place kPlaces[] = {
    { "Origin", 0, 0 },
    { "Inside", 5, 7 },
    { "CutLeftAndTop", -3, -4 },
    { "CutRightAndBottom", 20, 30 },
};

// DrawTile copies cell n pixel for pixel to (x, y) and touches nothing else;
// the destination's edges cut it.
TEST_F(TileSheet, DrawTileCopiesTheCell)
{
    for (const Place& p : kPlaces) {
        for (int n = 0; n <= TForm1::BlankCell; ++n) {
            SCOPED_TRACE(std::string(p.name) + " cell " + std::to_string(n));
            // A fresh bitmap for each cell keeps an earlier drawing from hiding a pixel that was
            // missed.
            TBitmap dest;
            dest.SetSize(40, 50);
            form->DrawTile(dest.Canvas(), p.x, p.y, n);
            int wrong = 0;
            for (int y = 0; y < 50; ++y)
                for (int x = 0; x < 40; ++x) {
                    const int cx = x - p.x, cy = y - p.y;
                    const bool inside = cx >= 0 && cx < 29 && cy >= 0 && cy < 39;
                    const TColor want = inside ? CraftedPixel(29 * (n % 9) + cx, 39 * (n / 9) + cy) : clWhite;
                    wrong += dest.Pixel(x, y) != want;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// DrawSmallTile reduces the cell to 21 x 28: each pixel is the AND of the
// cell's columns floor(21i/29)... and rows that fall into it (dark wins).
TEST_F(TileSheet, DrawSmallTileReducesTheCell)
{
    for (const Place& p : kPlaces) {
        for (int n = 0; n <= TForm1::BlankCell; ++n) {
            SCOPED_TRACE(std::string(p.name) + " cell " + std::to_string(n));
            TBitmap dest;
            dest.SetSize(30, 40);
            form->DrawSmallTile(dest.Canvas(), p.x, p.y, n);
            int wrong = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 30; ++x) {
                    const int i = x - p.x, j = y - p.y;
                    TColor want = clWhite;
                    if (i >= 0 && i < 21 && j >= 0 && j < 28) {
                        // All bits set is the neutral start for the AND below.
                        want = 0xffffffu;
                        // Row j = 2 covers sheet rows 2 and 3 (78 / 28 to 117 / 28), while j = 1
                        // covers row 1 alone. Each range starts where the last ended, so no row is
                        // skipped or used twice.
                        for (int sy = j * 39 / 28; sy < (j + 1) * 39 / 28; ++sy)
                            for (int sx = i * 29 / 21; sx < (i + 1) * 29 / 21; ++sx)
                                want &= CraftedPixel(29 * (n % 9) + sx, 39 * (n / 9) + sy);
                    }
                    wrong += dest.Pixel(x, y) != want;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

}
