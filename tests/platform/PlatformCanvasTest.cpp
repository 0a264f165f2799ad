// Canvases, bitmaps and pictures: filling, opaque text, the white bitmap an
// empty image makes, loading and assigning pictures.

#include "PlatformTestUtil.h"

#include "platform/BmpFile.h"
#include "platform/BmpWriter.h"
#include "platform/Controls.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Draws on small in-memory bitmaps and reads them back pixel by pixel, to pin down canvas
// defaults, fonts, filling, text, resizing and the loading of pictures. Most drawing tests start
// from a marker colour, so a pixel touched by mistake shows up. Text is also compared with a
// QPainter drawing made from the same font. The picture tests follow a bitmap from file bytes
// through TPicture to TImage, whose bounds decide the size of a bitmap it makes and how much of a
// large one it keeps.
TEST(Canvas, NewSurfaceDrawsBlackGothicOnWhite)
{
    TBitmap bitmap;
    TCanvas* canvas = bitmap.Canvas();
    EXPECT_EQ(canvas->Font.Name, "ＭＳ Ｐゴシック");
    EXPECT_EQ(canvas->Font.Height, 12);
    EXPECT_EQ(canvas->Font.Color, clBlack);
    EXPECT_EQ(canvas->Brush.Color, clWhite);
}

TEST(Canvas, TheGothicIsServedByAJapaneseFallbackAtTwelvePixels)
{
    // QFontInfo describes the font actually matched, not the one asked for, so the result depends
    // on the fonts installed. A Japanese family with Gothic or CJK in its name has to be among
    // them.
    const QFontInfo info(ToQFont(TFont {}));
    EXPECT_EQ(info.pixelSize(), 12);
    const QString family = info.family();
    EXPECT_TRUE(family.contains("Gothic", Qt::CaseInsensitive) || family.contains("CJK")) << family.toStdString();
}

// The font asks for an installed family by name, so the font system never has
// to search for a stand-in, and keeps to whole pixels by the font's own hints.
TEST(Canvas, FontsNameTheFamilyThatServesThem)
{
    const struct {
        const char* name;
        // True where ToQFont must swap the name for an installed family, false where it must pass
        // the name through unchanged.
        bool installed_stand_in;
    } cases[] = { { "ＭＳ Ｐゴシック", true }, { "ＭＳ ゴシック", true }, { "No Such Family Anywhere", false } };
    const QStringList installed = QFontDatabase::families();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFont font;
        font.Name = c.name;
        const QFont qfont = ToQFont(font);
        EXPECT_EQ(qfont.hintingPreference(), QFont::PreferFullHinting);
        if (c.installed_stand_in) {
            EXPECT_TRUE(installed.contains(qfont.family(), Qt::CaseInsensitive)) << qfont.family().toStdString();
            // The family asked for and the family matched are the same, which shows that no
            // further substitution took place.
            EXPECT_EQ(QFontInfo(qfont).family().toStdString(), qfont.family().toStdString());
        } else {
            EXPECT_EQ(qfont.family().toStdString(), c.name);
        }
        // Asked again, the same answer.
        EXPECT_EQ(ToQFont(font).family(), qfont.family());
    }
    // Bold changes the weight only; the family chosen must not depend on the style.
    TFont bold;
    bold.Style = fsBold;
    EXPECT_EQ(ToQFont(bold).family(), ToQFont(TFont {}).family());
    EXPECT_TRUE(ToQFont(bold).bold());
}

TEST(Canvas, FillRectFillsExactlyTheRectangleRightAndBottomExcluded)
{
    auto bitmap = FilledBitmap(10, 8, kMarker);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush.Color = clGreen;
    // Covers columns 2 to 6 and rows 3 to 4, 10 pixels in all. The loop checks all 80, so a fill
    // one pixel too wide or too short fails.
    canvas->FillRect(Rect(2, 3, 7, 5));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(bitmap->Pixel(x, y), x >= 2 && x < 7 && y >= 3 && y < 5 ? clGreen : kMarker) << x << "," << y;
}

// x and y are the top-left corner of the text's cell, not its baseline.
struct TextCase {
    const char* name;
    const char* text;
    int x, y;
};

// "Wg|" has strokes above and below the baseline, which tests the cell's height. The last text
// starts at x = 70 on a bitmap 120 wide, so only 50 pixels are left for eight characters of about
// 12 pixels each.
constexpr TextCase kTexts[] = {
    { "Waits", "待ち", 10, 5 },
    { "Discard", "切りで", 0, 0 },
    { "Header", "上がっています", 3, 14 },
    { "Latin", "Wg|", 20, 2 },
    { "CutAtTheRightEdge", "聴牌していません", 70, 10 },
};

