// The controls on the program's window: bounds, alignment, tab order and
// focus with real key events, mouse presses through the event bridge,
// repaints, the paint box's canvas, the scroll box.

#include "PlatformTestUtil.h"

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Exception.h"
#include "tests/support/Mouse.h"
#include "tests/support/PaintCounter.h"
#include "ui/Unit1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

namespace {

// One OnMouseDown call with the arguments it was given. The position is signed, because a press
// left of or above a control has to arrive as a negative number.
struct Press {
    TObject* sender;
    TMouseButton button;
    TShiftState shift;
    int x, y;
};

// Handling one event can post the next, as a resize leads to a layout and then a paint, so the
// loop runs several times. The short waits between the rounds let timers fire as well.
void SettleEvents()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
}

// The program's window itself, its handlers taken off and its sheet not
// loaded: the platform's controls as the window lays them out, with the
// tests' own handlers. The label shows a caption of the test's.
class Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reporter captures the fixture, so it must not stay installed longer than the fixture
        // lives; TearDown takes it off.
        TApplication::SetErrorReporter([this](const std::string& caption, const std::string& text) {
            reports.emplace_back(caption, text);
        });
        // The form has no owner, so nothing but TearDown deletes it.
        form = new TForm1(nullptr);
        // on_paint is looked up at every paint, so a test can set it after SetUp and clear it
        // again halfway through.
        form->OnPaint = [this](TObject*) {
            ++paints;
            if (on_paint)
                on_paint();
        };
        form->Image1->OnMouseDown = nullptr;
        form->PaintBox1->OnMouseDown = nullptr;
        form->Btnclear->OnClick = nullptr;
        form->Button1->OnClick = nullptr;
        form->Label1->SetCaption("Torvanel");

        // Short names for the form's controls. The fixture never deletes them itself, and they are
        // not to be used after TearDown has deleted the form.
        bevel = form->Bevel1;
        paint_box = form->PaintBox1;
        panel = form->Panel1;
        image = form->Image1;
        label = form->Label1;
        check = form->CheckBox1;
        clear = form->Btnclear;
        calc = form->Button1;
        scroll = form->ScrollBox1;
        result = form->Image2;
    }

    void TearDown() override
    {
        // The form goes first, while the reporter can still record an error raised during its
        // destruction.
        delete form;
        TApplication::SetErrorReporter(nullptr);
    }

    void ShowAndSettle()
    {
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(*form)));
        QApplication::setActiveWindow(WidgetOf(*form));
        ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(*form)));
        SettleEvents();
    }

    QImage Shot() { return WidgetOf(*form)->grab().toImage(); }

    // QImage::pixel gives 0xAARRGGBB; dropping the alpha leaves 0xRRGGBB, the form in which a
    // TColor can be compared.
    static TColor PixelAt(const QImage& shot, int x, int y) { return shot.pixel(x, y) & 0x00ffffffu; }

    TMouseEvent Recorder()
    {
        return [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
            presses.push_back(Press { sender, button, shift, x, y });
        };
    }

    TForm1* form = nullptr;
    TBevel* bevel = nullptr;
    TPaintBox* paint_box = nullptr;
    TPanel* panel = nullptr;
    TImage* image = nullptr;
    TLabel* label = nullptr;
    TCheckBox* check = nullptr;
    TButton* clear = nullptr;
    TButton* calc = nullptr;
    TScrollBox* scroll = nullptr;
    TImage* result = nullptr;
    // Showing or grabbing the window paints too, so a test sets this to 0 right before the step it
    // measures.
    int paints = 0;
    std::function<void()> on_paint;
    std::vector<Press> presses;
    std::vector<std::pair<std::string, std::string>> reports;
};

