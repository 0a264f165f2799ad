// The real torvanel in a real window: a private Xvfb with no window manager,
// the mouse and keyboard driven by xdotool, the screen read back by
// screenshots and compared with pai.bmp's cells. All places are client
// coordinates of the main window; with no window manager its X window is the
// client area itself.
#include "analysis/Mpsz.h"
#include "tests/e2e/XSession.h"
#include "tests/support/Hands.h"
#include "tests/support/Images.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const QRect kSheet(11, 11, 261, 156); // Image1 on Panel1 at the client's origin
const QRect kStrip(8, 185, 405, 39); // PaintBox1
const QPoint kResultOrigin(2, 235); // Image2 inside ScrollBox1's sunken border
const QSize kResultView(425, 137);
const QPoint kClearButton(288 + 32, 112 + 24);
const QPoint kCalcButton(352 + 40, 112 + 24);
const QPoint kCheckBox(294 + 6, 88 + 8);
const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QSize kClientSize(429, 374);
constexpr int kBlankCell = 34;

std::string OutDir()
{
    fs::create_directories(TORVANEL_E2E_OUT);
    return TORVANEL_E2E_OUT;
}

QImage LoadSheet()
{
    QImage sheet(QString::fromStdString(fs::path(TORVANEL_BIN).parent_path() / "pai.bmp"));
    return sheet.convertToFormat(QImage::Format_RGB32);
}

QImage Cell(const QImage& sheet, int k) { return sheet.copy(29 * (k % 9), 39 * (k / 9), 29, 39); }

// The cell reduced to 21 x 28 the way the window's stretch mode does it: each
// pixel is the AND of the source span it covers, so dark wins.
QImage SmallCell(const QImage& sheet, int k)
{
    QImage cell = Cell(sheet, k);
    QImage small(21, 28, QImage::Format_RGB32);
    for (int y = 0; y < 28; ++y) {
        for (int x = 0; x < 21; ++x) {
            QRgb v = 0xffffffff;
            for (int sy = y * 39 / 28; sy < (y + 1) * 39 / 28; ++sy)
                for (int sx = x * 29 / 21; sx < (x + 1) * 29 / 21; ++sx)
                    v &= cell.pixel(sx, sy);
            small.setPixel(x, y, v);
        }
    }
    return small;
}

void Paste(QImage& dest, const QImage& src, int x, int y)
{
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx)
            if (QRect(0, 0, dest.width(), dest.height()).contains(x + sx, y + sy))
                dest.setPixel(x + sx, y + sy, src.pixel(sx, sy));
}

// The strip as FormPaint draws it: the hand in kind order, blank tiles after.
QImage ExpectedStrip(const QImage& sheet, const std::string& mpsz)
{
    QImage strip(kStrip.size(), QImage::Format_RGB32);
    strip.fill(kGreen);
    TileCounts counts = Counts(mpsz);
    int slot = 0;
    for (int k = 0; k < kTileKinds; ++k)
        for (int c = 0; c < counts[static_cast<std::size_t>(k)]; ++c)
            Paste(strip, Cell(sheet, k), 29 * slot++, 0);
    for (; slot < 14; ++slot)
        Paste(strip, Cell(sheet, kBlankCell), 29 * slot, 0);
    return strip;
}

// What the visible part of the result area must show: exact pixels outside
// the text boxes; inside them only white glyphs on green, and some white.
struct ResultView {
    QImage pixels;
    std::vector<QRect> text_boxes;
};

enum class Header { None,
    Complete,
    NotWaiting };

struct Row {
    const char* discard; // "" for the one row of a 13-tile hand
    const char* waits;
};

QRect TextBox(int x, int y, int characters) { return QRect(x, y, 13 * characters + 4, 16); }

