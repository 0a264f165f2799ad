#include "tests/ui/FormFixture.h"

#include "analysis/Mpsz.h"
#include "platform/internal/QtAccess.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// What one row of the verdict shows: "5m:19m19p19s1234567z" is the discard
// 5m and its waits, ":123m" waits without a discard.
struct RowText {
    const char* text;
};

struct Drawn {
    bool tile; // else a text
    int x;
    int y;
    int cell;
    std::string text;
};

std::vector<int> Kinds(const std::string& mpsz)
{
    const TileCounts counts = Counts(mpsz.c_str());
    std::vector<int> kinds;
    for (int k = 0; k < kTileKinds; ++k)
        for (int i = 0; i < counts[k]; ++i)
            kinds.push_back(k);
    return kinds;
}

// The places of the result layout: header at (10, 2); row r at y0 = header
// height + 34 r; waits at X + 2 + 21 i with X = 65 after a discard, "待ち" at
// X + 7 + 21 n; the discard at (2, y0 + 2) and "切りで" at (23, y0 + 4).
std::vector<Drawn> Layout(const char* header, const std::vector<const char*>& rows)
{
    std::vector<Drawn> items;
    int header_height = 0;
    if (header) {
        items.push_back({ false, 10, 2, 0, header });
        header_height = 20;
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string row = rows[r];
        const size_t colon = row.find(':');
        const std::string discard = row.substr(0, colon);
        const std::vector<int> waits = Kinds(row.substr(colon + 1));
        const int y0 = header_height + 34 * static_cast<int>(r);
        const int x = discard.empty() ? 0 : 65;
        for (size_t i = 0; i < waits.size(); ++i)
            items.push_back({ true, x + 2 + 21 * static_cast<int>(i), y0 + 2, waits[i], {} });
        items.push_back({ false, x + 7 + 21 * static_cast<int>(waits.size()), y0 + 4, 0, "待ち" });
        if (!discard.empty()) {
            items.push_back({ true, 2, y0 + 2, Kinds(discard).front(), {} });
            items.push_back({ false, 23, y0 + 4, 0, "切りで" });
        }
    }
    return items;
}

// DrawSmallTile of one cell on a scratch bitmap: what every tile place of
// the result picture must hold.
QImage SmallTile(TForm1& form, int cell)
{
    TBitmap scratch;
    scratch.SetSize(21, 28);
    form.DrawSmallTile(scratch.Canvas(), 0, 0, cell);
    return ImageOf(scratch).copy();
}

TColor PictureAt(TForm1& form, int x, int y) { return form.Image2->Picture()->Bitmap()->Pixel(x, y); }

// A text as the result picture's canvas draws it, white on green in the
// canvas's own default font, on a scratch bitmap.
QImage Text(const std::string& text, QSize& cell)
{
    TBitmap scratch;
    scratch.SetSize(200, 40);
    TCanvas* c = scratch.Canvas();
    cell = QSize(c->TextWidth(text), c->TextHeight(text));
    c->Font.Color = clWhite;
    c->Brush.Color = clGreen;
    c->TextOut(0, 0, text);
    return ImageOf(scratch).copy(0, 0, cell.width(), cell.height());
}

// Every pixel of the picture: a tile place equals its small tile, a text
// place its text (some white in it), everything else is green.
void ExpectPicture(TForm1& form, const std::vector<Drawn>& items)
{
    TBitmap* picture = form.Image2->Picture()->Bitmap();
    const int w = picture->Width();
    const int h = picture->Height();
    struct Box {
        QRect rect;
        const Drawn* item;
        QImage want;
    };
    std::vector<Box> boxes;
    for (const Drawn& d : items) {
        if (d.tile) {
            boxes.push_back({ QRect(d.x, d.y, 21, 28), &d, SmallTile(form, d.cell) });
        } else {
            QSize cell;
            QImage text = Text(d.text, cell);
            int whites = 0;
            for (int y = 0; y < text.height(); ++y)
                for (int x = 0; x < text.width(); ++x)
                    whites += ColorAt(text, x, y) == clWhite;
            EXPECT_GT(whites, 0) << "the text \"" << d.text << "\" draws nothing";
            boxes.push_back({ QRect(QPoint(d.x, d.y), cell), &d, text });
        }
    }
    int wrong_tile = 0, wrong_text = 0, stray = 0;
    std::ostringstream first;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const TColor c = picture->Pixel(x, y);
            const Box* in = nullptr;
            for (const Box& b : boxes)
                if (b.rect.contains(x, y)) {
                    in = &b;
                    break;
                }
            if (!in) {
                if (c != clGreen && stray++ == 0)
                    first << "stray colour " << std::hex << c << std::dec << " at (" << x << ", " << y << ") ";
                continue;
            }
            const TColor want = ColorAt(in->want, x - in->rect.x(), y - in->rect.y());
            if (c != want && (in->item->tile ? wrong_tile : wrong_text)++ == 0)
                first << (in->item->tile ? "tile" : in->item->text) << " pixel at (" << x << ", " << y << ") ";
        }
    }
    EXPECT_EQ(stray, 0) << first.str();
    EXPECT_EQ(wrong_tile, 0) << first.str();
    EXPECT_EQ(wrong_text, 0) << first.str();
}

