#include "ui/Unit1.h"

namespace {

constexpr int kCellWidth = 29;
constexpr int kCellHeight = 39;
constexpr int kSmallWidth = 21;
constexpr int kSmallHeight = 28;
constexpr int kSheetColumns = 9;

}

void TForm1::DrawTile(TCanvas* dest, int x, int y, int n)
{
    BitBlt(dest->Handle(), x, y, kCellWidth, kCellHeight, Image1->Canvas()->Handle(),
        kCellWidth * (n % kSheetColumns), kCellHeight * (n / kSheetColumns), SRCCOPY);
}

void TForm1::DrawSmallTile(TCanvas* dest, int x, int y, int n)
{
    StretchBlt(dest->Handle(), x, y, kSmallWidth, kSmallHeight, Image1->Canvas()->Handle(),
        kCellWidth * (n % kSheetColumns), kCellHeight * (n / kSheetColumns), kCellWidth, kCellHeight, SRCCOPY);
}