TEST(Canvas, OpaqueTextShowsOnlyItsTwoColoursInsideItsCell)
{
    constexpr int kW = 120;
    constexpr int kH = 40;
    for (const auto& c : kTexts) {
        SCOPED_TRACE(c.name);
        auto bitmap = FilledBitmap(kW, kH, kMarker);
        TCanvas* canvas = bitmap->Canvas();
        canvas->Font.Color = clWhite;
        canvas->Brush.Color = clGreen;
        // Measured after the font is set up, since these two sizes define the cell that the loop
        // below checks.
        const int w = canvas->TextWidth(c.text);
        const int h = canvas->TextHeight(c.text);
        ASSERT_GT(w, 0);
        ASSERT_GE(h, 12);
        canvas->TextOut(c.x, c.y, c.text);
        int white = 0;
        int green = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const TColor pixel = bitmap->Pixel(x, y);
                const bool in_cell = x >= c.x && x < c.x + w && y >= c.y && y < c.y + h;
                if (!in_cell) {
                    ASSERT_EQ(pixel, kMarker) << "outside the cell at " << x << "," << y;
                    continue;
                }
                // A smoothed glyph edge would blend the two colours and fail here.
                ASSERT_TRUE(pixel == clWhite || pixel == clGreen) << "at " << x << "," << y << ": " << std::hex << pixel;
                white += pixel == clWhite;
                green += pixel == clGreen;
            }
        // Both colours must occur: a cell filled with paper but without glyphs would pass the
        // pixel checks above.
        EXPECT_GT(white, 0);
        EXPECT_GT(green, 0);
    }
}

TEST(Canvas, TextOnABitmapIsWhatAPainterDraws)
{
    // The oracle: an unsmoothed QPainter on the bitmap's own pixels, the text
    // on an opaque cell cut at it, in two pairs of colours, each text drawn
    // twice (the second time as it was kept), the second font bold.
    constexpr int kW = 120;
    constexpr int kH = 40;
    struct Colours {
        TColor ink, paper;
    };
    // Two styles, two colour pairs, two passes and five texts give 40 drawings, each on a fresh
    // bitmap. The second pass repeats the texts in the same font and colours, so a kept drawing
    // must match a new one.
    for (const TFontStyles style : { TFontStyles { 0 }, TFontStyles { fsBold } })
        for (const Colours colours : { Colours { clWhite, clGreen }, Colours { clBlack, RGBColor(0xc0, 0xd0, 0xe0) } })
            for (int pass = 0; pass < 2; ++pass)
                for (const auto& c : kTexts) {
                    SCOPED_TRACE(std::string(c.name) + (style ? " bold" : "") + " pass " + std::to_string(pass));
                    auto bitmap = FilledBitmap(kW, kH, kMarker);
                    TCanvas* canvas = bitmap->Canvas();
                    canvas->Font.Style = style;
                    canvas->Font.Color = colours.ink;
                    canvas->Brush.Color = colours.paper;
                    canvas->TextOut(c.x, c.y, c.text);

                    QImage expected(kW, kH, QImage::Format_RGB32);
                    // The marker serves directly as a QRgb once alpha is added, because a TColor
                    // here has red in its high byte. The comparison below masks the alpha off
                    // again for the same reason.
                    expected.fill(QColor::fromRgb(0xff000000u | kMarker));
                    QFont font = ToQFont(canvas->Font);
                    // Set before the metrics are taken, so that measuring and drawing use the same
                    // font.
                    font.setStyleStrategy(QFont::NoAntialias);
                    const QFontMetrics metrics(font);
                    const QString text = QString::fromStdString(c.text);
                    const QRect cell(c.x, c.y, metrics.horizontalAdvance(text), metrics.height());
                    EXPECT_EQ(canvas->TextWidth(c.text), cell.width());
                    EXPECT_EQ(canvas->TextHeight(c.text), cell.height());
                    {
                        // The painter lives in its own block, so painting has ended before the
                        // image is read.
                        QPainter painter(&expected);
                        painter.setRenderHint(QPainter::TextAntialiasing, false);
                        painter.fillRect(cell, ToQColor(colours.paper));
                        // The clip cuts off any part of a glyph that reaches beyond its advance
                        // width or line height, as the canvas must do too.
                        painter.setClipRect(cell);
                        painter.setFont(font);
                        painter.setPen(ToQColor(colours.ink));
                        // drawText takes the baseline, while TextOut takes the top of the cell, so
                        // the ascent is added to y.
                        painter.drawText(QPoint(c.x, c.y + metrics.ascent()), text);
                    }
                    for (int y = 0; y < kH; ++y)
                        for (int x = 0; x < kW; ++x)
                            ASSERT_EQ(bitmap->Pixel(x, y), expected.pixel(x, y) & 0x00ffffffu) << "at " << x << "," << y;
                }
}