void PressCalculate(TForm1& form)
{
    QTest::mouseClick(WidgetOf(*form.Button1), Qt::LeftButton);
    Settle();
}

struct ResultCase {
    const char* name;
    const char* hand;
    bool furiten;
    const char* header;
    std::vector<const char*> rows;
    int image_height;
};

const char* const kComplete = "上がっています";
const char* const kNotWaiting = "聴牌していません";

// Largest first: each press draws over the picture of the one before, so a
// leftover of a larger outcome would show as a stray pixel.
const ResultCase kResults[] = {
    { "CompleteWithThirteenRows", "119m19p19s1234567z", true, kComplete,
        { "1m:19m19p19s1234567z", "9m:9m", "1p:1p", "9p:9p", "1s:1s", "9s:9s", "1z:1z", "2z:2z", "3z:3z", "4z:4z", "5z:5z", "6z:6z", "7z:7z" }, 462 },
    { "CompleteRunsWithFuriten", "123456m456p789s11z", true, kComplete,
        { "1m:147m", "2m:2m", "3m:3m", "4m:47m", "5m:5m", "6m:36m", "4p:47p", "5p:5p", "6p:36p", "7s:7s", "8s:8s", "9s:69s", "1z:1z" }, 462 },
    { "ThirteenWaitsAfterADiscard", "159m19p19s1234567z", false, nullptr, { "5m:19m19p19s1234567z" }, 34 },
    { "ThirteenWaitsNoDiscard", "19m19p19s1234567z", false, nullptr, { ":19m19p19s1234567z" }, 34 },
    { "TwoRowsOfOneWait", "123m456p789s11157z", false, nullptr, { "5z:7z", "7z:5z" }, 68 },
    { "NineWaits", "1112345678999m", false, nullptr, { ":123456789m" }, 34 },
    { "CompleteAloneWithoutFuriten", "119m19p19s1234567z", false, kComplete, {}, 20 },
    { "NotWaiting", "1357m2468p13579s", false, kNotWaiting, {}, 20 },
    { "FourteenNotWaiting", "1357m2468p13579s1z", false, nullptr, {}, 0 },
    // Another total: nothing drawn, the height of the last 13 or 14 (0 here).
    { "FiveTilesKeepLastHeight", "12345m", false, nullptr, {}, 0 },
};

class ResultPanel : public ShownFormTest {
protected:
    void SetUp() override
    {
        ShownFormTest::SetUp();
        InstallCraftedSheet(*form);
    }
    void Enter(const char* hand, bool furiten)
    {
        form->State.ClearHand();
        EnterHand(*form, hand);
        form->CheckBox1->SetChecked(furiten);
    }
};

TEST_F(ResultPanel, PicturesAtTheirPlaces)
{
    for (const ResultCase& c : kResults) {
        SCOPED_TRACE(c.name);
        Enter(c.hand, c.furiten);
        PressCalculate(*form);
        EXPECT_EQ(form->Image2->BoundsRect(), Rect(0, 0, 425, c.image_height)) << c.hand;
        TBitmap* picture = form->Image2->Picture()->Bitmap();
        ASSERT_EQ(picture->Width(), 425);
        ASSERT_EQ(picture->Height(), 462);
        ExpectPicture(*form, Layout(c.header, c.rows));
    }
    EXPECT_TRUE(CapturedErrors().empty());
}

struct SpotTile {
    const char* hand;
    bool furiten;
    int x;
    int y;
    const char* tile;
};

// The places named for the longest rows and the largest outcome.
constexpr SpotTile kSpots[] = {
    { "1112345678999m", false, 2, 2, "1m" },
    { "1112345678999m", false, 170, 2, "9m" },
    { "19m19p19s1234567z", false, 2, 2, "1m" },
    { "19m19p19s1234567z", false, 254, 2, "7z" },
    { "159m19p19s1234567z", false, 2, 2, "5m" },
    { "159m19p19s1234567z", false, 67, 2, "1m" },
    { "159m19p19s1234567z", false, 319, 2, "7z" },
    { "123m456p789s11157z", false, 67, 2, "7z" },
    { "123m456p789s11157z", false, 2, 36, "7z" },
    { "119m19p19s1234567z", true, 2, 430, "7z" },
    { "119m19p19s1234567z", true, 67, 430, "7z" },
};