// The view of the result picture scrolled down by scroll pixels.
ResultView ExpectedResult(const QImage& sheet, Header header, const std::vector<Row>& rows, int scroll = 0)
{
    ResultView view { QImage(kResultView, QImage::Format_RGB32), {} };
    view.pixels.fill(kGreen);
    int header_height = 0;
    if (header == Header::Complete)
        view.text_boxes.push_back(TextBox(10, 2 - scroll, 7)), header_height = 20;
    if (header == Header::NotWaiting)
        view.text_boxes.push_back(TextBox(10, 2 - scroll, 8)), header_height = 20;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        int y0 = header_height + 34 * static_cast<int>(r) - scroll;
        int x = 0;
        if (*rows[r].discard) {
            x = 65;
            MpszParse d = ParseMpsz(rows[r].discard);
            Paste(view.pixels, SmallCell(sheet, d.hand.tiles[0]), 2, y0 + 2);
            view.text_boxes.push_back(TextBox(23, y0 + 4, 3));
        }
        MpszParse waits = ParseMpsz(rows[r].waits);
        for (int i = 0; i < waits.hand.count; ++i)
            Paste(view.pixels, SmallCell(sheet, waits.hand.tiles[static_cast<std::size_t>(i)]), x + 2 + 21 * i, y0 + 2);
        view.text_boxes.push_back(TextBox(x + 7 + 21 * waits.hand.count, y0 + 4, 2));
    }
    return view;
}

std::string ResultDifference(const QImage& actual, const ResultView& view, int compared_width)
{
    int differing = 0;
    std::string first;
    for (int y = 0; y < view.pixels.height(); ++y) {
        for (int x = 0; x < compared_width; ++x) {
            QRgb a = actual.pixel(x, y) & 0xffffff;
            bool in_text = false;
            for (const auto& box : view.text_boxes)
                in_text = in_text || box.contains(x, y);
            bool ok = in_text ? (a == (kGreen & 0xffffff) || a == (kWhite & 0xffffff))
                              : a == (view.pixels.pixel(x, y) & 0xffffff);
            if (!ok && differing++ == 0)
                first = "first at (" + std::to_string(x) + ", " + std::to_string(y) + "): "
                    + QColor(a).name().toStdString();
        }
    }
    for (const auto& box : view.text_boxes) {
        QRect seen = box.intersected(QRect(0, 0, compared_width, view.pixels.height()));
        bool white = false;
        for (int y = seen.top(); y <= seen.bottom(); ++y)
            for (int x = seen.left(); x <= seen.right(); ++x)
                white = white || (actual.pixel(x, y) & 0xffffff) == (kWhite & 0xffffff);
        if (!seen.isEmpty() && !white)
            return "no text drawn in the box at (" + std::to_string(box.x()) + ", " + std::to_string(box.y()) + ")";
    }
    return differing == 0 ? "" : std::to_string(differing) + " pixels differ, " + first;
}

// Clicks on the sheet, "おす", and the result read back; the clear button
// between hands empties the strip and the result area.
struct HandCase {
    const char* name;
    const char* hand;
    Header header;
    std::vector<Row> rows;
};

// Where the program looks for pai.bmp: beside itself, never in the current folder.
enum class SheetCopy { None,
    TheSheet,
    ZeroBytes };

struct SheetPlaceCase {
    const char* name;
    bool binary_alone; // a copy of the program in a folder of its own
    bool cwd_holds_sheet; // the current folder is the build folder, beside pai.bmp
    bool error_box;
    SheetCopy beside_copy = SheetCopy::None; // what lies beside the copy as pai.bmp
    std::size_t path_length = 0; // the copy's path is at least this long
};

constexpr SheetPlaceCase kSheetPlaces[] = {
    { "AloneInItsFolder", true, false, true },
    { "AloneWhileTheCurrentFolderHasOne", true, true, true },
    { "BesideItFromAnotherFolder", false, false, false },
    // A sheet of zero bytes is an empty bitmap: no box, and white cells.
    { "ZeroByteSheetBesideIt", true, false, false, SheetCopy::ZeroBytes },
    // Longer than the 260 characters a program path once had at most.
    { "ProgramPathOver260Characters", true, false, false, SheetCopy::TheSheet, 300 },
};

