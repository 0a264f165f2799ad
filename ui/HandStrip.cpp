#include "ui/Unit1.h"

#include "ui/TileGeometry.h"

namespace {

// The strip is one pixel short of 14 slots, so slot 13 shows all but its
// last column.
constexpr int kStripSlots = 14;

}

void TForm1::Image1MouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // Presses outside the sheet go through the same arithmetic; C++ division
    // truncates toward zero, and the hand refuses what is not a kind.
    const int k = X / kCellWidth + kSheetColumns * (Y / kCellHeight);
    if (Button == mbLeft) {
        if (State.AddTile(k))
            PaintBox1->Invalidate();
    } else {
        State.RemoveTile(k);
        PaintBox1->Invalidate();
    }
}

void TForm1::PaintBox1MouseDown(TObject*, TMouseButton Button, TShiftState, int X, int)
{
    if (Button != mbRight)
        return;
    if (State.RemoveAtSlot(X / kCellWidth))
        PaintBox1->Invalidate();
}

void TForm1::BtnclearClick(TObject*)
{
    State.ClearHand();
    // Back at the top first, so that the zero bounds are the result area's
    // origin and the next picture starts there.
    ScrollBox1->SetVertScrollPosition(0);
    Image2->SetBoundsRect(Rect(0, 0, 0, 0));
    Image2->Picture()->Assign(nullptr);
    PaintBox1->Invalidate();
}

void TForm1::FormPaint(TObject*)
{
    TCanvas* strip = PaintBox1->Canvas();
    int s = 0;
    for (int k = 0; k < kTileKinds; ++k) {
        for (int copy = 0; copy < State.Hand[k]; ++copy) {
            DrawTile(strip, kCellWidth * s, 0, k);
            ++s;
        }
    }
    for (int t = s; t < kStripSlots; ++t)
        DrawTile(strip, kCellWidth * t, 0, BlankCell);
}
