/*
 * Compares screen grabs of the form with the tiles its hand strip should show, pixel for pixel.
 * SlotCells turns a hand's text into cell numbers, and ExpectStrip finds each cell in a sheet nine
 * cells wide and compares it with the grab. The expected colours come through SheetPixel, either
 * computed or read from the loaded bitmap. Each test changes the hand, calls Settle, and only then
 * grabs the form.
 */
#include "tests/ui/FormFixture.h"

#include "platform/Application.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kStripLeft = 8; // PaintBox1 in the form's client area
constexpr int kStripTop = 185;
constexpr int kStripWidth = 405;

// The strip order of a hand: kinds ascending, each repeated by its count;
// BlankCell fills the rest of the 14 slots.
std::vector<int> SlotCells(const char* mpsz)
{
    const TileCounts counts = Counts(mpsz);
    std::vector<int> cells;
    for (int k = 0; k < kTileKinds; ++k)
        for (int i = 0; i < counts[k]; ++i)
            cells.push_back(k);
    // The padding guarantees at least 14 entries, which ExpectStrip relies on when it indexes
    // slots 0 to 13.
    while (cells.size() < 14)
        cells.push_back(TForm1::BlankCell);
    return cells;
}

struct SheetPixel {
    // x and y count over the whole sheet, not within one cell.
    virtual ~SheetPixel() = default;
    virtual TColor At(int x, int y) const = 0;
};

// Every slot shows its cell from column 0 on; the strip ends after 405
// columns, so slot 13 shows 28 of its 29, and the green shows around it.
void ExpectStrip(const QImage& shot, const char* mpsz, const SheetPixel& sheet)
{
    const std::vector<int> cells = SlotCells(mpsz);
    for (int s = 0; s < 14; ++s) {
        const int cell = cells[static_cast<size_t>(s)];
        // Mismatches are counted per slot, so a wrong tile gives one failure instead of up to 29 *
        // 39 = 1131.
        int wrong = 0;
        for (int y = 0; y < 39; ++y) {
            for (int x = 0; x < 29 && 29 * s + x < kStripWidth; ++x) {
                // Cell 12, for example, is column 3 of row 1, so its pixels start at (87, 39) on
                // the sheet.
                const TColor want = sheet.At(29 * (cell % 9) + x, 39 * (cell / 9) + y);
                if (ColorAt(shot, kStripLeft + 29 * s + x, kStripTop + y) != want)
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "slot " << s << " should show cell " << cell << " for " << mpsz;
    }
    // The rows run from 184 to 224, one beyond the strip at each end, so these two columns cover
    // the corners too.
    for (int y = kStripTop - 1; y <= kStripTop + 39; ++y) {
        EXPECT_EQ(ColorAt(shot, kStripLeft + kStripWidth, y), clGreen) << "right of the strip, y " << y;
        EXPECT_EQ(ColorAt(shot, kStripLeft - 1, y), clGreen) << "left of the strip, y " << y;
    }
    for (int x = kStripLeft; x < kStripLeft + kStripWidth; ++x) {
        EXPECT_EQ(ColorAt(shot, x, kStripTop - 1), clGreen) << "above the strip, x " << x;
        EXPECT_EQ(ColorAt(shot, x, kStripTop + 39), clGreen) << "below the strip, x " << x;
    }
}

struct CraftedSheet : SheetPixel {
    TColor At(int x, int y) const override { return CraftedPixel(x, y); }
};

struct LoadedSheet : SheetPixel {
    explicit LoadedSheet(TBitmap* bitmap)
        : m_bitmap(bitmap)
    {
    }
    TColor At(int x, int y) const override { return m_bitmap->Pixel(x, y); }
    // Borrowed: the bitmap must outlive this object.
    TBitmap* m_bitmap;
};

struct StripCase {
    const char* name;
    const char* hand;
};

constexpr StripCase kStrips[] = {
    { "EmptyHandAllBlank", "" },
    { "OneTile", "7z" },
    { "ThirteenTilesAndAPartBlank", "1112345678999m" },
    { "FourteenTilesNoBlank", "123m456p789s11223z" },
    { "EveryRowOfTheSheet", "19m19p19s1234567z" },
    { "FourOfAKindTogether", "1111m9999p55s" },
};

class StripPixels : public ShownFormTest {
};

TEST_F(StripPixels, EachSlotShowsItsCellOfTheCraftedSheet)
{
    InstallCraftedSheet(*form);
    for (const StripCase& c : kStrips) {
        SCOPED_TRACE(c.name);
        // One form serves all the cases, so without this the tiles of the previous case would stay
        // in the hand.
        form->State.ClearHand();
        EnterHand(*form, c.hand);
        Settle();
        ExpectStrip(GrabForm(*form), c.hand, CraftedSheet {});
    }
}

TEST_F(StripPixels, TheLoadedSheetIsWhatTheStripShows)
{
    ASSERT_TRUE(CapturedErrors().empty()) << CapturedErrors().front().text;
    TBitmap* sheet = form->Image1->Picture()->Bitmap();
    // Nine columns of 29 and four rows of 39. A smaller sheet must stop the test here, before
    // ExpectStrip reads pixels outside it.
    ASSERT_EQ(sheet->Width(), 261);
    ASSERT_EQ(sheet->Height(), 156);
    EnterHand(*form, "123m456p789s11223z");
    Settle();
    ExpectStrip(GrabForm(*form), "123m456p789s11223z", LoadedSheet { sheet });
}

// A right press on the strip closes the gap: the tiles behind move left.
TEST_F(StripPixels, RightPressClosesUp)
{
    InstallCraftedSheet(*form);
    EnterHand(*form, "123m456p789s11223z");
    // Column 119 of the paint box lies in slot 4, which holds the fifth tile, 5p.
    Press(form->PaintBox1, mbRight, 29 * 4 + 3, 3);
    Settle();
    ExpectStrip(GrabForm(*form), "123m46p789s11223z", CraftedSheet {});
}

// The paint handler draws the strip and nothing else.
TEST_F(StripPixels, NothingOutsideTheStripChanges)
{
    InstallCraftedSheet(*form);
    Settle();
    QImage empty = GrabForm(*form);
    EnterHand(*form, "123m456p789s11223z");
    Settle();
    QImage full = GrabForm(*form);
    // The loops below index both images by the size of the second.
    ASSERT_EQ(empty.size(), full.size());
    int changed_outside = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x) {
            const bool in_strip = x >= kStripLeft && x < kStripLeft + kStripWidth && y >= kStripTop && y < kStripTop + 39;
            if (!in_strip && empty.pixel(x, y) != full.pixel(x, y))
                ++changed_outside;
        }
    EXPECT_EQ(changed_outside, 0);
}

}