// The program at a scale: every place and picture of the window in logical
// pixels, each a scale x scale block of device pixels on the screen.
class TorvanelWindow : public ::testing::Test {
protected:
    explicit TorvanelWindow(QSize screen = QSize(1024, 768), int scale = 1)
        : m_x(screen)
        , m_scale(scale)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_x.Ok()) << "Xvfb did not start";
        m_sheet = LoadSheet();
        ASSERT_EQ(m_sheet.size(), QSize(261, 156)) << "pai.bmp beside " << TORVANEL_BIN;
    }

    // Starts the program and waits for its main window (no error box expected).
    void Start(const std::string& binary = TORVANEL_BIN, const std::string& cwd = "")
    {
        ASSERT_TRUE(m_program.Start({ binary }, Environment(), cwd));
        ASSERT_TRUE(WaitUntil([&] { return FindMain().has_value(); }, 10s)) << "no main window";
        m_client = FindMain()->geometry.topLeft();
    }

    // The session's environment with this fixture's scale factor.
    std::vector<std::string> Environment() const
    {
        std::vector<std::string> env = m_x.Environment();
        for (auto& entry : env)
            if (entry.rfind("QT_SCALE_FACTOR=", 0) == 0)
                entry = "QT_SCALE_FACTOR=" + std::to_string(m_scale);
        return env;
    }

    // Where a logical client point or area lies on the screen.
    QPoint Device(QPoint client_point) const { return client_point * m_scale + m_client; }
    QRect Device(const QRect& client_area) const { return QRect(Device(client_area.topLeft()), client_area.size() * m_scale); }
    // A picture in logical pixels as the screen shows it.
    QImage Magnified(const QImage& image) const { return image.scaled(image.size() * m_scale, Qt::IgnoreAspectRatio, Qt::FastTransformation); }
    ResultView Magnified(const ResultView& view) const
    {
        ResultView shown { Magnified(view.pixels), {} };
        for (const QRect& box : view.text_boxes)
            shown.text_boxes.push_back(QRect(box.topLeft() * m_scale, box.size() * m_scale));
        return shown;
    }

    std::optional<XWindow> FindMain() const
    {
        for (const auto& w : m_x.VisibleWindows())
            if (w.geometry.size() == kClientSize * m_scale && w.name == "Torvanel")
                return w;
        return std::nullopt;
    }

    QImage Client(const QRect& r) const
    {
        m_last_shot = m_x.Screenshot();
        return m_last_shot.copy(Device(r));
    }

    // Waits until the area shows the picture (the window repaints when its
    // event loop gets to it); the last difference when it never does.
    std::string WaitForArea(const QRect& area, const QImage& expected, std::chrono::milliseconds timeout = 5s) const
    {
        std::string diff;
        const QImage shown = Magnified(expected);
        WaitUntil([&] { return (diff = ImageDifference(Client(area), shown)).empty(); }, timeout);
        return diff;
    }

    std::string WaitForResult(const ResultView& view, int rows_height) const
    {
        // A picture taller than the view brings the vertical scroll bar, which
        // covers the right-hand part; what lies left of it is compared.
        int width = (rows_height > kResultView.height() ? kResultView.width() - 30 : kResultView.width()) * m_scale;
        const ResultView shown = Magnified(view);
        std::string diff;
        WaitUntil([&] { return (diff = ResultDifference(Client(QRect(kResultOrigin, kResultView)), shown, width)).empty(); },
            5s);
        return diff;
    }

    void Click(QPoint client_point, int button = 1) const
    {
        m_x.MouseClicks({ Device(client_point) }, button);
    }

    static QPoint CellCentre(int k) { return kSheet.topLeft() + QPoint(29 * (k % 9) + 14, 39 * (k / 9) + 19); }

    void ClickCell(int k, int button = 1) const { Click(CellCentre(k), button); }

    // Left clicks on the sheet, one a tile, in the order written.
    void Enter(const std::string& mpsz) const
    {
        MpszParse parsed = ParseMpsz(mpsz);
        std::vector<QPoint> points;
        for (int i = 0; i < parsed.hand.count; ++i)
            points.push_back(Device(CellCentre(parsed.hand.tiles[static_cast<std::size_t>(i)])));
        m_x.MouseClicks(points, 1);
    }

    void SaveShot(const std::string& name) const
    {
        m_last_shot.save(QString::fromStdString(OutDir() + "/" + name + ".png"));
    }

    // Starts the program as the case says, goes through the error box if one
    // is expected, and checks the sheet the window then shows.
    void RunSheetPlaceCase(const SheetPlaceCase& c);
    // Enters each hand, presses "おす", reads the result back, then clears.
    void RunHandCases(const HandCase* begin, const HandCase* end);
    // The bodies of the tests that run at more than one scale.
    void CheckStart();
    void CheckCompleteHand();
    void CheckPressesThatTakeTilesOut();
    void CheckSidewaysWheel();

    XSession m_x;
    int m_scale;
    ChildProcess m_program;
    QImage m_sheet;
    QPoint m_client;
    mutable QImage m_last_shot;
};