TEST_F(Window, ControlsStandAtTheirBounds)
{
    EXPECT_EQ(form->ClientWidth(), 429);
    EXPECT_EQ(form->ClientHeight(), 374);
    EXPECT_EQ(form->Left(), 206);
    EXPECT_EQ(form->Top(), 107);
    EXPECT_EQ(image->BoundsRect(), Bounds(11, 11, 261, 156));
    EXPECT_EQ(clear->BoundsRect(), Bounds(288, 112, 65, 49));
    EXPECT_EQ(calc->BoundsRect(), Bounds(352, 112, 65, 49));
    EXPECT_EQ(check->BoundsRect(), Bounds(294, 88, 97, 17));
    EXPECT_EQ(paint_box->BoundsRect(), Bounds(8, 185, 405, 39));
    EXPECT_EQ(result->BoundsRect(), Bounds(0, 0, 65, 59));
    EXPECT_EQ(WidgetOf(*image)->geometry(), QRect(11, 11, 261, 156));
    EXPECT_EQ(WidgetOf(*image)->parentWidget(), WidgetOf(*panel));

    clear->SetLeft(280);
    clear->SetHeight(40);
    EXPECT_EQ(clear->BoundsRect(), Bounds(280, 112, 65, 40));
    clear->SetBoundsRect(Rect(288, 112, 353, 161));
    EXPECT_EQ(clear->BoundsRect(), Bounds(288, 112, 65, 49));
}

// Only the client size is given; the expected bounds are worked out from it in the test.
struct AlignCase {
    const char* name;
    int client_w, client_h;
};

constexpr AlignCase kAligns[] = {
    { "StartSize", 429, 374 },
    { "Widened", 640, 374 },
    { "WidenedAndTaller", 700, 520 },
    { "Narrowed", 300, 300 },
};

// The panel keeps its height of 177 and the bevel its 56, so the scroll box starts at 177 + 56 =
// 233 and takes what is left: 374 - 233 = 141 rows at the start size, 300 - 233 = 67 when
// narrowed.
TEST_F(Window, TopControlsStackByTheirTopAndTheClientControlFillsTheRest)
{
    for (const auto& c : kAligns) {
        SCOPED_TRACE(c.name);
        // The cases share one form, so each starts from the layout the last one left; the final
        // case shrinks a window that had grown.
        form->SetClientSize(c.client_w, c.client_h);
        EXPECT_EQ(panel->BoundsRect(), Bounds(0, 0, c.client_w, 177));
        EXPECT_EQ(bevel->BoundsRect(), Bounds(0, 177, c.client_w, 56));
        EXPECT_EQ(scroll->BoundsRect(), Bounds(0, 233, c.client_w, c.client_h - 233));
        // Controls without alignment keep their places.
        EXPECT_EQ(paint_box->BoundsRect(), Bounds(8, 185, 405, 39));
        EXPECT_EQ(image->BoundsRect(), Bounds(11, 11, 261, 156));
        EXPECT_EQ(calc->BoundsRect(), Bounds(352, 112, 65, 49));
        EXPECT_EQ(result->BoundsRect(), Bounds(0, 0, 65, 59));
    }
}

TEST_F(Window, AResizeFromOutsideRealignsToo)
{
    ShowAndSettle();
    // What a drag of the window's frame does: the widget is resized by Qt.
    WidgetOf(*form)->resize(520, 410);
    SettleEvents();
    EXPECT_EQ(panel->BoundsRect(), Bounds(0, 0, 520, 177));
    EXPECT_EQ(bevel->BoundsRect(), Bounds(0, 177, 520, 56));
    EXPECT_EQ(scroll->BoundsRect(), Bounds(0, 233, 520, 410 - 233));
}

TEST_F(Window, TabCyclesThroughTheButtonsAndTheCheckBoxOnly)
{
    ShowAndSettle();
    ASSERT_TRUE(clear->Focused()) << "the first control in tab order has the focus at start";
    // Three stops in a ring: the walk starts on clear, passes calc and check, wraps round to clear
    // and goes one further. Ending on calc lets the Backtab below show a step backwards to clear.
    TWinControl* const expected[] = { calc, check, clear, calc };
    for (TWinControl* next : expected) {
        // The key goes to whichever widget has the focus now, so each step depends on the one
        // before; that is why a wrong stop ends the test at once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(next->Focused()) << "focus is on "
                                     << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(clear->Focused());
    EXPECT_FALSE(panel->TabStop());
    EXPECT_FALSE(scroll->TabStop());
}

TEST_F(Window, TheActiveControlGetsTheFocusWhenShown)
{
    // The window is not shown yet and cannot hold the focus, so the choice has to be remembered
    // until it is.
    form->SetActiveControl(calc);
    ShowAndSettle();
    EXPECT_TRUE(calc->Focused());
    check->SetFocus();
    EXPECT_TRUE(check->Focused());
}

TEST_F(Window, SpacePressesTheFocusedButton)
{
    int clears = 0;
    int calcs = 0;
    clear->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, clear);
        ++clears;
    };
    calc->OnClick = [&](TObject*) { ++calcs; };
    ShowAndSettle();
    ASSERT_TRUE(clear->Focused());
    // A key click is a press and a release; Qt's button clicks when the space bar is released.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(calcs, 0);
}