TEST(Bitmap, ResizingKeepsTheOverlapAndMakesNewPixelsWhite)
{
    auto bitmap = PatternBitmap(4, 3);
    // From 4 x 3 to 6 x 2 the overlap is 4 x 2: pixel (3, 1) survives, and columns 4 and 5 are
    // new.
    bitmap->SetSize(6, 2);
    EXPECT_EQ(bitmap->Width(), 6);
    EXPECT_EQ(bitmap->Height(), 2);
    EXPECT_EQ(bitmap->Pixel(3, 1), PatternPixel(3, 1));
    EXPECT_EQ(bitmap->Pixel(4, 0), clWhite);
    EXPECT_EQ(bitmap->Pixel(5, 1), clWhite);
    bitmap->SetSize(0, 0);
    EXPECT_TRUE(bitmap->Empty());
    // Reading outside the bitmap gives white, and in a 0 x 0 bitmap even (0, 0) is outside.
    EXPECT_EQ(bitmap->Pixel(0, 0), clWhite);
}

TEST(Image, CanvasOnAnEmptyPictureMakesAWhiteBitmapOfTheControlsSize)
{
    TImage image(nullptr);
    image.SetBounds(3, 4, 26, 17);
    ASSERT_TRUE(image.Picture()->Empty());
    // Asking for the canvas is what creates the bitmap, and only because the picture is empty. The
    // size comes from the control's bounds at this moment, 26 x 17.
    TCanvas* canvas = image.Canvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_FALSE(image.Picture()->Empty());
    TBitmap* bitmap = image.Picture()->Bitmap();
    ASSERT_EQ(bitmap->Width(), 26);
    ASSERT_EQ(bitmap->Height(), 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 26; ++x)
            ASSERT_EQ(bitmap->Pixel(x, y), clWhite) << x << "," << y;

    // Once made, the picture keeps its size whatever the control does.
    canvas->Brush.Color = clGreen;
    canvas->FillRect(Rect(0, 0, 1, 1));
    image.SetBounds(0, 0, 50, 50);
    // The same pointer and the green pixel together show that the second call did not make a new
    // bitmap.
    EXPECT_EQ(image.Canvas(), canvas);
    EXPECT_EQ(image.Picture()->Bitmap()->Width(), 26);
    EXPECT_EQ(image.Picture()->Bitmap()->Pixel(0, 0), clGreen);
}

TEST(Picture, AssignNullEmptiesAndAssignCopiesThePixels)
{
    TPicture source;
    source.Bitmap()->SetSize(3, 2);
    SetPixel(*source.Bitmap(), 1, 1, kMarker);

    TPicture copy;
    copy.Assign(&source);
    ASSERT_FALSE(copy.Empty());
    EXPECT_EQ(copy.Bitmap()->Pixel(1, 1), kMarker);
    // Changing the source after the copy is what tells copied pixels from shared ones.
    SetPixel(*source.Bitmap(), 1, 1, clBlack);
    EXPECT_EQ(copy.Bitmap()->Pixel(1, 1), kMarker) << "a copy does not share the source's pixels";

    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
}

TEST(Picture, ChangesAreAnnounced)
{
    TPicture picture;
    int changes = 0;
    picture.SetOnChange([&] { ++changes; });
    // Taken before the resize and used after it: the canvas pointer must stay valid when SetSize
    // changes the bitmap.
    TCanvas* canvas = picture.Bitmap()->Canvas();
    picture.Bitmap()->SetSize(4, 4);
    const int after_resize = changes;
    // The counts are compared with "greater than", since one operation may announce itself more
    // than once.
    EXPECT_GT(after_resize, 0);
    canvas->FillRect(Rect(0, 0, 2, 2));
    EXPECT_GT(changes, after_resize);
    const int after_fill = changes;
    auto source = PatternBitmap(2, 2);
    // Drawing through the bare handle bypasses the canvas methods, yet it must reach the picture's
    // change callback as well.
    BitBlt(canvas->Handle(), 0, 0, 2, 2, source->Canvas()->Handle(), 0, 0, SRCCOPY);
    EXPECT_GT(changes, after_fill);
}

