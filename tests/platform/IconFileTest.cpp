// The Windows icon reader and writer: the program's icon resource is read by
// DecodeIcon, and the build writes it with EncodeIcon16.
#include "platform/BmpFile.h"
#include "platform/BmpWriter.h"
#include "platform/Exception.h"
#include "tests/support/Images.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Offsets in a one-picture icon as EncodeIcon16 writes it.
constexpr std::size_t kReservedField = 0;
constexpr std::size_t kTypeField = 2;
constexpr std::size_t kCountField = 4;
// An entry starts right after the 6-byte header; its picture's size is 8 bytes in (file offset 14)
// and the picture's place in the file 12 bytes in (18).
constexpr std::size_t kEntrySizeField = 6 + 8;
constexpr std::size_t kEntryOffsetField = 6 + 12;
constexpr std::size_t kPicture = 6 + 16;
// The picture begins with its info header, with no 14-byte bitmap file header before it, so the
// compression field is at 22 + 16 = 38.
constexpr std::size_t kPictureCompressionField = kPicture + 16;

void Patch16(Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<unsigned char>(v & 0xFF);
    b[at + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

// Low half first, as the file is little-endian: 0x12345678 is stored as 78 56 34 12.
void Patch32(Bytes& b, std::size_t at, std::uint32_t v)
{
    Patch16(b, at, v & 0xFFFF);
    Patch16(b, at + 2, v >> 16);
}

// A w x h picture in `colours` colours, index 0 transparent: index (x + 2y) % colours.
QImage Pattern(int w, int h, int colours)
{
    QImage image(w, h, QImage::Format_Indexed8);
    // Index 0 has alpha 0; the others come from qRgb and are opaque. The red step 53 is odd, so up
    // to 256 colours no two entries share a red value, and a wrong index always shows as a wrong
    // colour.
    QList<QRgb> table { qRgba(0, 0, 0, 0) };
    for (int i = 1; i < colours; ++i)
        table << qRgb((i * 53) % 256, (i * 101) % 256, (i * 197) % 256);
    image.setColorTable(table);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, static_cast<uint>((x + 2 * y) % colours));
    return image;
}

// Where a decoded icon differs from the indexed picture it was made of.
std::string Difference(const QImage& actual, const QImage& expected)
{
    // The result is empty when the pictures agree, so tests compare it with "" and a failure
    // prints the difference itself.
    return ImageDifference(actual, expected, AlphaRule::Transparency);
}

QImage Decode(const Bytes& b) { return DecodeIcon(b.data(), b.size()); }

// An icon file holding the pictures of the given one-picture icons, in order.
Bytes Combine(const std::vector<Bytes>& icons)
{
    // Type 1 marks an icon. The count's high byte is fixed at 0, so this holds at most 255
    // pictures.
    Bytes out = { 0, 0, 1, 0, static_cast<unsigned char>(icons.size()), 0 };
    // Pictures follow the whole directory: with two icons the first starts at 6 + 32 = 38, not at
    // 22 as in its own file.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * icons.size());
    for (const Bytes& icon : icons) {
        // The entry is copied as it stands; only its last four bytes, the picture's offset, must
        // change to fit the new file.
        Bytes entry(icon.begin() + 6, icon.begin() + 6 + 16);
        const std::uint32_t size = static_cast<std::uint32_t>(icon.size() - kPicture);
        out.insert(out.end(), entry.begin(), entry.end());
        Patch32(out, out.size() - 4, offset);
        offset += size;
    }
    // The same order as the entries, since the offsets above were added up in that order.
    for (const Bytes& icon : icons)
        out.insert(out.end(), icon.begin() + kPicture, icon.end());
    return out;
}

TEST(IconFile, RoundTripsWithItsTransparency)
{
    // Widths 7 and 9 leave part of a byte and of a 32-bit mask row unused.
    for (const QSize size : { QSize(7, 5), QSize(9, 3), QSize(32, 32), QSize(1, 1) }) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        // 16 colours is the most the writer takes. In the 1x1 picture the only pixel has index 0,
        // so it is wholly transparent.
        const QImage picture = Pattern(size.width(), size.height(), 16);
        const Bytes file = EncodeIcon16(picture);
        ASSERT_FALSE(file.empty());
        const QImage decoded = Decode(file);
        EXPECT_EQ(decoded.format(), QImage::Format_ARGB32);
        EXPECT_EQ(Difference(decoded, picture), "");
    }
}