TEST_F(Window, AClickHandlerThatThrowsIsReportedOnceAndTheNextClickWorks)
{
    int clicks = 0;
    calc->OnClick = [&](TObject*) {
        ++clicks;
        if (clicks == 1)
            throw EInvalidGraphic("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です");
    };
    ShowAndSettle();
    QTest::mouseClick(WidgetOf(*calc), Qt::LeftButton);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].second, "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です.");
    QTest::mouseClick(WidgetOf(*calc), Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(reports.size(), 1u);
}

struct PressCase {
    const char* name;
    Qt::MouseButton qt_button;
    QPoint at;
    TMouseButton button;
};

// The image is 261 x 156, so (260, 155) is its last pixel. The last two cases lie outside it,
// where Qt also delivers positions while a widget holds the mouse; a conversion to unsigned would
// spoil (-3, -40).
const PressCase kPresses[] = {
    { "Left", Qt::LeftButton, QPoint(30, 40), mbLeft },
    { "Right", Qt::RightButton, QPoint(0, 0), mbRight },
    { "Middle", Qt::MiddleButton, QPoint(260, 155), mbMiddle },
    { "LeftOfAndAboveTheControl", Qt::LeftButton, QPoint(-3, -40), mbLeft },
    { "BeyondTheControl", Qt::RightButton, QPoint(300, 170), mbRight },
};

TEST_F(Window, EveryPressReachesOnMouseDownWithButtonAndSignedPosition)
{
    image->OnMouseDown = Recorder();
    for (const auto& c : kPresses) {
        SCOPED_TRACE(c.name);
        presses.clear();
        SendMouse(WidgetOf(*image), QEvent::MouseButtonPress, c.qt_button, c.at);
        SendMouse(WidgetOf(*image), QEvent::MouseButtonRelease, c.qt_button, c.at);
        ASSERT_EQ(presses.size(), 1u);
        EXPECT_EQ(presses[0].sender, image);
        EXPECT_EQ(presses[0].button, c.button);
        EXPECT_EQ(presses[0].x, c.at.x());
        EXPECT_EQ(presses[0].y, c.at.y());
        EXPECT_EQ(presses[0].shift & ssDouble, 0u);
    }
}

TEST_F(Window, OtherButtonsReleasesAndMovesDoNothing)
{
    image->OnMouseDown = Recorder();
    SendMouse(WidgetOf(*image), QEvent::MouseButtonPress, Qt::BackButton, QPoint(5, 5));
    SendMouse(WidgetOf(*image), QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(7, 7), WidgetOf(*image)->mapToGlobal(QPointF(7, 7)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(WidgetOf(*image), &move);
    EXPECT_TRUE(presses.empty());
}

TEST_F(Window, TheSecondPressOfADoubleClickIsAPressToo)
{
    paint_box->OnMouseDown = Recorder();
    QWidget* strip = WidgetOf(*paint_box);
    // How Qt delivers a double click to a widget.
    SendMouse(strip, QEvent::MouseButtonPress, Qt::RightButton, QPoint(40, 10));
    SendMouse(strip, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(40, 10));
    SendMouse(strip, QEvent::MouseButtonDblClick, Qt::RightButton, QPoint(40, 10));
    SendMouse(strip, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(40, 10));
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].shift & ssDouble, 0u);
    EXPECT_NE(presses[1].shift & ssDouble, 0u);
    EXPECT_NE(presses[1].shift & ssRight, 0u);
    EXPECT_EQ(presses[1].button, mbRight);
    EXPECT_EQ(presses[1].sender, paint_box);

    // A platform that sends a press before the double click counts it once.
    presses.clear();
    SendMouse(strip, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(3, 3));
    SendMouse(strip, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(3, 3));
    SendMouse(strip, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(3, 3));
    SendMouse(strip, QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(3, 3));
    SendMouse(strip, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(3, 3));
    EXPECT_EQ(presses.size(), 2u);
}

