/*
 * Builds the window in code and ties its events to the form's handlers. The constructor sets the
 * form's own properties, creates the controls at fixed places, aligns them and binds the events
 * last. FormCreate, reached through OnCreate, then loads the sheet into Image1, from which both
 * the hand strip and the result rows copy their tiles.
 */
#include "ui/Unit1.h"

#include "platform/SysUtils.h"

TForm1* Form1 = nullptr;

namespace {

const TFont kWindowFont { "ＭＳ Ｐゴシック", 12, clWindowText, 0 };
const TFont kLabelFont { "ＭＳ Ｐゴシック", 12, clWindowText, fsBold };

}

TForm1::TForm1(TComponent* Owner)
    : TForm(Owner)
{
    Name = "Form1";
    SetLeft(206);
    SetTop(107);
    SetClientSize(429, 374);
    SetCaption("Torvanel");
    SetBorderStyle(bsSizeable);
    SetBorderIcons(biSystemMenu | biMinimize | biMaximize);
    SetColor(clGreen);
    SetParentFont(false);
    SetFont(kWindowFont);
    SetAutoScroll(false);
    SetScaled(false);
    SetIcon("MAINICON");

    Bevel1 = new TBevel(this);
    Bevel1->Name = "Bevel1";
    Bevel1->SetParent(this);
    // Three bands fill the client height of 374: the panel ends at 177, this bevel at 177 + 56 =
    // 233, and the scroll box takes the remaining 141.
    Bevel1->SetBounds(0, 177, 429, 56);

    PaintBox1 = new TPaintBox(this);
    PaintBox1->Name = "PaintBox1";
    PaintBox1->SetParent(this);
    // Lies within the bevel's band, 8 pixels below its top, and gets no alignment, so it keeps
    // these bounds. The height is that of one sheet cell, 39.
    PaintBox1->SetBounds(8, 185, 405, 39);

    Panel1 = new TPanel(this);
    Panel1->Name = "Panel1";
    Panel1->SetParent(this);
    Panel1->SetBounds(0, 0, 429, 177);
    Panel1->SetBevelOuter(TPanel::bvNone);
    Panel1->SetCaption("");
    Panel1->SetColor(clBtnFace);
    Panel1->SetTabOrder(0);
    Panel1->SetTabStop(false);

    Image1 = new TImage(this);
    Image1->Name = "Image1";
    Image1->SetParent(Panel1);
    // The form owns this control but Panel1 is its parent, so the place is relative to the panel.
    // The size must equal kSheetWidth x kSheetHeight: Image1MouseDown divides the mouse position
    // by the cell size to find the kind.
    Image1->SetBounds(11, 11, 261, 156);

    Label1 = new TLabel(this);
    Label1->Name = "Label1";
    Label1->SetParent(Panel1);
    Label1->SetBounds(286, 32, 133, 12);
    Label1->SetParentFont(false);
    Label1->SetFont(kLabelFont);
    Label1->SetCaption("Torvanel 開発チーム");
    Label1->SetAutoSize(true);

    Label2 = new TLabel(this);
    Label2->Name = "Label2";
    Label2->SetParent(Panel1);
    Label2->SetBounds(294, 16, 29, 12);
    Label2->SetParentFont(false);
    Label2->SetFont(kLabelFont);
    Label2->SetCaption("2026");
    Label2->SetAutoSize(true);

    Btnclear = new TButton(this);
    Btnclear->Name = "Btnclear";
    Btnclear->SetParent(Panel1);
    Btnclear->SetBounds(288, 112, 65, 49);
    Btnclear->SetCaption("消し");
    // Tab orders count within one parent: the two buttons and the check box are 0 to 2 inside
    // Panel1, while Panel1 and ScrollBox1 are 0 and 1 in the form.
    Btnclear->SetTabOrder(0);

    Button1 = new TButton(this);
    Button1->Name = "Button1";
    Button1->SetParent(Panel1);
    Button1->SetBounds(352, 112, 65, 49);
    Button1->SetCaption("おす");
    Button1->SetTabOrder(1);

    CheckBox1 = new TCheckBox(this);
    CheckBox1->Name = "CheckBox1";
    CheckBox1->SetParent(Panel1);
    CheckBox1->SetBounds(294, 88, 97, 17);
    CheckBox1->SetCaption("フリテンあり");
    CheckBox1->SetChecked(false);
    CheckBox1->SetTabOrder(2);

    ScrollBox1 = new TScrollBox(this);
    ScrollBox1->Name = "ScrollBox1";
    ScrollBox1->SetParent(this);
    ScrollBox1->SetBounds(0, 233, 429, 141);
    ScrollBox1->SetColor(clGreen);
    ScrollBox1->SetHorzScrollBarVisible(false);
    ScrollBox1->SetTabOrder(1);
    ScrollBox1->SetTabStop(false);

    Image2 = new TImage(this);
    Image2->Name = "Image2";
    Image2->SetParent(ScrollBox1);
    // Only a starting size; BtncalcClik sets new bounds before it draws.
    Image2->SetBounds(0, 0, 65, 59);

    // The alignments go on once every control stands at its place, so that
    // the top-aligned controls stack in the order of their tops.
    Panel1->SetAlign(alTop);
    Bevel1->SetAlign(alTop);
    ScrollBox1->SetAlign(alClient);
    Realign();

    SetActiveControl(Btnclear);

    // Each lambda captures this form, so the handlers work on its State and controls.
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnPaint = [this](TObject* Sender) { FormPaint(Sender); };
    Image1->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        Image1MouseDown(Sender, Button, Shift, X, Y);
    };
    PaintBox1->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        PaintBox1MouseDown(Sender, Button, Shift, X, Y);
    };
    Btnclear->OnClick = [this](TObject* Sender) { BtnclearClick(Sender); };
    Button1->OnClick = [this](TObject* Sender) { BtncalcClik(Sender); };
}

void TForm1::FormCreate(TObject*)
{
    State.TileCount = 0;
    Image1->Picture()->LoadFromFile(ExtractFilePath(ParamStr(0)) + "pai.bmp");
}
