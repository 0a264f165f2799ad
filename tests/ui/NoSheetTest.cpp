#include "tests/ui/FormFixture.h"

#include "platform/Application.h"

#include <QTest>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>

// These run from a copy of the test program in a folder without pai.bmp
// (the ui.NoSheet test), as the program does when its sheet is missing.

namespace {

// Follows the Linux link to the running executable, so the working directory does not matter. The
// same path is expected in the error text.
std::string SheetBesideProgram()
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "pai.bmp").string();
}

// Beside the generated sheet (the ordinary run) these cases do not apply.
class NoSheet : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string sheet = SheetBesideProgram();
        if (std::filesystem::exists(sheet)) {
            // In the run meant for these cases a skip would pass unnoticed, so the flag turns it
            // into a failure. Either way the test body does not run.
            if (SheetMustBeMissing())
                FAIL() << "these cases need a folder without " << sheet;
            GTEST_SKIP() << "run by ui.NoSheet from a folder without pai.bmp";
        }
        ClearCapturedErrors();
    }
};

// bottom() and right() of a QRect are its last row and column, hence <=; 261 wide from x = 11 ends
// at 271.
int CountNot(const QImage& shot, QRect area, TColor colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += ColorAt(shot, x, y) != colour;
    return n;
}

TEST_F(NoSheet, StartUpReportsOnceThenShowsTheWhiteSheet)
{
    const std::string path = SheetBesideProgram();
    Application->CreateForm(Form1);
    ASSERT_EQ(CapturedErrors().size(), 1u);
    EXPECT_EQ(CapturedErrors()[0].text, "ﾌｧｲﾙ " + path + " は開けません.");
    EXPECT_EQ(CapturedErrors()[0].caption, Application->Title());
    EXPECT_EQ(Form1->State.TileCount, 0);
    EXPECT_TRUE(Form1->Image1->Picture()->Empty()) << "nothing is made before the first copy";

    Form1->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(*Form1)));
    Settle();
    TBitmap* sheet = Form1->Image1->Picture()->Bitmap();
    ASSERT_EQ(sheet->Width(), 261);
    ASSERT_EQ(sheet->Height(), 156);
    int not_white = 0;
    for (int y = 0; y < 156; ++y)
        for (int x = 0; x < 261; ++x)
            not_white += sheet->Pixel(x, y) != clWhite;
    EXPECT_EQ(not_white, 0);

    const QImage shot = GrabForm(*Form1);
    EXPECT_EQ(CountNot(shot, QRect(11, 11, 261, 156), clWhite), 0) << "the sheet shows white";
    EXPECT_EQ(CountNot(shot, QRect(8, 185, 405, 39), clWhite), 0) << "blank slots are white blocks";
    EXPECT_EQ(CapturedErrors().size(), 1u);
}

// Entry and calculation work as always; every tile is a white block.
TEST_F(NoSheet, EntryAndResultWithWhiteBlocks)
{
    auto form = MakeShownForm();
    ASSERT_EQ(CapturedErrors().size(), 1u);

    EnterHand(*form, "1112345678999m");
    Press(form->Image1, mbLeft, 29 * 5 + 3, 39 * 3 + 3); // 6z on the white area
    Press(form->PaintBox1, mbRight, 29 * 13 + 3, 3); // and off the strip again
    Settle();
    EXPECT_EQ(HandText(*form), "1112345678999m");
    const QImage shot = GrabForm(*form);
    EXPECT_EQ(CountNot(shot, QRect(8, 185, 405, 39), clWhite), 0);

    QTest::mouseClick(WidgetOf(*form->Button1), Qt::LeftButton);
    Settle();
    EXPECT_EQ(form->Image2->Height(), 34);
    TBitmap* picture = form->Image2->Picture()->Bitmap();
    for (int i = 0; i < 9; ++i) {
        int not_white = 0;
        for (int y = 2; y < 30; ++y)
            for (int x = 2 + 21 * i; x < 23 + 21 * i; ++x)
                not_white += picture->Pixel(x, y) != clWhite;
        EXPECT_EQ(not_white, 0) << "wait " << i;
    }
    EXPECT_EQ(picture->Pixel(2 + 21 * 9, 2), clGreen);
    EXPECT_EQ(picture->Pixel(2, 1), clGreen);
    EXPECT_EQ(picture->Pixel(2, 30), clGreen);
    EXPECT_EQ(CapturedErrors().size(), 1u);
}

}