TEST_F(TorvanelWindow, StartsWithTheSheetAndABlankStrip) { CheckStart(); }

void TorvanelWindow::CheckStart()
{
    Start();
    EXPECT_EQ(m_client, QPoint(206, 107) * m_scale) << "placed by Left and Top";
    EXPECT_EQ(FindMain()->geometry.size(), kClientSize * m_scale);
    EXPECT_EQ(WaitForArea(kSheet, m_sheet), "") << "the tile sheet at (11, 11)";
    EXPECT_EQ(WaitForArea(kStrip, ExpectedStrip(m_sheet, "")), "") << "13 blank tiles and 28 columns of a 14th";
    QImage result(kResultView, QImage::Format_RGB32);
    result.fill(kGreen);
    EXPECT_EQ(WaitForArea(QRect(kResultOrigin, kResultView), result), "") << "an empty result area";
    if (HasFailure())
        SaveShot("start");
}

TEST_F(TorvanelWindow, LooksForTheSheetBesideItself)
{
    for (const auto& c : kSheetPlaces) {
        SCOPED_TRACE(c.name);
        RunSheetPlaceCase(c);
        m_program.Kill();
        ASSERT_TRUE(WaitUntil([&] { return m_x.VisibleWindows().empty(); }, 5s));
    }
}

void TorvanelWindow::RunSheetPlaceCase(const SheetPlaceCase& c)
{
    const fs::path top = fs::path(OutDir()) / (std::string("alone-") + c.name);
    fs::remove_all(top);
    fs::path temp = top;
    while ((temp / "torvanel").string().size() < c.path_length)
        temp /= "a-folder-with-a-long-name";
    fs::create_directories(temp);
    std::string binary = TORVANEL_BIN;
    if (c.binary_alone) {
        binary = (temp / "torvanel").string();
        fs::copy_file(TORVANEL_BIN, binary);
        ASSERT_GE(binary.size(), c.path_length);
        if (c.beside_copy == SheetCopy::TheSheet)
            fs::copy_file(fs::path(TORVANEL_BIN).parent_path() / "pai.bmp", temp / "pai.bmp");
        if (c.beside_copy == SheetCopy::ZeroBytes)
            std::ofstream(temp / "pai.bmp").close();
    }
    std::string cwd = c.cwd_holds_sheet ? fs::path(TORVANEL_BIN).parent_path().string() : temp.string();
    ASSERT_TRUE(m_program.Start({ binary }, Environment(), cwd));

    if (c.error_box) {
        // The box comes before the main window; its text is not readable
        // from outside, but its caption is the application's title.
        std::optional<XWindow> box;
        ASSERT_TRUE(WaitUntil(
            [&] {
                auto windows = m_x.VisibleWindows();
                if (!windows.empty())
                    box = windows.front();
                return !windows.empty();
            },
            10s));
        EXPECT_NE(box->geometry.size(), kClientSize) << "the main window came first";
        EXPECT_EQ(box->name, "torvanel");
        EXPECT_TRUE(WaitUntil(
            [&] {
                QImage shown = m_x.Screenshot().copy(box->geometry);
                int lit = 0;
                for (int y = 0; y < shown.height(); ++y)
                    for (int x = 0; x < shown.width(); ++x)
                        lit += (shown.pixel(x, y) & 0xffffff) != 0;
                return lit > shown.width() * shown.height() / 2;
            },
            5s))
            << "the error box is not painted";
        m_last_shot = m_x.Screenshot();
        SaveShot(std::string("error-box-") + c.name);
        EXPECT_FALSE(FindMain().has_value()) << "the main window opened before the box was closed";
        m_x.Focus(*box);
        m_x.Key("Return");
    }
    ASSERT_TRUE(WaitUntil([&] { return FindMain().has_value(); }, 10s)) << "no main window";
    m_client = FindMain()->geometry.topLeft();
    EXPECT_EQ(m_x.VisibleWindows().size(), 1u) << "the error box is still open";

    QImage white(kSheet.size(), QImage::Format_RGB32);
    white.fill(kWhite);
    QImage strip(kStrip.size(), QImage::Format_RGB32);
    strip.fill(kWhite);
    if (c.error_box) {
        EXPECT_EQ(WaitForArea(kSheet, white), "") << "a white sheet";
        EXPECT_EQ(WaitForArea(kStrip, strip), "") << "white blocks in the strip";
    } else if (c.beside_copy == SheetCopy::ZeroBytes) {
        // The empty bitmap shows nothing: the panel shows through, in one colour.
        EXPECT_EQ(WaitForArea(kStrip, strip), "") << "white blocks in the strip";
        const QImage sheet_area = Client(kSheet);
        const QRgb panel = sheet_area.pixel(0, 0);
        QImage plain(sheet_area.size(), QImage::Format_RGB32);
        plain.fill(panel);
        EXPECT_EQ(ImageDifference(sheet_area, plain), "") << "the sheet's place in one colour";
        EXPECT_NE(panel & 0xffffff, kWhite & 0xffffff) << "the sheet's place is not white";
    } else {
        EXPECT_EQ(WaitForArea(kSheet, m_sheet), "") << "the sheet beside the program";
    }
    if (HasFailure())
        SaveShot(std::string("sheet-place-") + c.name);
}

