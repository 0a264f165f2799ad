#include "tests/ui/FormFixture.h"

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/internal/QtAccess.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QIcon>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class Window : public ShownFormTest {
};

struct Placement {
    const char* name;
    TControl* control;
    QRect bounds; // in the parent's client area
};

// Bounds at the starting client size of 429 x 374. The panel, bevel and scroll box stack without
// gaps: 177 + 56 = 233, and 233 + 141 = 374. PaintBox1 lies over the bevel's band but is placed
// relative to the form, while the controls inside Panel1 and ScrollBox1 count from their own
// parent. The two labels are left out, since their size depends on the font;
// LabelsSitWhereLaidOutAndFit checks them.
std::vector<Placement> Placements(TForm1& f)
{
    return {
        { "Bevel1", f.Bevel1, QRect(0, 177, 429, 56) },
        { "PaintBox1", f.PaintBox1, QRect(8, 185, 405, 39) },
        { "Panel1", f.Panel1, QRect(0, 0, 429, 177) },
        { "Image1", f.Image1, QRect(11, 11, 261, 156) },
        { "Btnclear", f.Btnclear, QRect(288, 112, 65, 49) },
        { "Button1", f.Button1, QRect(352, 112, 65, 49) },
        { "CheckBox1", f.CheckBox1, QRect(294, 88, 97, 17) },
        { "ScrollBox1", f.ScrollBox1, QRect(0, 233, 429, 141) },
        { "Image2", f.Image2, QRect(0, 0, 65, 59) },
    };
}

void ExpectPlacements(TForm1& form, int width, int height)
{
    for (const Placement& p : Placements(form)) {
        SCOPED_TRACE(p.name);
        QRect want = p.bounds;
        const std::string name = p.name;
        // The top-aligned controls take the client width; the scroll box
        // fills what they leave.
        if (name == "Panel1" || name == "Bevel1" || name == "ScrollBox1")
            want.setWidth(width);
        if (name == "ScrollBox1")
            want.setHeight(height - 233);
        TControl* control = p.control;
        EXPECT_EQ(WidgetOf(*control)->geometry(), want);
        EXPECT_EQ(control->BoundsRect(), Bounds(want.x(), want.y(), want.width(), want.height()));
    }
}

TEST_F(Window, FormSettings)
{
    QWidget* w = WidgetOf(*form);
    EXPECT_EQ(w->windowTitle().toStdString(), "Torvanel");
    EXPECT_EQ(w->size(), QSize(429, 374));
    EXPECT_EQ(w->pos(), QPoint(206, 107));
    EXPECT_EQ(form->ClientWidth(), 429);
    EXPECT_EQ(form->ClientHeight(), 374);
    EXPECT_NE(w->minimumSize(), w->maximumSize()) << "the window is sizeable";
    const Qt::WindowFlags flags = w->windowFlags();
    if (flags & Qt::CustomizeWindowHint) {
        EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
        EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
    }
    EXPECT_FALSE(w->windowIcon().isNull());
    EXPECT_FALSE(w->windowIcon().pixmap(32, 32).isNull());
}

TEST_F(Window, ControlsAtTheirBounds) { ExpectPlacements(*form, 429, 374); }

TEST_F(Window, ControlsAreNestedAsLaidOut)
{
    EXPECT_EQ(form->Panel1->Parent(), form.get());
    EXPECT_EQ(form->Bevel1->Parent(), form.get());
    EXPECT_EQ(form->PaintBox1->Parent(), form.get());
    EXPECT_EQ(form->ScrollBox1->Parent(), form.get());
    // The controls have different classes, and a braced list needs a single element type, hence
    // the casts.
    for (TControl* c : { static_cast<TControl*>(form->Image1), static_cast<TControl*>(form->Btnclear),
             static_cast<TControl*>(form->Button1), static_cast<TControl*>(form->CheckBox1),
             static_cast<TControl*>(form->Label1), static_cast<TControl*>(form->Label2) })
        EXPECT_EQ(c->Parent(), form->Panel1) << c->Name;
    EXPECT_EQ(form->Image2->Parent(), form->ScrollBox1);
    EXPECT_EQ(form->Panel1->Align(), alTop);
    EXPECT_EQ(form->Bevel1->Align(), alTop);
    EXPECT_EQ(form->ScrollBox1->Align(), alClient);
    EXPECT_TRUE(form->Image2->Picture()->Empty());
}