TEST_F(Window, APressHandlerThatThrowsIsReportedAndThePressGoesNoFurther)
{
    int panel_presses = 0;
    panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++panel_presses; };
    image->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) { throw Exception("boom"); };
    SendMouse(WidgetOf(*image), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(1, 1));
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(panel_presses, 0) << "a press on the image is not also a press on the panel";
}

TEST_F(Window, SeveralInvalidationsOfThePaintBoxGiveOneRepaintOfItsRectangle)
{
    ShowAndSettle();
    PaintCounter spy(WidgetOf(*form));
    paints = 0;
    paint_box->Invalidate();
    paint_box->Invalidate();
    paint_box->Invalidate();
    EXPECT_EQ(paints, 0) << "the repaint comes from the message loop";
    SettleEvents();
    EXPECT_EQ(paints, 1);
    ASSERT_EQ(spy.rects().size(), 1u);
    EXPECT_TRUE(QRect(8, 185, 405, 39).contains(spy.rects()[0])) << spy.rects()[0].x() << "," << spy.rects()[0].y() << " "
                                                                 << spy.rects()[0].width() << "x" << spy.rects()[0].height();
}

// Coordinates on the canvas count from the box's corner at (8, 185) of the window, and whatever is
// drawn past the box's edges must be cut off.
TEST_F(Window, ThePaintBoxCanvasDrawsOnTheWindowClippedToTheBox)
{
    auto tile = PatternBitmap(29, 39);
    on_paint = [&] {
        TCanvas* canvas = paint_box->Canvas();
        canvas->Brush.Color = RGBColor(255, 0, 0);
        // The rectangle sticks out to the left, above and below. What remains is columns 0 to 39
        // of the box over its full height, or x from 8 to 47 in the window.
        canvas->FillRect(Rect(-50, -50, 40, 500));
        // Across the right edge: the last 10 columns of the box.
        BitBlt(canvas->Handle(), 395, 0, 29, 39, tile->Canvas()->Handle(), 0, 0, SRCCOPY);
    };
    const QImage shot = Shot();
    // The band between the panel and the result area, inside the bevel.
    for (int y = 178; y < 232; ++y)
        for (int x = 1; x < 428; ++x) {
            // The box spans 8 to 8 + 405 = 413 and 185 to 185 + 39 = 224, ends not included. The
            // tile starts at 8 + 395 = 403, so of its 29 columns only 0 to 9 show, and the pixel
            // at x = 403 must be column 0 of the pattern.
            const bool in_box = x >= 8 && x < 413 && y >= 185 && y < 224;
            TColor expected = clGreen;
            if (in_box && x < 8 + 40)
                expected = RGBColor(255, 0, 0);
            else if (in_box && x >= 8 + 395)
                expected = PatternPixel(x - 8 - 395, y - 185);
            ASSERT_EQ(PixelAt(shot, x, y), expected) << "at " << x << "," << y;
        }

    // Outside a paint the canvas reaches nothing, and nothing breaks.
    on_paint = nullptr;
    paint_box->Canvas()->FillRect(Rect(0, 0, 10, 10));
    BitBlt(paint_box->Canvas()->Handle(), 0, 0, 29, 39, tile->Canvas()->Handle(), 0, 0, SRCCOPY);
    // The point lies inside the box and in the rectangle just filled, so it would show if that
    // drawing had been kept for a later paint.
    EXPECT_EQ(PixelAt(Shot(), 10, 190), clGreen);
}

TEST_F(Window, ColoursOfTheWindowThePanelAndTheResultArea)
{
    const QImage shot = Shot();
    EXPECT_EQ(PixelAt(shot, 4, 200), clGreen) << "the band around the strip";
    EXPECT_EQ(PixelAt(shot, 3, 3), ToQColor(clBtnFace).rgb() & 0xffffffu) << "the panel";
    EXPECT_EQ(PixelAt(shot, 300, 300), clGreen) << "the result area beside the result image";
    // The result image covers 65 x 59 pixels from the corner inside the scroll box's frame, about
    // (2, 235) in the window, so this point is on the image and not beside it.
    EXPECT_EQ(PixelAt(shot, 30, 260), clGreen) << "the result image without a picture shows the area";
    EXPECT_NE(PixelAt(shot, 0, 300), clGreen) << "the scroll box's frame";
}

