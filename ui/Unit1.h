#pragma once

#include "analysis/HandState.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"

// The program's one window: the tile sheet to click tiles into the hand, the
// clear and calculate buttons, the furiten switch, the hand strip and the
// scrolling result area. It owns its controls and the hand state for its
// whole life; every action is one of the handlers below, bound in the
// constructor, which builds the window's layout.
class TForm1 : public TForm {
public:
    TPanel* Panel1 = nullptr;
    TImage* Image1 = nullptr;
    TButton* Btnclear = nullptr;
    TButton* Button1 = nullptr;
    TPaintBox* PaintBox1 = nullptr;
    TBevel* Bevel1 = nullptr;
    TScrollBox* ScrollBox1 = nullptr;
    TImage* Image2 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;

    // Empties the hand and the result area; ResultHeight stays.
    void BtnclearClick(TObject* Sender);
    // Draws the whole hand strip from Hand, blank tiles in the free slots.
    void FormPaint(TObject* Sender);
    // Left adds the pressed kind, right or middle takes one away.
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Right takes away the tile in the pressed slot of the strip.
    void PaintBox1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Loads pai.bmp from the program's folder into the tile sheet, unguarded:
    // a load error leaves here and is reported by the window's creation.
    void FormCreate(TObject* Sender);
    // Prepares the result picture, calculates and draws the verdict.
    void BtncalcClik(TObject* Sender);

    explicit TForm1(TComponent* Owner);

    // Hand, TestHand, BaseHand, TileCount and ResultHeight.
    HandState State;

    // Copies sheet cell n (0..34) at full size, 29 x 39, to (x, y) of dest.
    void DrawTile(TCanvas* dest, int x, int y, int n);
    // Copies sheet cell n reduced to 21 x 28 to (x, y) of dest.
    void DrawSmallTile(TCanvas* dest, int x, int y, int n);

    // The sheet cell that shows an empty slot of the hand strip.
    static constexpr int BlankCell = 34;
};

extern TForm1* Form1;