// Gives each test a temporary folder for its picture files and removes it with its contents
// afterwards, also when an assertion has failed.
class PictureFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        m_dir = std::filesystem::temp_directory_path() / ("platform-picture-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // Returns the full path of the file written. The stream closes on return, so the bytes are on
    // file before the caller loads them. An empty vector leaves a file of zero length.
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        const std::filesystem::path path = m_dir / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    std::filesystem::path m_dir;
};

TEST_F(PictureFile, LoadReplacesThePictureWithTheFilesPixels)
{
    // At 24 bits a row of 5 pixels takes 15 bytes, which the BMP format pads to 16, so a reader
    // that ignores padding would shift the later rows.
    auto pattern = PatternBitmap(5, 4);
    const std::string path = Write("sheet.bmp", EncodeBmp24(ImageOf(*pattern)));
    TPicture picture;
    picture.LoadFromFile(path);
    ASSERT_FALSE(picture.Empty());
    ASSERT_EQ(picture.Bitmap()->Width(), 5);
    ASSERT_EQ(picture.Bitmap()->Height(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(picture.Bitmap()->Pixel(x, y), PatternPixel(x, y)) << x << "," << y;
}

TEST_F(PictureFile, ZeroBytesGiveAnEmptyBitmapNotAnEmptyPicture)
{
    const std::string path = Write("empty.bmp", {});
    TImage image(nullptr);
    image.SetBounds(0, 0, 29, 39);
    image.Picture()->LoadFromFile(path);
    // An empty picture has no graphic at all. This one has a graphic, a bitmap without pixels, and
    // that difference decides whether Canvas() makes a white sheet.
    ASSERT_FALSE(image.Picture()->Empty());
    EXPECT_TRUE(image.Picture()->Bitmap()->Empty());
    // The image has a graphic, so its canvas makes no white sheet: copies
    // from it are white because they fall outside an empty bitmap.
    image.Canvas();
    // Had Canvas() made a sheet, the bitmap would now be 29 x 39.
    EXPECT_TRUE(image.Picture()->Bitmap()->Empty());
}

// A huge sheet costs no more than the image shows of it: its top-left corner.
TEST_F(PictureFile, AnImageKeepsOnlyWhatItShowsOfALargerPicture)
{
    auto pattern = PatternBitmap(300, 200);
    const std::string path = Write("large.bmp", EncodeBmp24(ImageOf(*pattern)));
    TImage image(nullptr);
    // Set before loading, because the load trims the 300 x 200 picture to these 261 x 156 pixels.
    // The position 11, 11 has no effect on which part is kept.
    image.SetBounds(11, 11, 261, 156);
    image.Picture()->LoadFromFile(path);
    ASSERT_EQ(image.Picture()->Bitmap()->Width(), 261);
    ASSERT_EQ(image.Picture()->Bitmap()->Height(), 156);
    // Steps of 5 and 7 sample 1216 of the 40716 pixels, enough to reveal a shifted or scaled
    // picture.
    for (int y = 0; y < 156; y += 5)
        for (int x = 0; x < 261; x += 7)
            ASSERT_EQ(image.Picture()->Bitmap()->Pixel(x, y), PatternPixel(x, y)) << x << "," << y;
    // A smaller picture stays its own size.
    const std::string small = Write("small.bmp", EncodeBmp24(ImageOf(*PatternBitmap(5, 4))));
    image.Picture()->LoadFromFile(small);
    // The bounds are only an upper limit: 5 x 4 is not stretched to 261 x 156.
    EXPECT_EQ(image.Picture()->Bitmap()->Width(), 5);
    EXPECT_EQ(image.Picture()->Bitmap()->Height(), 4);
}

TEST_F(PictureFile, AFailedLoadLeavesThePictureAsItWas)
{
    TPicture picture;
    picture.Bitmap()->SetSize(2, 2);
    SetPixel(*picture.Bitmap(), 0, 0, kMarker);
    const std::string missing = (m_dir / "missing.bmp").string();
    EXPECT_THROW(picture.LoadFromFile(missing), EFOpenError);
    // Twenty bytes that do not begin with the BMP signature "BM", so the file opens but its
    // content is refused, with a different exception from that for a missing file.
    const std::string bad = Write("bad.bmp", { 'X', 'Y', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18 });
    EXPECT_THROW(picture.LoadFromFile(bad), EInvalidGraphic);
    ASSERT_FALSE(picture.Empty());
    // The old 2 x 2 bitmap outlives both failures, so a load may replace the picture only once the
    // new file has been read in full.
    EXPECT_EQ(picture.Bitmap()->Width(), 2);
    EXPECT_EQ(picture.Bitmap()->Pixel(0, 0), kMarker);
}

} // namespace