// The bevel covers columns 0 to 428 and rows 177 to 232. Dark lines on the top and left and light
// ones on the bottom and right make it look sunken.
TEST_F(Window, TheBevelIsALoweredBox)
{
    const QImage shot = Shot();
    const TColor shadow = ToQColor(clBtnShadow).rgb() & 0xffffffu;
    const TColor light = ToQColor(clBtnHighlight).rgb() & 0xffffffu;
    // With equal colours the edge checks below could not tell one side from the other.
    ASSERT_NE(shadow, light);
    struct Edge {
        const char* name;
        int x, y;
        TColor color;
    };
    // The corners show which line wins: the light right line takes both of its corners, while the
    // dark left line keeps the bottom left one, so the light bottom line starts at x = 1.
    const Edge edges[] = {
        { "TopLeft", 0, 177, shadow },
        { "Top", 200, 177, shadow },
        { "TopRightIsLight", 428, 177, light },
        { "BeforeTopRight", 427, 177, shadow },
        { "Left", 0, 200, shadow },
        { "BottomLeftIsDark", 0, 232, shadow },
        { "Bottom", 1, 232, light },
        { "Right", 428, 200, light },
        { "BottomRight", 428, 232, light },
        { "Inside", 2, 179, clGreen },
    };
    for (const auto& e : edges) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(PixelAt(shot, e.x, e.y), e.color);
    }
}

TEST_F(Window, AnImageShowsItsPictureAtItsCornerUnscaledAndCutAtItsBounds)
{
    TBitmap* sheet = image->Picture()->Bitmap();
    // The picture is 39 columns wider and 56 rows shorter than the 261 x 156 image, so one shot
    // shows both the cut on the right and the empty part below.
    sheet->SetSize(300, 100);
    ImageOf(*sheet).fill(QColor(200, 10, 10));
    const TColor face = ToQColor(clBtnFace).rgb() & 0xffffffu;
    const QImage shot = Shot();
    EXPECT_EQ(PixelAt(shot, 11, 11), RGBColor(200, 10, 10));
    EXPECT_EQ(PixelAt(shot, 11 + 260, 11 + 99), RGBColor(200, 10, 10));
    // Uncut, the picture would reach to x = 11 + 299 = 310; this is the first column past the
    // image.
    EXPECT_EQ(PixelAt(shot, 11 + 261, 20), face) << "cut at the image's right edge";
    EXPECT_EQ(PixelAt(shot, 20, 11 + 100), face) << "below a shorter picture the panel shows";
}

TEST_F(Window, DrawingOnAnImagesCanvasRepaintsIt)
{
    ShowAndSettle();
    PaintCounter spy(WidgetOf(*image));
    image->Canvas()->FillRect(Rect(0, 0, 29, 39));
    SettleEvents();
    EXPECT_FALSE(spy.rects().empty());
    spy.reset();
    image->Picture()->Assign(nullptr);
    SettleEvents();
    EXPECT_FALSE(spy.rects().empty());
}

TEST_F(Window, TheScrollBoxScrollsItsChildAndFollowsItsHeight)
{
    ShowAndSettle();
    auto* area = static_cast<QScrollArea*>(WidgetOf(*scroll));
    EXPECT_EQ(scroll->ClientWidth(), scroll->Width() - 4) << "a single sunken border of two pixels";
    EXPECT_EQ(WidgetOf(*result)->parentWidget(), area->viewport());

    // A wide, tall child: a vertical bar only.
    result->SetBounds(0, 0, 900, 462);
    SettleEvents();
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    ASSERT_TRUE(area->verticalScrollBar()->isVisible());
    const int view = scroll->ClientHeight();
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 462 - view);

    scroll->SetVertScrollPosition(100);
    SettleEvents();
    EXPECT_EQ(scroll->VertScrollPosition(), 100);
    EXPECT_EQ(result->Top(), -100);

    // Made taller while scrolled, from its scrolled top: the position stays.
    result->SetBounds(result->Left(), result->Top(), 425, 462 - result->Top());
    SettleEvents();
    EXPECT_EQ(scroll->VertScrollPosition(), 100);
    EXPECT_EQ(result->Top(), -100);

    // Cut shorter: the position keeps what the new height allows.
    result->SetHeight(view + 30);
    SettleEvents();
    EXPECT_EQ(scroll->VertScrollPosition(), 30);
    EXPECT_EQ(result->Top(), -30);

    // Emptied: back at the top.
    result->SetBounds(0, 0, 0, 0);
    SettleEvents();
    EXPECT_EQ(scroll->VertScrollPosition(), 0);
    EXPECT_EQ(result->Top(), 0);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
}

