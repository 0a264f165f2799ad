/*
 * Copies single tiles out of the sheet held by Image1, in either size.
 */
#include "ui/Unit1.h"

#include "ui/TileGeometry.h"

void TForm1::DrawTile(TCanvas* dest, int x, int y, int n)
{
    // Cell 34 gives column 7, row 3, so its source corner is (203, 117).
    BitBlt(dest->Handle(), x, y, kCellWidth, kCellHeight, Image1->Canvas()->Handle(),
        kCellWidth * (n % kSheetColumns), kCellHeight * (n / kSheetColumns), SRCCOPY);
}

void TForm1::DrawSmallTile(TCanvas* dest, int x, int y, int n)
{
    StretchBlt(dest->Handle(), x, y, kSmallWidth, kSmallHeight, Image1->Canvas()->Handle(),
        kCellWidth * (n % kSheetColumns), kCellHeight * (n / kSheetColumns), kCellWidth, kCellHeight, SRCCOPY);
}
