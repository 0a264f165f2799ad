#include "ui/Unit1.h"

#include "ui/TileGeometry.h"

#include <cstddef>

namespace {

// A header and 13 rows: the largest outcome fills a picture made at the origin.
constexpr int kPreparedBottom = kHeaderHeight + 13 * kRowHeight;
constexpr int kDiscardOffset = 65;

}

void TForm1::BtncalcClik(TObject*)
{
    Image2->SetBoundsRect(Rect(Image2->Left(), Image2->Top(), ScrollBox1->Width() - 4, kPreparedBottom));
    TCanvas* c = Image2->Canvas();
    c->Font.Color = clWhite;
    c->Brush.Color = clGreen;
    c->FillRect(Image2->BoundsRect());

    const CalcOutcome outcome = State.Calculate(CheckBox1->Checked() ? FuritenRows::Shown : FuritenRows::Hidden);

    if (outcome.header == ResultHeader::Complete)
        c->TextOut(10, 2, "上がっています");
    else if (outcome.header == ResultHeader::NotWaiting)
        c->TextOut(10, 2, "聴牌していません");

    for (std::size_t r = 0; r < outcome.rows.size(); ++r) {
        const WaitRow& row = outcome.rows[r];
        const int y0 = outcome.header_height + kRowHeight * static_cast<int>(r);
        const int x = row.discard ? kDiscardOffset : 0;
        const int n = static_cast<int>(row.waits.size());
        for (int i = 0; i < n; ++i)
            DrawSmallTile(c, x + 2 + kSmallWidth * i, y0 + 2, row.waits[static_cast<std::size_t>(i)]);
        c->TextOut(x + 7 + kSmallWidth * n, y0 + 4, "待ち");
        if (row.discard) {
            DrawSmallTile(c, 2, y0 + 2, *row.discard);
            c->TextOut(23, y0 + 4, "切りで");
        }
    }

    Image2->SetHeight(outcome.image_height);
}
