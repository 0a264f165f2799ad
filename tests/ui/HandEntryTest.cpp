#include "tests/ui/FormFixture.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Picks the control that takes the press, Image1 for Sheet and PaintBox1 for Strip; x and y of the
// case are relative to that control.
enum class Target { Sheet,
    Strip };

// One row of the table. For example StripRightTakesSlot starts from 123m and presses at x = 34; 34
// / 29 is slot 1, which holds the 2m, so 13m is left.
struct PressCase {
    const char* name;
    const char* start; // the hand before the press, mpsz
    Target target;
    TMouseButton button;
    // May lie outside the control. On the strip, -1 / 29 is 0 and still names the first slot, -29
    // / 29 is -1 and names none, and 405 / 29 is 13, the last slot.
    int x;
    int y;
    // Both presses of a double click count. With 1123m and slot 1, the first takes a 1m, the 2m
    // moves into the slot and the second takes it, leaving 13m.
    bool double_click;
    const char* end; // the hand after it
    // Not the same as a changed hand: a right press on the sheet repaints even when there is
    // nothing to take, while a left press that adds nothing does not.
    bool repaints;
};

// Cells are 29 x 39; the middle of cell k is (29 * (k % 9) + 14, 39 * (k / 9) + 19).
constexpr PressCase kPresses[] = {
    { "LeftAddsTheKind", "", Target::Sheet, mbLeft, 130, 19, false, "5m", true },
    { "LeftOnLastPixelOfFirstCell", "", Target::Sheet, mbLeft, 28, 38, false, "1m", true },
    { "LeftOnFirstPixelOfSecondColumn", "", Target::Sheet, mbLeft, 29, 0, false, "2m", true },
    { "LeftOnFirstPixelOfSecondRow", "", Target::Sheet, mbLeft, 0, 39, false, "1p", true },
    { "LeftOnLastHonour", "", Target::Sheet, mbLeft, 174 + 28, 117 + 38, false, "7z", true },
    { "LeftOnBlankCell", "1m", Target::Sheet, mbLeft, 203 + 14, 117 + 19, false, "1m", false },
    { "LeftOnCell35", "1m", Target::Sheet, mbLeft, 232 + 14, 117 + 19, false, "1m", false },
    { "LeftWithFullHand", "123m456p789s11223z", Target::Sheet, mbLeft, 58 + 14, 117 + 19, false, "123m456p789s11223z", false },
    { "LeftOnFullKind", "1111m", Target::Sheet, mbLeft, 14, 19, false, "1111m", false },
    { "RightTakesOne", "1123m", Target::Sheet, mbRight, 14, 19, false, "123m", true },
    { "MiddleTakesOneAsRightDoes", "1123m", Target::Sheet, mbMiddle, 14, 19, false, "123m", true },
    { "RightOnKindNotHeldRepaints", "123m", Target::Sheet, mbRight, 232 + 14, 19, false, "123m", true },
    { "RightOnBlankCellRepaints", "123m", Target::Sheet, mbRight, 203 + 14, 117 + 19, false, "123m", true },
    { "RightOnCell35Repaints", "123m", Target::Sheet, mbRight, 232 + 14, 117 + 19, false, "123m", true },
    // -1 / 29 is 0 (truncation toward zero), so a press just left of or
    // above the sheet still names the first column or row.
    { "LeftJustLeftOfSheet", "", Target::Sheet, mbLeft, -1, 19, false, "1m", true },
    { "LeftJustAboveSheet", "", Target::Sheet, mbLeft, 14, -1, false, "1m", true },
    { "LeftOneCellLeftOfSheet", "", Target::Sheet, mbLeft, -29, 19, false, "", false },
    { "LeftOneRowAboveSheet", "", Target::Sheet, mbLeft, 14, -39, false, "", false },
    { "LeftBelowSheet", "", Target::Sheet, mbLeft, 14, 156, false, "", false },
    // Column 10 of row 0 is cell 10, the second suit's 2.
    { "LeftRightOfSheetWrapsToNextRow", "", Target::Sheet, mbLeft, 290 + 5, 5, false, "2p", true },
    { "RightOutsideSheetRepaints", "1m", Target::Sheet, mbRight, 14, 156, false, "1m", true },
    { "DoubleLeftAddsTwo", "", Target::Sheet, mbLeft, 58 + 14, 39 + 19, true, "33p", true },
    { "DoubleRightTakesTwo", "333p", Target::Sheet, mbRight, 58 + 14, 39 + 19, true, "3p", true },
    { "DoubleLeftOnFullKindMinusOne", "777s", Target::Sheet, mbLeft, 174 + 14, 78 + 19, true, "7777s", true },

    { "StripRightTakesSlot", "123m", Target::Strip, mbRight, 29 + 5, 10, false, "13m", true },
    { "StripRightLastPixelOfSlot", "123m", Target::Strip, mbRight, 28, 38, false, "23m", true },
    { "StripRightFirstPixelOfSlot", "123m", Target::Strip, mbRight, 58, 0, false, "12m", true },
    { "StripRightInsideAKind", "1112m", Target::Strip, mbRight, 58 + 3, 20, false, "112m", true },
    { "StripLeftDoesNothing", "123m", Target::Strip, mbLeft, 5, 10, false, "123m", false },
    { "StripMiddleDoesNothing", "123m", Target::Strip, mbMiddle, 5, 10, false, "123m", false },
    { "StripRightOnFreeSlot", "123m", Target::Strip, mbRight, 87 + 5, 10, false, "123m", false },
    { "StripRightOnEmptyStrip", "", Target::Strip, mbRight, 5, 10, false, "", false },
    { "StripRightJustLeftOfStrip", "123m", Target::Strip, mbRight, -1, 10, false, "23m", true },
    { "StripRightOneSlotLeftOfStrip", "123m", Target::Strip, mbRight, -29, 10, false, "123m", false },
    { "StripIgnoresY", "123m", Target::Strip, mbRight, 5, 200, false, "23m", true },
    { "StripRightOnHiddenColumnOfSlot13", "123m456p789s11223z", Target::Strip, mbRight, 405, 10, false, "123m456p789s1122z", true },
    { "StripDoubleRightTakesTileThatMovedIn", "1123m", Target::Strip, mbRight, 29 + 5, 10, true, "13m", true },
    { "StripDoubleRightOnLastTile", "1123m", Target::Strip, mbRight, 87 + 5, 10, true, "112m", true },
};

