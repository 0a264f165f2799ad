// The default art as the build wrote it: the sheet's file layout, and that
// its cells are the distinct faces the window copies from.
#include "analysis/Tiles.h"
#include "platform/BmpFile.h"
#include "tests/support/Images.h"
#include "ui/TileGeometry.h"

#include <QImage>
#include <climits>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

QImage Cell(const QImage& sheet, int n)
{
    return sheet.copy(kCellWidth * (n % kSheetColumns), kCellHeight * (n / kSheetColumns), kCellWidth, kCellHeight);
}

// Pixels light enough to be a tile's ivory face.
int FacePixels(const QImage& cell)
{
    int count = 0;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) {
            const QRgb p = cell.pixel(x, y);
            count += qRed(p) > 225 && qGreen(p) > 215 && qBlue(p) > 185;
        }
    return count;
}

std::string CellName(int n)
{
    static const char* kHonours[] = { "1z", "2z", "3z", "4z", "5z", "6z", "7z", "blank", "unused" };
    if (n >= 27)
        return kHonours[n - 27];
    return std::to_string(n % 9 + 1) + kSuitLetters[static_cast<std::size_t>(n / 9)];
}

TEST(TileSheet, IsA24BitBottomUpSheetOfNineByFourCells)
{
    std::ifstream in(TORVANEL_SHEET_PATH, std::ios::binary);
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(file[14], 40); // info header
    EXPECT_EQ(file[28], 24);
    EXPECT_LT(file[25], 0x80); // positive height: bottom-up
    const QImage sheet = ReadBmpFile(TORVANEL_SHEET_PATH, QSize(INT_MAX, INT_MAX));
    EXPECT_EQ(sheet.width(), 9 * kCellWidth);
    EXPECT_EQ(sheet.height(), 4 * kCellHeight);
}

TEST(TileSheet, EveryCellShowsItsOwnFace)
{
    const QImage sheet = ReadBmpFile(TORVANEL_SHEET_PATH, QSize(INT_MAX, INT_MAX));
    ASSERT_FALSE(sheet.isNull());
    // Two faces that differ in fewer pixels than this would be hard to tell
    // apart; 1m and 2m differ by one short stroke, well above it.
    constexpr int kMinimumDifference = 15;
    for (int a = 0; a <= 34; ++a)
        for (int b = a + 1; b <= 34; ++b) {
            SCOPED_TRACE(CellName(a) + " and " + CellName(b));
            EXPECT_GE(DifferentPixels(Cell(sheet, a), Cell(sheet, b)), kMinimumDifference);
        }
}

TEST(TileSheet, TilesAreIvoryFacesAndTheBlankIsNot)
{
    const QImage sheet = ReadBmpFile(TORVANEL_SHEET_PATH, QSize(INT_MAX, INT_MAX));
    ASSERT_FALSE(sheet.isNull());
    const int cell_pixels = kCellWidth * kCellHeight;
    for (int n = 0; n < 34; ++n) {
        SCOPED_TRACE(CellName(n));
        EXPECT_GT(FacePixels(Cell(sheet, n)), cell_pixels / 4);
    }
    // The empty place must never pass for a White Dragon, the emptiest tile.
    EXPECT_LT(FacePixels(Cell(sheet, 34)), cell_pixels / 20);
    EXPECT_GT(DifferentPixels(Cell(sheet, 34), Cell(sheet, 31)), cell_pixels / 2);
}

TEST(TileSheet, TheUnusedCellIsOnePlainColour)
{
    const QImage cell = Cell(ReadBmpFile(TORVANEL_SHEET_PATH, QSize(INT_MAX, INT_MAX)), 35);
    QImage plain(cell.size(), cell.format());
    plain.fill(cell.pixel(0, 0));
    EXPECT_EQ(DifferentPixels(cell, plain), 0);
}

TEST(TileSheet, TheIconIs32By32InSixteenColours)
{
    const QImage icon(QString::fromUtf8(TORVANEL_ICON_PATH));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.format(), QImage::Format_Indexed8);
    EXPECT_LE(icon.colorCount(), 16);
}

} // namespace