TEST_F(Window, AGreyedCheckBoxIsNotCheckedAndClicksNeverGreyItAgain)
{
    ShowAndSettle();
    EXPECT_FALSE(check->Checked());
    check->SetState(cbGrayed);
    EXPECT_EQ(check->State(), cbGrayed);
    EXPECT_FALSE(check->Checked());
    const TCheckBoxState after_clicks[] = { cbChecked, cbUnchecked, cbChecked, cbUnchecked };
    for (TCheckBoxState state : after_clicks) {
        QTest::mouseClick(WidgetOf(*check), Qt::LeftButton, {}, QPoint(6, 8));
        ASSERT_EQ(check->State(), state);
        EXPECT_EQ(check->Checked(), state == cbChecked);
    }
}

TEST_F(Window, FontsFollowTheWindowUnlessTheirOwnIsSet)
{
    const QFont button_font = WidgetOf(*clear)->font();
    EXPECT_EQ(button_font.pixelSize(), 12);
    EXPECT_FALSE(button_font.bold());
    EXPECT_TRUE(clear->ParentFont());
    EXPECT_TRUE(WidgetOf(*label)->font().bold());
    EXPECT_FALSE(label->ParentFont());

    form->SetFont(TFont { "ＭＳ Ｐゴシック", 16, clWindowText, 0 });
    EXPECT_EQ(WidgetOf(*clear)->font().pixelSize(), 16) << "a parent-font control inside the panel follows";
    EXPECT_EQ(WidgetOf(*label)->font().pixelSize(), 12) << "a control with its own font keeps it";
}

TEST_F(Window, ALabelSizesItselfToItsText)
{
    auto* widget = static_cast<QLabel*>(WidgetOf(*label));
    const QFontMetrics metrics(widget->font());
    EXPECT_EQ(label->Width(), metrics.horizontalAdvance("Torvanel"));
    EXPECT_EQ(label->Height(), metrics.height());
    EXPECT_EQ(label->Left(), 286);
    label->SetCaption("Torvanel Torvanel");
    EXPECT_EQ(label->Width(), metrics.horizontalAdvance("Torvanel Torvanel"));
    EXPECT_EQ(widget->text().toStdString(), "Torvanel Torvanel");
}

TEST_F(Window, CaptionsReachTheWidgets)
{
    EXPECT_EQ(WidgetOf(*form)->windowTitle().toStdString(), "Torvanel");
    EXPECT_EQ(static_cast<QPushButton*>(WidgetOf(*clear))->text().toStdString(), "消し");
    EXPECT_EQ(static_cast<QCheckBox*>(WidgetOf(*check))->text().toStdString(), "フリテンあり");
}

// Reports its destruction through a flag outside itself, since a destroyed object can no longer be
// asked.
class Tracked : public TComponent {
public:
    Tracked(TComponent* owner, bool& destroyed)
        : TComponent(owner)
        , m_destroyed(destroyed)
    {
    }
    ~Tracked() override { m_destroyed = true; }

private:
    // Belongs to the test and has to outlive the component, whose destructor writes to it.
    bool& m_destroyed;
};

TEST(Component, TheOwnerDestroysWhatItOwns)
{
    bool destroyed = false;
    auto* form = new TForm(nullptr);
    new Tracked(form, destroyed);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    // Owner and parent differ here: the form owns both controls, but the button sits on the panel.
    // Whichever goes first, the button must be destroyed only once.
    auto* button = new TButton(form);
    button->SetParent(panel);
    delete form;
    EXPECT_TRUE(destroyed);
}

// Ownership decides the lifetime and the parent only the place on screen.
TEST(Component, AControlOwnedElsewhereOutlivesItsParent)
{
    auto* owner = new TForm(nullptr);
    auto* host = new TForm(nullptr);
    auto* button = new TButton(owner);
    button->SetParent(host);
    // Qt deletes child widgets along with their parent, so the button's widget has to be detached
    // before the host's is destroyed.
    delete host;
    EXPECT_EQ(button->Parent(), nullptr);
    // Reaches the button's widget after the host is gone, which works only if that widget
    // survived.
    button->SetCaption("still here");
    delete owner;
}

} // namespace