const HandCase kThirteenTiles[] = {
    { "NineWaits", "1112345678999m", Header::None, { { "", "123456789m" } } },
    { "TwoPairs", "123m456p789s1122z", Header::None, { { "", "12z" } } },
    { "HonoursAndSuits", "19m19p19s1234567z", Header::None, { { "", "19m19p19s1234567z" } } },
    { "NotWaiting", "13579m2468p1357s", Header::NotWaiting, {} },
    { "FifthTileIsNoWait", "123456789m1111z", Header::NotWaiting, {} },
};

const HandCase kOtherSizes[] = {
    { "DiscardRows", "1234567m99p11555z", Header::None, { { "1m", "9p1z" }, { "4m", "9p1z" }, { "7m", "9p1z" } } },
    { "DiscardsWithOneWait", "123m456p789s111z23z", Header::None, { { "2z", "3z" }, { "3z", "2z" } } },
    { "SevenPairsComplete", "1122m3344p5566s77z", Header::Complete, {} },
    { "FourteenWithNothingToList", "1359m159p159s1234z", Header::None, {} },
    { "TwelveTilesAreNotAnalysed", "111234567899m", Header::None, {} },
};

void TorvanelWindow::RunHandCases(const HandCase* begin, const HandCase* end)
{
    Start();
    ASSERT_EQ(WaitForArea(kSheet, m_sheet), "");
    for (const HandCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        Enter(c->hand);
        EXPECT_EQ(WaitForArea(kStrip, ExpectedStrip(m_sheet, c->hand)), "") << c->hand;
        Click(kCalcButton);
        int height = (c->header == Header::None ? 0 : 20) + 34 * static_cast<int>(c->rows.size());
        EXPECT_EQ(WaitForResult(ExpectedResult(m_sheet, c->header, c->rows), height), "") << c->hand;
        if (HasFailure())
            SaveShot(std::string("hand-") + c->name);

        Click(kClearButton);
        EXPECT_EQ(WaitForArea(kStrip, ExpectedStrip(m_sheet, "")), "") << "the clear button empties the strip";
        EXPECT_EQ(WaitForResult(ExpectedResult(m_sheet, Header::None, {}), 0), "")
            << "the clear button empties the result area";
    }
}

TEST_F(TorvanelWindow, ThirteenTilesAndTheirWaits) { RunHandCases(std::begin(kThirteenTiles), std::end(kThirteenTiles)); }