class HandEntry : public ShownFormTest {
};

TEST_F(HandEntry, PressesThroughTheEventBridge)
{
    for (const PressCase& c : kPresses) {
        SCOPED_TRACE(c.name);
        form->State.ClearHand();
        EnterHand(*form, c.start);
        ASSERT_EQ(HandText(*form), Canonical(c.start));
        Settle();

        PaintCounter paints(WidgetOf(*form));
        TControl* control = c.target == Target::Sheet ? static_cast<TControl*>(form->Image1) : form->PaintBox1;
        if (c.double_click)
            DoubleClick(control, c.button, c.x, c.y);
        else
            Press(control, c.button, c.x, c.y);
        Settle();

        EXPECT_EQ(HandText(*form), Canonical(c.end)) << "from " << c.start;
        EXPECT_EQ(form->State.TileCount, TotalTiles(form->State.Hand));
        if (c.repaints)
            EXPECT_GT(paints.count(), 0);
        else
            EXPECT_EQ(paints.count(), 0);
    }
    EXPECT_TRUE(CapturedErrors().empty());
}

// Several marks before the loop runs give one repaint.
TEST_F(HandEntry, PressesInARowRepaintOnce)
{
    PaintCounter paints(WidgetOf(*form));
    for (int i = 0; i < 3; ++i)
        Press(form->Image1, mbLeft, 14, 19);
    Settle();
    EXPECT_EQ(HandText(*form), "111m");
    EXPECT_EQ(paints.count(), 1);
}

// Releases and moves do nothing; only the press counts.
TEST_F(HandEntry, ReleaseAndMoveDoNothing)
{
    QWidget* sheet = WidgetOf(*form->Image1);
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, QPoint(14, 19));
    QTest::mouseMove(sheet, QPoint(20, 20));
    Settle();
    EXPECT_EQ(HandText(*form), "");
}

TEST_F(HandEntry, ClearButtonEmptiesHandAndResultButKeepsResultHeight)
{
    EnterHand(*form, "1112345678999m");
    QTest::mouseClick(WidgetOf(*form->Button1), Qt::LeftButton);
    ASSERT_EQ(form->Image2->Height(), 34);
    Settle();

    PaintCounter paints(WidgetOf(*form));
    QTest::mouseClick(WidgetOf(*form->Btnclear), Qt::LeftButton);
    Settle();
    EXPECT_EQ(HandText(*form), "");
    EXPECT_EQ(form->State.TileCount, 0);
    EXPECT_EQ(form->State.ResultHeight, 34);
    EXPECT_EQ(form->Image2->BoundsRect(), Rect(0, 0, 0, 0));
    EXPECT_TRUE(form->Image2->Picture()->Empty());
    EXPECT_GT(paints.count(), 0);

    // An empty hand still clears and repaints.
    paints.reset();
    QTest::mouseClick(WidgetOf(*form->Btnclear), Qt::LeftButton);
    Settle();
    EXPECT_GT(paints.count(), 0);
    EXPECT_TRUE(CapturedErrors().empty());
}

// The hand taken out tile by tile on the strip while the result still shows
// it: the clear button, with nothing in the hand, still empties the result
// area and repaints the strip.
TEST_F(HandEntry, ClearButtonWithAnEmptyHandEmptiesAShownResult)
{
    EnterHand(*form, "123m456p789s1122z");
    QTest::mouseClick(WidgetOf(*form->Button1), Qt::LeftButton);
    Settle();
    ASSERT_EQ(form->Image2->Height(), 34);
    for (int i = 0; i < 13; ++i)
        Press(form->PaintBox1, mbRight, 3, 3);
    Settle();
    ASSERT_EQ(HandText(*form), "");
    ASSERT_EQ(form->Image2->BoundsRect(), Rect(0, 0, 425, 34)) << "the result still shows";
    ASSERT_FALSE(form->Image2->Picture()->Empty());

    PaintCounter paints(WidgetOf(*form));
    QTest::mouseClick(WidgetOf(*form->Btnclear), Qt::LeftButton);
    Settle();
    EXPECT_EQ(form->Image2->BoundsRect(), Rect(0, 0, 0, 0));
    EXPECT_TRUE(form->Image2->Picture()->Empty());
    EXPECT_EQ(form->State.ResultHeight, 34);
    EXPECT_GT(paints.count(), 0);
    // The result area is all green again.
    const QImage shot = GrabForm(*form);
    for (int y = 235; y < 372; y += 3)
        for (int x = 2; x < 427; x += 5)
            ASSERT_EQ(ColorAt(shot, x, y), clGreen) << x << "," << y;
    EXPECT_TRUE(CapturedErrors().empty());
}

}