// Qt's own icon reader, which the program does not use, reads the written
// file to the same picture: the writer makes real icon files.
TEST(IconFile, QtsReaderAgrees)
{
    const QImage picture = Pattern(7, 5, 12);
    const Bytes file = EncodeIcon16(picture);
    QByteArray data(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
    QBuffer buffer(&data);
    // The format is named, so the choice of reader does not depend on the file's contents. The
    // reader uses the buffer and the buffer uses the byte array, so both must outlive the read.
    QImageReader reader(&buffer, "ico");
    const QImage theirs = reader.read();
    if (theirs.isNull())
        GTEST_SKIP() << "Qt has no icon reader here";
    EXPECT_EQ(Difference(theirs.convertToFormat(QImage::Format_ARGB32), picture), "");
}

TEST(IconFile, TakesThePictureMadeFor32By32)
{
    const QImage small = Pattern(16, 16, 4);
    const QImage large = Pattern(32, 32, 9);
    // Both orders are tried, so that the 32x32 picture has to be chosen by its size and not by its
    // place in the directory.
    EXPECT_EQ(Difference(Decode(Combine({ EncodeIcon16(small), EncodeIcon16(large) })), large), "");
    EXPECT_EQ(Difference(Decode(Combine({ EncodeIcon16(large), EncodeIcon16(small) })), large), "");
    // Without one, the first.
    EXPECT_EQ(Difference(Decode(Combine({ EncodeIcon16(small), EncodeIcon16(Pattern(24, 24, 5)) })), small), "");
}

TEST(IconFile, WritesOnlyPicturesOfSixteenColours)
{
    // In turn: a null image, one colour too many, and a picture with few colours but no colour
    // table to take indices from.
    EXPECT_TRUE(EncodeIcon16(QImage()).empty());
    EXPECT_TRUE(EncodeIcon16(Pattern(4, 4, 17)).empty());
    EXPECT_TRUE(EncodeIcon16(Pattern(4, 4, 8).convertToFormat(QImage::Format_ARGB32)).empty());
}

enum class Outcome { Invalid,
    ReadError };

struct BrokenIcon {
    const char* name;
    // A function, so that each file is built inside the loop's try block and under its trace name.
    std::function<Bytes()> make;
    Outcome outcome;
};

Bytes Good() { return EncodeIcon16(Pattern(7, 5, 16)); }

// Takes the bytes by value, so the change is made to this case's own copy.
Bytes With(Bytes b, const std::function<void(Bytes&)>& change)
{
    change(b);
    return b;
}

TEST(IconFile, RefusedAndShortFiles)
{
    // Each case breaks one thing in a good file, apart from the first two, which are too short for
    // a header. A count of 60000 needs a directory of 960000 bytes. The value 0xFFFFFFF0 is near
    // the top of 32 bits, so a bounds check that adds in 32 bits would wrap: 22 + 0xFFFFFFF0 gives
    // 6, which seems to fit. MaskCutShort also lowers the entry's size, so that the entry still
    // matches the file and only the rows of the mask, which come last, run out.
    const std::vector<BrokenIcon> cases = {
        { "Empty", [] { return Bytes {}; }, Outcome::ReadError },
        { "FiveBytes", [] { return Bytes { 0, 0, 1, 0, 1 }; }, Outcome::ReadError },
        { "ReservedNotZero", [] { return With(Good(), [](Bytes& b) { Patch16(b, kReservedField, 1); }); }, Outcome::Invalid },
        { "ACursor", [] { return With(Good(), [](Bytes& b) { Patch16(b, kTypeField, 2); }); }, Outcome::Invalid },
        { "NoPictures", [] { return With(Good(), [](Bytes& b) { Patch16(b, kCountField, 0); }); }, Outcome::Invalid },
        { "MoreEntriesThanTheFileHolds", [] { return With(Good(), [](Bytes& b) { Patch16(b, kCountField, 60000); }); }, Outcome::ReadError },
        { "PictureStartsPastTheEnd", [] { return With(Good(), [](Bytes& b) { Patch32(b, kEntryOffsetField, 0xFFFFFFF0u); }); }, Outcome::ReadError },
        { "PictureLongerThanTheFile", [] { return With(Good(), [](Bytes& b) { Patch32(b, kEntrySizeField, 0xFFFFFFF0u); }); }, Outcome::ReadError },
        { "APngPicture", [] { return With(Good(), [](Bytes& b) { b[kPicture] = 0x89; b[kPicture + 1] = 'P'; b[kPicture + 2] = 'N'; b[kPicture + 3] = 'G'; }); }, Outcome::Invalid },
        { "CompressedRows", [] { return With(Good(), [](Bytes& b) { Patch32(b, kPictureCompressionField, 2); }); }, Outcome::Invalid },
        { "MaskCutShort", [] { return With(Good(), [](Bytes& b) { b.pop_back(); Patch32(b, kEntrySizeField, static_cast<std::uint32_t>(b.size() - kPicture)); }); }, Outcome::ReadError },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // A decode that returns is a failure in itself; it is recorded without leaving the
            // loop, so the remaining cases still run.
            const QImage image = Decode(c.make());
            ADD_FAILURE() << "decoded a " << image.width() << "x" << image.height() << " picture";
        } catch (const EInvalidGraphic& e) {
            // Both handlers check the kind against the table, so a file refused for the wrong
            // reason fails too.
            EXPECT_EQ(c.outcome, Outcome::Invalid) << "refused as invalid";
            EXPECT_EQ(e.Message(), kBmpInvalidMessage);
        } catch (const EReadError& e) {
            EXPECT_EQ(c.outcome, Outcome::ReadError) << "refused as a read error";
            EXPECT_EQ(e.Message(), kBmpReadErrorMessage);
        }
    }
}

TEST(IconFile, EveryPrefixOfAGoodFileIsAReadError)
{
    const Bytes file = Good();
    // Stops one short of the full size, as the whole file decodes. Cuts after the directory leave
    // an entry that still names the full picture size, more than the bytes passed.
    for (std::size_t n = 0; n < file.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(DecodeIcon(file.data(), n), EReadError);
    }
}

// The icon the build made for the program's resources shows the same picture
// as the PNG made for the desktop.
TEST(IconFile, TheProgramsIconMatchesItsPng)
{
    QFile file(QString::fromUtf8(TORVANEL_ICON_ICO_PATH));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QImage icon = DecodeIcon(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    const QImage png(QString::fromUtf8(TORVANEL_ICON_PATH));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(Difference(icon, png), "");
    // Part of it is transparent, and most of it is not.
    int clear = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            clear += qAlpha(icon.pixel(x, y)) == 0;
    // Only pixels with alpha exactly 0 are counted. The count must be from 1 to 511 of the 1024,
    // so neither a lost mask nor an inverted one would pass.
    EXPECT_GT(clear, 0);
    EXPECT_LT(clear, 32 * 32 / 2);
}

} // namespace