TEST_F(Window, LabelsSitWhereLaidOutAndFit)
{
    for (TLabel* label : { form->Label1, form->Label2 }) {
        SCOPED_TRACE(label->Name);
        EXPECT_FALSE(label->Caption().empty());
        const QRect g = WidgetOf(*label)->geometry();
        EXPECT_LE(g.right(), 418) << "inside the panel";
        EXPECT_GE(g.height(), 12);
    }
    EXPECT_EQ(WidgetOf(*form->Label1)->pos(), QPoint(286, 32));
    EXPECT_EQ(WidgetOf(*form->Label2)->pos(), QPoint(294, 16));
    EXPECT_LE(WidgetOf(*form->Label1)->width(), 133);
}

TEST_F(Window, Captions)
{
    EXPECT_EQ(static_cast<QPushButton*>(WidgetOf(*form->Btnclear))->text().toStdString(), "消し");
    EXPECT_EQ(static_cast<QPushButton*>(WidgetOf(*form->Button1))->text().toStdString(), "おす");
    auto* box = static_cast<QCheckBox*>(WidgetOf(*form->CheckBox1));
    EXPECT_EQ(box->text().toStdString(), "フリテンあり");
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(box->layoutDirection(), Qt::LeftToRight) << "the box left of the text";
    EXPECT_EQ(form->Panel1->Caption(), "");
}

// Accepts a family name with either the Latin or the Japanese spelling anywhere in it, so
// IPAGothic passes and Noto Sans CJK JP does not.
bool IsJapaneseGothic(const QString& family)
{
    return family.contains("Gothic", Qt::CaseInsensitive) || family.contains("ゴシック");
}

TEST_F(Window, Fonts)
{
    struct FontCase {
        const char* name;
        QWidget* widget;
        bool bold;
    };
    const FontCase cases[] = {
        { "Form1", WidgetOf(*form), false },
        { "Btnclear", WidgetOf(*form->Btnclear), false },
        { "Button1", WidgetOf(*form->Button1), false },
        { "CheckBox1", WidgetOf(*form->CheckBox1), false },
        { "Label1", WidgetOf(*form->Label1), true },
        { "Label2", WidgetOf(*form->Label2), true },
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QFontInfo info(c.widget->font());
        EXPECT_TRUE(IsJapaneseGothic(info.family())) << info.family().toStdString();
        EXPECT_EQ(info.pixelSize(), 12);
        EXPECT_EQ(info.bold(), c.bold);
        EXPECT_FALSE(info.italic());
    }
}

// Read off the screen: green band and result area, button-face panel, and
// the lowered frame of the bevel.
TEST_F(Window, Colours)
{
    const QImage shot = GrabForm(*form);
    // QColor::rgb() sets the alpha byte, which the mask removes before the comparison with
    // ColorAt.
    const TColor face = ToQColor(clBtnFace).rgb() & 0xffffffu;
    // If the panel's colour were green, counting green pixels in the panel would prove nothing.
    ASSERT_NE(face, clGreen);
    int green_in_panel = 0;
    for (int y = 0; y < 177; ++y)
        for (int x = 0; x < 429; ++x) {
            // The sheet covers x 11 to 271 and y 11 to 166 and is skipped, since its tiles may
            // contain green.
            const bool in_sheet = x >= 11 && x < 272 && y >= 11 && y < 167;
            if (!in_sheet && ColorAt(shot, x, y) == clGreen)
                ++green_in_panel;
        }
    EXPECT_EQ(green_in_panel, 0);
    for (QPoint p : { QPoint(0, 0), QPoint(428, 0), QPoint(5, 172), QPoint(280, 70), QPoint(425, 172) })
        EXPECT_EQ(ColorAt(shot, p.x(), p.y()), face) << p.x() << "," << p.y();

    int not_green = 0;
    // The bevel's band spans rows 177 to 232. Two pixels on each side are left out for its frame,
    // and the strip is excluded below.
    for (int y = 179; y < 231; ++y)
        for (int x = 2; x < 427; ++x) {
            const bool in_strip = x >= 8 && x < 413 && y >= 185 && y < 224;
            if (!in_strip && ColorAt(shot, x, y) != clGreen)
                ++not_green;
        }
    EXPECT_EQ(not_green, 0) << "the band around the strip";
    not_green = 0;
    // Three pixels are left out on each side of the scroll box, which spans rows 233 to 373.
    for (int y = 236; y < 371; ++y)
        for (int x = 3; x < 426; ++x)
            not_green += ColorAt(shot, x, y) != clGreen;
    EXPECT_EQ(not_green, 0) << "the empty result area";

    // Shadow at the top left corner and highlight at the bottom right make the bevel look lowered.
    EXPECT_EQ(ColorAt(shot, 0, 177), ToQColor(clBtnShadow).rgb() & 0xffffffu);
    EXPECT_EQ(ColorAt(shot, 428, 232), ToQColor(clBtnHighlight).rgb() & 0xffffffu);
}