TEST_F(TorvanelWindow, OtherHandsAndTheirRows) { RunHandCases(std::begin(kOtherSizes), std::end(kOtherSizes)); }

// Every discard of 123456789m123p55s, each waiting on its own tile among others.
const std::vector<Row> kCompleteRows = {
    { "1m", "147m" },
    { "2m", "2m" },
    { "3m", "3m" },
    { "4m", "47m" },
    { "5m", "5m" },
    { "6m", "36m" },
    { "7m", "7m" },
    { "8m", "8m" },
    { "9m", "369m" },
    { "1p", "14p" },
    { "2p", "2p" },
    { "3p", "3p" },
    { "5s", "5s" },
};

TEST_F(TorvanelWindow, CompleteHandWithAndWithoutFuriten) { CheckCompleteHand(); }

void TorvanelWindow::CheckCompleteHand()
{
    const char* hand = "123456789m123p55s";
    Start();
    ASSERT_EQ(WaitForArea(kSheet, m_sheet), "");
    Enter(hand);
    EXPECT_EQ(WaitForArea(kStrip, ExpectedStrip(m_sheet, hand)), "");

    // Off: the verdict alone; everything below the header stays green.
    Click(kCalcButton);
    EXPECT_EQ(WaitForResult(ExpectedResult(m_sheet, Header::Complete, {}), 20), "") << "furiten off";
    if (HasFailure())
        SaveShot("complete-furiten-off");

    // On: every discard, each waiting on its own tile among others. Only the
    // first rows are in view.
    Click(kCheckBox);
    Click(kCalcButton);
    const std::vector<Row>& rows = kCompleteRows;
    EXPECT_EQ(WaitForResult(ExpectedResult(m_sheet, Header::Complete, rows), 20 + 34 * 13), "") << "furiten on";
    const std::string name = m_scale == 1 ? "screenshot" : "screenshot-scale" + std::to_string(m_scale);
    m_last_shot.copy(Device(QRect(QPoint(0, 0), kClientSize))).save(QString::fromStdString(OutDir() + "/" + name + ".png"));

    // The wheel down to the end: the last rows come into view, the picture's
    // bottom (462) on the view's bottom.
    std::vector<QPoint> wheel(40, Device(kResultOrigin + QPoint(200, 60)));
    m_x.MouseClicks(wheel, 5);
    EXPECT_EQ(WaitForResult(ExpectedResult(m_sheet, Header::Complete, rows, 462 - kResultView.height()), 462), "")
        << "scrolled to the end";
    if (HasFailure())
        SaveShot("complete-furiten-scrolled");

    // Off again: the rows are gone.
    Click(kCheckBox);
    Click(kCalcButton);
    EXPECT_EQ(WaitForResult(ExpectedResult(m_sheet, Header::Complete, {}), 20), "") << "furiten off again";
    if (HasFailure())
        SaveShot("complete-furiten");
}

// Right presses on the strip take out the tile shown there; left presses on
// it do nothing; presses on the sheet with the right button take out a kind.
struct StripPressCase {
    const char* name;
    const char* hand;
    bool on_strip; // else on the sheet
    int place; // strip slot or sheet cell
    int button;
    const char* after;
};

constexpr StripPressCase kStripPresses[] = {
    { "RightOnMiddleSlot", "123m", true, 1, 3, "13m" },
    { "RightOnSecondOfAPair", "1155z", true, 1, 3, "155z" },
    { "RightOnLastSlot", "1112345678999m", true, 12, 3, "111234567899m" },
    { "RightOnFreeSlot", "12m", true, 5, 3, "12m" },
    { "LeftOnStripDoesNothing", "123m", true, 0, 1, "123m" },
    { "RightOnSheet", "1123m", false, 0, 3, "123m" },
    { "MiddleOnSheet", "1123m", false, 1, 2, "113m" },
    { "LeftOnBlankCellAddsNothing", "5p", false, kBlankCell, 1, "5p" },
};

TEST_F(TorvanelWindow, PressesThatTakeTilesOut) { CheckPressesThatTakeTilesOut(); }