TEST_F(ResultPanel, NamedPlaces)
{
    for (const SpotTile& s : kSpots) {
        SCOPED_TRACE(std::string(s.hand) + " " + s.tile);
        Enter(s.hand, s.furiten);
        PressCalculate(*form);
        const QImage tile = SmallTile(*form, Kinds(s.tile).front());
        int wrong = 0;
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 21; ++x)
                wrong += PictureAt(*form, s.x + x, s.y + y) != ColorAt(tile, x, y);
        EXPECT_EQ(wrong, 0) << "at (" << s.x << ", " << s.y << ")";
        // Tiles of a row touch each other; above and below is green.
        EXPECT_EQ(PictureAt(*form, s.x, s.y - 1), clGreen);
        EXPECT_EQ(PictureAt(*form, s.x + 20, s.y + 28), clGreen);
    }
}

TEST_F(ResultPanel, FirstPressWithEmptyHandIsAllGreenAndZeroHigh)
{
    PressCalculate(*form);
    TBitmap* picture = form->Image2->Picture()->Bitmap();
    EXPECT_EQ(picture->Width(), 425);
    EXPECT_EQ(picture->Height(), 462);
    EXPECT_EQ(form->Image2->BoundsRect(), Rect(0, 0, 425, 0));
    ExpectPicture(*form, {});
}

TEST_F(ResultPanel, TwoPressesDrawTheSamePicture)
{
    Enter("119m19p19s1234567z", true);
    PressCalculate(*form);
    const QImage once = ImageOf(*form->Image2->Picture()->Bitmap()).copy();
    PressCalculate(*form);
    EXPECT_EQ(ImageOf(*form->Image2->Picture()->Bitmap()), once);
}

// Other totals draw nothing and keep the height of the last 13 or 14 tiles,
// without its header.
TEST_F(ResultPanel, OtherTotalsKeepTheLastRowsHeight)
{
    struct Step {
        const char* hand;
        bool furiten;
        int image_height;
    };
    const Step steps[] = {
        { "12345m", false, 0 },
        { "119m19p19s1234567z", true, 462 },
        { "12345m", false, 442 },
        { "", false, 442 },
        { "1112345678999m", false, 34 },
        { "123456789m1z", false, 34 },
        { "1357m2468p13579s", false, 20 },
        { "1m", false, 0 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.hand);
        Enter(s.hand, s.furiten);
        PressCalculate(*form);
        EXPECT_EQ(form->Image2->Height(), s.image_height);
        if (TotalTiles(form->State.Hand) != 13 && TotalTiles(form->State.Hand) != 14)
            ExpectPicture(*form, {});
    }
}

// The check box counts only at the next press; greyed is not ticked.
TEST_F(ResultPanel, FuritenSwitchIsReadAtThePress)
{
    Enter("119m19p19s1234567z", false);
    PressCalculate(*form);
    ASSERT_EQ(form->Image2->Height(), 20);
    const QImage before = ImageOf(*form->Image2->Picture()->Bitmap()).copy();
    QTest::mouseClick(WidgetOf(*form->CheckBox1), Qt::LeftButton);
    Settle();
    ASSERT_TRUE(form->CheckBox1->Checked());
    EXPECT_EQ(form->Image2->Height(), 20);
    EXPECT_EQ(ImageOf(*form->Image2->Picture()->Bitmap()), before);
    PressCalculate(*form);
    EXPECT_EQ(form->Image2->Height(), 462);
    form->CheckBox1->SetState(cbGrayed);
    PressCalculate(*form);
    EXPECT_EQ(form->Image2->Height(), 20);
}

// Widening: Image2 follows the scroll box, the picture keeps its size and the
// green of the scroll box shows beside it; after clearing, the new width.
TEST_F(ResultPanel, WidenedWindow)
{
    Enter("19m19p19s1234567z", false);
    PressCalculate(*form);
    WidgetOf(*form)->resize(529, 374);
    Settle();
    ASSERT_EQ(form->ScrollBox1->Width(), 529);
    PressCalculate(*form);
    EXPECT_EQ(form->Image2->BoundsRect(), Rect(0, 0, 525, 34));
    EXPECT_EQ(form->Image2->Picture()->Bitmap()->Width(), 425);
    ExpectPicture(*form, Layout(nullptr, { ":19m19p19s1234567z" }));

    const QImage shot = GrabForm(*form);
    const QPoint origin = WidgetOf(*form->Image2)->mapTo(WidgetOf(*form), QPoint(0, 0));
    int not_green = 0;
    for (int y = 0; y < 34; ++y)
        for (int x = 425; x < 525; ++x)
            not_green += ColorAt(shot, origin.x() + x, origin.y() + y) != clGreen;
    EXPECT_EQ(not_green, 0);

    QTest::mouseClick(WidgetOf(*form->Btnclear), Qt::LeftButton);
    Enter("19m19p19s1234567z", false);
    PressCalculate(*form);
    EXPECT_EQ(form->Image2->Picture()->Bitmap()->Width(), 525);
    ExpectPicture(*form, Layout(nullptr, { ":19m19p19s1234567z" }));
}