TEST_F(Window, FocusStartsOnClearAndTabCycles)
{
    QWidget* w = WidgetOf(*form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*form->Btnclear));
    EXPECT_TRUE(form->Btnclear->Focused());
    EXPECT_EQ(WidgetOf(*form->Panel1)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(WidgetOf(*form->ScrollBox1)->focusPolicy(), Qt::NoFocus);
    QWidget* const order[] = { WidgetOf(*form->Button1), WidgetOf(*form->CheckBox1), WidgetOf(*form->Btnclear),
        WidgetOf(*form->Button1) };
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

// Right after start (the fixture's fresh window), with nothing focused by
// hand: Space goes to the window,
// which passes it to the control that has the focus, Btnclear. Presses on the
// sheet take no focus, so the hand they enter is what Space clears.
TEST_F(Window, SpaceAtStartPressesClear)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(*form)));
    ASSERT_EQ(form->Image2->BoundsRect(), Rect(0, 0, 65, 59));
    EnterHand(*form, "1112345678999m");
    ASSERT_EQ(HandText(*form), Canonical("1112345678999m"));
    QTest::keyClick(WidgetOf(*form)->windowHandle(), Qt::Key_Space);
    Settle();
    EXPECT_EQ(HandText(*form), "");
    EXPECT_EQ(form->Image2->BoundsRect(), Rect(0, 0, 0, 0));
}

TEST_F(Window, ResizeKeepsTheLayoutRules)
{
    struct Size {
        int width;
        int height;
    };
    for (Size s : { Size { 600, 500 }, Size { 300, 300 }, Size { 429, 374 } }) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        WidgetOf(*form)->resize(s.width, s.height);
        Settle();
        ExpectPlacements(*form, s.width, s.height);
    }
}

// An exception that escapes a handler is shown once; the rest of that
// handler is skipped and the window goes on working.
TEST_F(Window, ExceptionInAClickIsReportedOnce)
{
    TForm1* f = form.get();
    f->Button1->OnClick = [f](TObject* sender) {
        f->BtncalcClik(sender);
        throw Exception("試験の例外");
    };
    EnterHand(*form, "1112345678999m");
    QTest::mouseClick(WidgetOf(*form->Button1), Qt::LeftButton);
    Settle();
    ASSERT_EQ(CapturedErrors().size(), 1u);
    EXPECT_EQ(CapturedErrors()[0].text, "試験の例外.");
    EXPECT_EQ(CapturedErrors()[0].caption, Application->Title());
    EXPECT_EQ(form->Image2->Height(), 34) << "the handler ran up to the throw";

    Press(form->PaintBox1, mbRight, 5, 5);
    QTest::mouseClick(WidgetOf(*form->Btnclear), Qt::LeftButton);
    Settle();
    EXPECT_EQ(HandText(*form), "");
    EXPECT_EQ(CapturedErrors().size(), 1u);
}

TEST_F(Window, ExceptionInAPressIsReportedOnce)
{
    TForm1* f = form.get();
    f->Image1->OnMouseDown = [f](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        f->Image1MouseDown(sender, button, shift, x, y);
        throw EReadError("ｽﾄﾘｰﾑからの読み込みｴﾗｰ");
    };
    // (14, 19) is the middle of the sheet's first cell, 1m. The throw comes after the real
    // handler, so the tile stays in the hand.
    Press(form->Image1, mbLeft, 14, 19);
    Settle();
    ASSERT_EQ(CapturedErrors().size(), 1u);
    EXPECT_EQ(CapturedErrors()[0].text, "ｽﾄﾘｰﾑからの読み込みｴﾗｰ.");
    EXPECT_EQ(HandText(*form), "1m");

    // The press hits slot 0, which holds the only tile, so the right press alone empties the hand.
    Press(form->PaintBox1, mbRight, 5, 5);
    Settle();
    EXPECT_EQ(HandText(*form), "");
    EXPECT_EQ(CapturedErrors().size(), 1u);
}

// Start-up as the program does it, with the sheet beside the program.
TEST(StartUp, CreateFormLoadsTheSheetBesideTheProgram)
{
    // No fixture runs for this test, so an error left by an earlier one has to be cleared by hand.
    ClearCapturedErrors();
    // CreateForm fills in the global Form1, which the following lines read; the null check must
    // therefore stop the test on failure.
    Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    EXPECT_TRUE(CapturedErrors().empty());
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_EQ(Form1->State.TileCount, 0);
    TBitmap* sheet = Form1->Image1->Picture()->Bitmap();
    EXPECT_EQ(sheet->Width(), 261);
    EXPECT_EQ(sheet->Height(), 156);
}

}