void TorvanelWindow::CheckPressesThatTakeTilesOut()
{
    Start();
    ASSERT_EQ(WaitForArea(kSheet, m_sheet), "");
    for (const auto& c : kStripPresses) {
        SCOPED_TRACE(c.name);
        Enter(c.hand);
        EXPECT_EQ(WaitForArea(kStrip, ExpectedStrip(m_sheet, c.hand)), "") << c.hand;
        if (c.on_strip)
            Click(kStrip.topLeft() + QPoint(29 * c.place + 14, 19), c.button);
        else
            ClickCell(c.place, c.button);
        // A press that changes nothing has nothing to wait for: a left press
        // on the sheet after it shows the press has been handled.
        ClickCell(33);
        EXPECT_EQ(WaitForArea(kStrip, ExpectedStrip(m_sheet, std::string(c.after) + "7z")), "") << c.after;
        if (HasFailure())
            SaveShot(std::string("strip-") + c.name);
        Click(kClearButton);
        EXPECT_EQ(WaitForArea(kStrip, ExpectedStrip(m_sheet, "")), "");
    }
}

TEST_F(TorvanelWindow, ClosingTheWindowEndsTheProgram)
{
    Start();
    ASSERT_EQ(WaitForArea(kSheet, m_sheet), "");
    // With a hand entered there is still no question: the program just ends.
    Enter("123m456p");
    ASSERT_EQ(WaitForArea(kStrip, ExpectedStrip(m_sheet, "123m456p")), "");
    const auto main = FindMain();
    ASSERT_TRUE(main.has_value());
    ASSERT_EQ(RunCommand({ X_CLOSE_WINDOW_BIN, main->id }, m_x.Environment()).exit_code, 0);
    EXPECT_EQ(m_program.WaitExit(5s), std::optional<int>(0));
}

// The result area never scrolls sideways: horizontal wheel clicks (buttons 6
// and 7, a touchpad's sideways swipe) leave the rows where they are, and the
// press after them draws at the full width as always, round after round.
TEST_F(TorvanelWindow, SidewaysWheelLeavesTheResultInPlace) { CheckSidewaysWheel(); }

void TorvanelWindow::CheckSidewaysWheel()
{
    Start();
    ASSERT_EQ(WaitForArea(kSheet, m_sheet), "");
    Enter("123456789m123p55s");
    Click(kCheckBox);
    Click(kCalcButton);
    const ResultView rows = ExpectedResult(m_sheet, Header::Complete, kCompleteRows);
    ASSERT_EQ(WaitForResult(rows, 462), "");
    const QPoint over_result = Device(kResultOrigin + QPoint(200, 60));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        m_x.MouseClicks(std::vector<QPoint>(4, over_result), 7);
        m_x.MouseClicks(std::vector<QPoint>(1, over_result), 6);
        m_x.MouseClicks(std::vector<QPoint>(3, over_result), 7);
        Click(kCalcButton);
        EXPECT_EQ(WaitForResult(rows, 462), "") << "the rows moved sideways";
    }
    if (HasFailure())
        SaveShot("sideways-wheel");
}

// ---- The window at scale 2 (QT_SCALE_FACTOR=2): laid out as at scale 1 in
// logical pixels, each a 2 x 2 block on the screen; tiles and the result
// picture magnified by whole pixels, and clicks at logical places reaching
// the same cells.
class TorvanelWindowAtScale2 : public TorvanelWindow {
protected:
    TorvanelWindowAtScale2()
        : TorvanelWindow(QSize(1920, 1200), 2)
    {
    }
};

TEST_F(TorvanelWindowAtScale2, OpensAt858By748WithTheSheetMagnified) { CheckStart(); }

TEST_F(TorvanelWindowAtScale2, ThirteenTilesAndTheirWaits) { RunHandCases(std::begin(kThirteenTiles), std::end(kThirteenTiles)); }

TEST_F(TorvanelWindowAtScale2, CompleteHandWithAndWithoutFuriten) { CheckCompleteHand(); }

TEST_F(TorvanelWindowAtScale2, PressesThatTakeTilesOut) { CheckPressesThatTakeTilesOut(); }

TEST_F(TorvanelWindowAtScale2, SidewaysWheelLeavesTheResultInPlace) { CheckSidewaysWheel(); }

} // namespace