// Narrowed before the first press: a narrower picture, the row cut at its edge.
TEST_F(ResultPanel, NarrowedWindowCutsTheRow)
{
    WidgetOf(*form)->resize(300, 374);
    Settle();
    Enter("159m19p19s1234567z", false);
    PressCalculate(*form);
    EXPECT_EQ(form->Image2->BoundsRect(), Rect(0, 0, 296, 34));
    ASSERT_EQ(form->Image2->Picture()->Bitmap()->Width(), 296);
    ExpectPicture(*form, Layout(nullptr, { "5m:19m19p19s1234567z" }));
    // The wait at x = 277 shows its first 19 columns.
    const QImage tile = SmallTile(*form, Kinds("5z").front());
    for (int x = 0; x < 19; ++x)
        EXPECT_EQ(PictureAt(*form, 277 + x, 10), ColorAt(tile, x, 8)) << x;
}

// Scrolled by P: the press keeps the picture and the view's position, and
// a smaller outcome brings the view back as far as its height requires.
TEST_F(ResultPanel, ScrolledResultArea)
{
    Enter("119m19p19s1234567z", true);
    PressCalculate(*form);
    ASSERT_EQ(form->Image2->Height(), 462);
    const QImage first = ImageOf(*form->Image2->Picture()->Bitmap()).copy();

    form->ScrollBox1->SetVertScrollPosition(100);
    Settle();
    ASSERT_EQ(form->ScrollBox1->VertScrollPosition(), 100);
    ASSERT_EQ(form->Image2->Top(), -100);

    PressCalculate(*form);
    EXPECT_EQ(form->Image2->BoundsRect(), Rect(0, -100, 425, 362));
    EXPECT_EQ(form->ScrollBox1->VertScrollPosition(), 100);
    EXPECT_EQ(form->Image2->Picture()->Bitmap()->Height(), 462);
    EXPECT_EQ(ImageOf(*form->Image2->Picture()->Bitmap()), first);

    Enter("1112345678999m", false);
    PressCalculate(*form);
    EXPECT_EQ(form->ScrollBox1->VertScrollPosition(), 0);
    EXPECT_EQ(form->Image2->BoundsRect(), Rect(0, 0, 425, 34));
    ExpectPicture(*form, Layout(nullptr, { ":123456789m" }));
}

// Clearing while scrolled brings the result area to its top, so the next
// picture is made at the origin at its full 462.
TEST_F(ResultPanel, ClearWhileScrolledStartsAtTheOrigin)
{
    Enter("119m19p19s1234567z", true);
    PressCalculate(*form);
    form->ScrollBox1->SetVertScrollPosition(200);
    Settle();
    ASSERT_EQ(form->Image2->Top(), -200);

    QTest::mouseClick(WidgetOf(*form->Btnclear), Qt::LeftButton);
    Settle();
    EXPECT_EQ(form->ScrollBox1->VertScrollPosition(), 0);
    EXPECT_EQ(form->Image2->BoundsRect(), Rect(0, 0, 0, 0));

    Enter("119m19p19s1234567z", true);
    PressCalculate(*form);
    EXPECT_EQ(form->Image2->BoundsRect(), Rect(0, 0, 425, 462));
    EXPECT_EQ(form->Image2->Picture()->Bitmap()->Height(), 462);
    EXPECT_EQ(ImageOf(*form->Image2->Picture()->Bitmap()).height(), 462);
}

// The result area never scrolls sideways: a horizontal wheel or touchpad
// gesture over it leaves Image2 at Left 0, and each press keeps the full
// width, however often the two alternate.
TEST_F(ResultPanel, HorizontalWheelDoesNotScrollTheResultArea)
{
    Enter("119m19p19s1234567z", true);
    PressCalculate(*form);
    ASSERT_EQ(form->Image2->BoundsRect(), Rect(0, 0, 425, 462));
    auto* area = static_cast<QScrollArea*>(WidgetOf(*form->ScrollBox1));
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        for (const int delta : { -120, -120, 120, -120 }) {
            const QPointF at(200, 60);
            QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(delta, 0), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(area->viewport(), &wheel);
            Settle();
        }
        EXPECT_EQ(form->Image2->Left(), 0);
        EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
        PressCalculate(*form);
        EXPECT_EQ(form->Image2->BoundsRect(), Rect(0, 0, 425, 462));
    }
    // The picture's left edge, the discarded tiles' column, stays just
    // inside the scroll box's two-pixel frame.
    EXPECT_EQ(WidgetOf(*form->Image2)->mapTo(WidgetOf(*form), QPoint(0, 0)).x(), 2);
}

}
