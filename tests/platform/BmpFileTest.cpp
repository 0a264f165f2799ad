#include "platform/BmpFile.h"
#include "platform/BmpWriter.h"
#include "platform/Exception.h"
#include "tests/platform/BmpTestFiles.h"
#include "tests/support/Images.h"

#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<unsigned char>;

QImage Decode(const Bytes& bytes) { return DecodeBmp(bytes.data(), bytes.size()); }

// ---- Supported layouts: each decodes to the reference picture.

struct VariantCase {
    const char* name;
    BmpTest::FileLayout layout;
};

BmpTest::FileLayout Info(int bits, int colours)
{
    BmpTest::FileLayout layout;
    layout.bits = bits;
    layout.colours = colours;
    return layout;
}

BmpTest::FileLayout With(BmpTest::FileLayout layout, const std::function<void(BmpTest::FileLayout&)>& change)
{
    change(layout);
    return layout;
}

const std::vector<VariantCase>& Variants()
{
    static const std::vector<VariantCase> cases = {
        { "Info1Bit", Info(1, 2) },
        { "Info4Bit", Info(4, 16) },
        { "Info8Bit", Info(8, 20) },
        { "Info8BitShortTable", With(Info(8, 20), [](auto& s) { s.short_table = true; }) },
        { "Info4BitShortTable", With(Info(4, 5), [](auto& s) { s.short_table = true; }) },
        { "Info16BitPlain555", Info(16, 8) },
        { "Info16BitMasks565", With(Info(16, 8), [](auto& s) { s.bitfields = true; s.masks = { 0xF800, 0x07E0, 0x001F }; }) },
        { "Info24Bit", Info(24, 20) },
        { "Info32BitPlainIgnoresTopByte", Info(32, 20) },
        { "Info32BitMasksSwapped", With(Info(32, 20), [](auto& s) { s.bitfields = true; s.masks = { 0x000000FF, 0x0000FF00, 0x00FF0000 }; }) },
        { "Info32BitMasks10Bit", With(Info(32, 8), [](auto& s) { s.bitfields = true; s.masks = { 0x3FF00000, 0x000FFC00, 0x000003FF }; }) },
        { "TopDown1Bit", With(Info(1, 2), [](auto& s) { s.top_down = true; }) },
        { "TopDown8Bit", With(Info(8, 20), [](auto& s) { s.top_down = true; }) },
        { "TopDown24Bit", With(Info(24, 20), [](auto& s) { s.top_down = true; }) },
        { "TopDown32Bit", With(Info(32, 20), [](auto& s) { s.top_down = true; }) },
        { "Core1Bit", With(Info(1, 2), [](auto& s) { s.header_size = 12; }) },
        { "Core4Bit", With(Info(4, 16), [](auto& s) { s.header_size = 12; }) },
        { "Core8Bit", With(Info(8, 20), [](auto& s) { s.header_size = 12; }) },
        { "Core24Bit", With(Info(24, 20), [](auto& s) { s.header_size = 12; }) },
        { "V4Header24Bit", With(Info(24, 20), [](auto& s) { s.header_size = 108; }) },
        { "V4Header8Bit", With(Info(8, 20), [](auto& s) { s.header_size = 108; }) },
        { "V5Header32BitMasks", With(Info(32, 20), [](auto& s) { s.header_size = 124; s.bitfields = true; s.masks = { 0x0000FF00, 0x00FF0000, 0xFF000000 }; }) },
        { "V5Header16Bit565TopDown", With(Info(16, 8), [](auto& s) { s.header_size = 124; s.bitfields = true; s.masks = { 0xF800, 0x07E0, 0x001F }; s.top_down = true; }) },
        { "GapBeforeRows", With(Info(24, 20), [](auto& s) { s.gap = 6; }) },
        { "GapAfterTable", With(Info(8, 20), [](auto& s) { s.gap = 3; }) },
        { "TrailingBytes", With(Info(24, 20), [](auto& s) { s.trailing = 9; }) },
        { "OnePixel", With(Info(24, 1), [](auto& s) { s.width = 1; s.height = 1; }) },
        { "WidthOfAFullWord1Bit", With(Info(1, 2), [](auto& s) { s.width = 32; s.height = 3; }) },
        { "TileSheetSize8Bit", With(Info(8, 20), [](auto& s) { s.width = 261; s.height = 156; }) },
    };
    return cases;
}

TEST(BmpDecode, EachLayoutGivesTheReferencePixels)
{
    for (const auto& c : Variants()) {
        SCOPED_TRACE(c.name);
        const Bytes file = BmpTest::Build(c.layout);
        const QImage image = Decode(file);
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_EQ(ImageDifference(image, BmpTest::Reference(c.layout)), "");
    }
}

// Whether every channel of the layout is a whole byte. Narrower channels
// are widened differently by other readers (Qt's leaves 31 of 5 bits at 248,
// this one makes it white), so only whole bytes can be compared with them.
bool WholeByteChannels(const BmpTest::FileLayout& layout)
{
    if (layout.bits == 16)
        return false;
    if (!layout.bitfields)
        return true;
    for (std::uint32_t mask : layout.masks)
        if (mask != 0xFF && mask != 0xFF00 && mask != 0xFF0000 && mask != 0xFF000000)
            return false;
    return true;
}

// The files the tests write are checked by an independent reader too, so that
// a fault in the writer above cannot hide one in the reader.
TEST(BmpDecode, QtsReaderAgreesWithTheTestFiles)
{
    for (const auto& c : Variants()) {
        SCOPED_TRACE(c.name);
        if (!WholeByteChannels(c.layout))
            continue;
        const Bytes file = BmpTest::Build(c.layout);
        const QImage qt = QImage::fromData(file.data(), static_cast<int>(file.size()), "BMP");
        if (qt.isNull())
            continue; // a layout Qt's own reader does not take
        EXPECT_EQ(ImageDifference(qt.convertToFormat(QImage::Format_RGB32), BmpTest::Reference(c.layout)), "");
    }
}

// ---- Refused and short files, made from a good one.

enum class Outcome { Empty,
    Invalid,
    ReadError };

const char* OutcomeName(Outcome o)
{
    switch (o) {
    case Outcome::Empty:
        return "empty bitmap";
    case Outcome::Invalid:
        return "invalid bitmap";
    case Outcome::ReadError:
        return "read error";
    }
    return "?";
}

struct BrokenCase {
    const char* name;
    std::function<Bytes()> make;
    Outcome outcome;
};

Bytes Good8Bit() { return BmpTest::Build(Info(8, 20)); }

Bytes Cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

Bytes Patched(Bytes bytes, std::size_t at, std::uint32_t value)
{
    BmpTest::Patch32(bytes, at, value);
    return bytes;
}

Bytes Patched16(Bytes bytes, std::size_t at, std::uint32_t value)
{
    BmpTest::Patch16(bytes, at, value);
    return bytes;
}

const std::vector<BrokenCase>& Broken()
{
    static const std::vector<BrokenCase> cases = {
        { "ZeroBytes", [] { return Bytes {}; }, Outcome::Empty },
        { "OneByte", [] { return Cut(Good8Bit(), 1); }, Outcome::ReadError },
        { "FiveBytes", [] { return Cut(Good8Bit(), 5); }, Outcome::ReadError },
        { "FiveBytesOfText", [] { return Bytes { 'h', 'e', 'l', 'l', 'o' }; }, Outcome::ReadError },
        { "EndsInsideFileHeader", [] { return Cut(Good8Bit(), 13); }, Outcome::ReadError },
        { "EndsBeforeHeaderSize", [] { return Cut(Good8Bit(), 16); }, Outcome::ReadError },
        { "EndsInsideInfoHeader", [] { return Cut(Good8Bit(), 14 + 39); }, Outcome::ReadError },
        { "EndsInsideCoreHeader", [] { return Cut(BmpTest::Build(With(Info(24, 20), [](auto& s) { s.header_size = 12; })), 14 + 11); }, Outcome::ReadError },
        { "WrongSignature", [] { auto b = Good8Bit(); b[1] = 'A'; return b; }, Outcome::Invalid },
        { "PngSignature", [] { auto b = Good8Bit(); b[0] = 0x89; b[1] = 'P'; return b; }, Outcome::Invalid },
        { "UnknownHeaderSize", [] { return Patched(Good8Bit(), BmpTest::kHeaderSizeField, 64); }, Outcome::Invalid },
        { "HeaderSizeZero", [] { return Patched(Good8Bit(), BmpTest::kHeaderSizeField, 0); }, Outcome::Invalid },
        { "HeaderSizeHuge", [] { return Patched(Good8Bit(), BmpTest::kHeaderSizeField, 0xFFFFFFFF); }, Outcome::Invalid },
        { "ZeroWidth", [] { return Patched(Good8Bit(), BmpTest::kWidthField, 0); }, Outcome::Invalid },
        { "NegativeWidth", [] { return Patched(Good8Bit(), BmpTest::kWidthField, static_cast<std::uint32_t>(-7)); }, Outcome::Invalid },
        { "ZeroHeight", [] { return Patched(Good8Bit(), BmpTest::kHeightField, 0); }, Outcome::Invalid },
        { "TwoPlanes", [] { return Patched16(Good8Bit(), BmpTest::kPlanesField, 2); }, Outcome::Invalid },
        { "ZeroPlanes", [] { return Patched16(Good8Bit(), BmpTest::kPlanesField, 0); }, Outcome::Invalid },
        { "UnknownBits", [] { return Patched16(Good8Bit(), BmpTest::kBitsField, 7); }, Outcome::Invalid },
        { "ZeroBits", [] { return Patched16(Good8Bit(), BmpTest::kBitsField, 0); }, Outcome::Invalid },
        { "Core32Bits", [] { return BmpTest::Build(With(Info(32, 20), [](auto& s) { s.header_size = 12; })); }, Outcome::Invalid },
        { "Core16Bits", [] { return BmpTest::Build(With(Info(16, 8), [](auto& s) { s.header_size = 12; })); }, Outcome::Invalid },
        { "Rle8Rows", [] { return Patched(Good8Bit(), BmpTest::kCompressionField, 1); }, Outcome::Invalid },
        { "Rle4Rows", [] { return Patched(BmpTest::Build(Info(4, 16)), BmpTest::kCompressionField, 2); }, Outcome::Invalid },
        { "JpegRows", [] { return Patched(BmpTest::Build(Info(24, 20)), BmpTest::kCompressionField, 4); }, Outcome::Invalid },
        { "MasksOn24Bits", [] { return Patched(BmpTest::Build(Info(24, 20)), BmpTest::kCompressionField, 3); }, Outcome::Invalid },
        { "MasksOn8Bits", [] { return Patched(Good8Bit(), BmpTest::kCompressionField, 3); }, Outcome::Invalid },
        { "MoreColoursThanTheBitsHold", [] { return Patched(Good8Bit(), BmpTest::kColoursUsedField, 257); }, Outcome::Invalid },
        { "MoreColoursThan1BitHolds", [] { return Patched(BmpTest::Build(Info(1, 2)), BmpTest::kColoursUsedField, 3); }, Outcome::Invalid },
        { "RowsOffsetInsideColourTable", [] { return Patched(Good8Bit(), BmpTest::kOffsetField, 14 + 40 + 100); }, Outcome::Invalid },
        { "TruncatedColourTable", [] { return Cut(Good8Bit(), 14 + 40 + 4 * 200 + 2); }, Outcome::ReadError },
        { "TruncatedCoreColourTable", [] { return Cut(BmpTest::Build(With(Info(8, 20), [](auto& s) { s.header_size = 12; })), 14 + 12 + 3 * 255 + 1); }, Outcome::ReadError },
        { "ColoursUsedPastEnd", [] { return Patched(Cut(BmpTest::Build(With(Info(4, 5), [](auto& s) { s.short_table = true; })), 14 + 40 + 4 * 5), BmpTest::kColoursUsedField, 16); }, Outcome::ReadError },
        { "TruncatedMasks", [] { return Cut(BmpTest::Build(With(Info(32, 20), [](auto& s) { s.bitfields = true; })), 14 + 40 + 8); }, Outcome::ReadError },
        { "TruncatedRowsByOneByte", [] { auto b = Good8Bit(); return Cut(b, b.size() - 1); }, Outcome::ReadError },
        { "TruncatedRowsInsidePadding", [] { auto b = BmpTest::Build(Info(24, 20)); return Cut(b, b.size() - 2); }, Outcome::ReadError },
        { "NoRowsAtAll", [] { return Cut(Good8Bit(), 14 + 40 + 4 * 256); }, Outcome::ReadError },
        { "RowsOffsetPastEnd", [] { auto b = Good8Bit(); return Patched(b, BmpTest::kOffsetField, static_cast<std::uint32_t>(b.size() + 1)); }, Outcome::ReadError },
        { "HugeDimensionsSmallFile", [] { return Patched(Patched(Good8Bit(), BmpTest::kWidthField, 100000), BmpTest::kHeightField, 100000); }, Outcome::ReadError },
        { "HugeTopDownSmallFile", [] { return Patched(Patched(Good8Bit(), BmpTest::kWidthField, 100000), BmpTest::kHeightField, static_cast<std::uint32_t>(-100000)); }, Outcome::ReadError },
        { "LargestClaimSmallFile", [] { return Patched(Patched(Patched16(Good8Bit(), BmpTest::kBitsField, 32), BmpTest::kWidthField, 0x7FFFFFFF), BmpTest::kHeightField, 0x80000000); }, Outcome::ReadError },
        { "HugeCoreDimensions", [] { auto b = BmpTest::Build(With(Info(24, 20), [](auto& s) { s.header_size = 12; })); BmpTest::Patch16(b, 18, 0xFFFF); BmpTest::Patch16(b, 20, 0xFFFF); return b; }, Outcome::ReadError },
    };
    return cases;
}

TEST(BmpDecode, RefusedAndShortFiles)
{
    for (const auto& c : Broken()) {
        SCOPED_TRACE(c.name);
        const Bytes file = c.make();
        try {
            const QImage image = Decode(file);
            EXPECT_EQ(c.outcome, Outcome::Empty) << "decoded a " << image.width() << "x" << image.height()
                                                 << " picture instead of a " << OutcomeName(c.outcome);
            EXPECT_TRUE(image.isNull());
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(c.outcome, Outcome::Invalid) << "invalid bitmap instead of a " << OutcomeName(c.outcome);
            EXPECT_EQ(e.Message(), kBmpInvalidMessage);
        } catch (const EReadError& e) {
            EXPECT_EQ(c.outcome, Outcome::ReadError) << "read error instead of a " << OutcomeName(c.outcome);
            EXPECT_EQ(e.Message(), kBmpReadErrorMessage);
        }
    }
}

// Every prefix of a good file is either the empty bitmap or a read error,
// never a picture and never invalid: the bytes that are there are all right.
TEST(BmpDecode, EveryPrefixOfAGoodFileIsAReadError)
{
    for (const auto& c : Variants()) {
        SCOPED_TRACE(c.name);
        BmpTest::FileLayout layout = c.layout;
        layout.trailing = 0;
        const Bytes file = BmpTest::Build(layout);
        for (std::size_t size = 1; size < file.size(); ++size) {
            const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_THROW(Decode(prefix), EReadError) << "first " << size << " of " << file.size() << " bytes";
        }
    }
}

// ---- Encoding.

QImage RandomImage(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xFF000000 | (random() & 0xFFFFFF));
    return image;
}

TEST(BmpEncode, RoundTripsThroughBothReaders)
{
    struct SizeCase {
        const char* name;
        int width;
        int height;
    };
    constexpr SizeCase kSizes[] = {
        { "OnePixel", 1, 1 },
        { "RowNeedsNoPadding", 4, 3 },
        { "RowPaddedByOne", 5, 2 },
        { "RowPaddedByTwo", 2, 5 },
        { "RowPaddedByThree", 3, 4 },
        { "TileSheet", 261, 156 },
    };
    for (const auto& c : kSizes) {
        SCOPED_TRACE(c.name);
        const QImage original = RandomImage(c.width, c.height, static_cast<unsigned>(c.width * 1000 + c.height));
        const Bytes file = EncodeBmp24(original);
        const std::size_t stride = (static_cast<std::size_t>(c.width) * 3 + 3) / 4 * 4;
        EXPECT_EQ(file.size(), 54 + stride * static_cast<std::size_t>(c.height));
        EXPECT_EQ(ImageDifference(Decode(file), original), "");
        const QImage qt = QImage::fromData(file.data(), static_cast<int>(file.size()), "BMP");
        EXPECT_EQ(ImageDifference(qt.convertToFormat(QImage::Format_RGB32), original), "");
    }
}

TEST(BmpEncode, WritesA24BitBottomUpInfoHeader)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, 0xFF102030); // top row first on screen, last in the file
    image.setPixel(1, 0, 0xFF405060);
    image.setPixel(0, 1, 0xFF708090);
    image.setPixel(1, 1, 0xFFA0B0C0);
    const Bytes file = EncodeBmp24(image);
    const Bytes expected_rows = {
        0x90,
        0x80,
        0x70,
        0xC0,
        0xB0,
        0xA0,
        0,
        0, // bottom row, blue green red, padded to 8
        0x30,
        0x20,
        0x10,
        0x60,
        0x50,
        0x40,
        0,
        0,
    };
    ASSERT_EQ(file.size(), 54u + 16u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(file[2] | (file[3] << 8), 70);
    EXPECT_EQ(file[10], 54);
    EXPECT_EQ(file[14], 40);
    EXPECT_EQ(file[22], 2); // positive height: bottom-up
    EXPECT_EQ(file[26], 1);
    EXPECT_EQ(file[28], 24);
    EXPECT_EQ(file[30], 0);
    EXPECT_EQ(Bytes(file.begin() + 54, file.end()), expected_rows);
}

TEST(BmpEncode, ANullImageIsTheEmptyFile)
{
    EXPECT_TRUE(EncodeBmp24(QImage()).empty());
    EXPECT_TRUE(Decode(EncodeBmp24(QImage())).isNull());
}

TEST(BmpEncode, OtherFormatsAreWrittenByTheirColours)
{
    QImage argb(3, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, 0xFFFF0000);
    argb.setPixel(1, 0, 0xFF00FF00);
    argb.setPixel(2, 0, 0xFF0000FF);
    const QImage back = Decode(EncodeBmp24(argb));
    EXPECT_EQ(ImageDifference(back, argb.convertToFormat(QImage::Format_RGB32)), "");
}

// ---- Files on disk.

class BmpFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    std::string PathOf(const std::string& name) const { return m_dir.path().toStdString() + "/" + name; }

    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        const std::string path = PathOf(name);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static int OpenDescriptors()
    {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            ++count;
        return count;
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(BmpFileTest, FilesThatCannotBeOpenedNameTheirFullPath)
{
    struct OpenCase {
        const char* name;
        std::function<std::string()> make;
        bool needs_permissions;
    };
    const OpenCase cases[] = {
        { "Missing", [&] { return PathOf("pai.bmp"); }, false },
        { "MissingFolder", [&] { return PathOf("no such folder/pai.bmp"); }, false },
        { "Folder", [&] { std::filesystem::create_directory(PathOf("pai.bmp")); return PathOf("pai.bmp"); }, false },
        { "Unreadable", [&] { auto p = Write("locked.bmp", Good8Bit()); ::chmod(p.c_str(), 0); return p; }, true },
        { "EmptyPath", [] { return std::string(); }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needs_permissions && ::geteuid() == 0) {
            // Not reported as a skip: that would mark the whole table as skipped.
            std::printf("note: row %s left out, permissions do not stop root from reading\n", c.name);
            continue;
        }
        const std::string path = c.make();
        try {
            ReadBmpFile(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "ﾌｧｲﾙ " + path + " は開けません");
        }
    }
}

TEST_F(BmpFileTest, ReadsAFileWhoseNameIsNotAscii)
{
    const BmpTest::FileLayout layout = Info(24, 20);
    const std::string path = Write("牌 ｼｰﾄ.bmp", BmpTest::Build(layout));
    EXPECT_EQ(ImageDifference(ReadBmpFile(path), BmpTest::Reference(layout)), "");
}

TEST_F(BmpFileTest, ErrorsFromTheContentPassThrough)
{
    EXPECT_TRUE(ReadBmpFile(Write("empty.bmp", {})).isNull());
    EXPECT_THROW(ReadBmpFile(Write("five.bmp", Cut(Good8Bit(), 5))), EReadError);
    EXPECT_THROW(ReadBmpFile(Write("text.bmp", Patched(Good8Bit(), BmpTest::kHeaderSizeField, 64))), EInvalidGraphic);
}

TEST_F(BmpFileTest, LeavesNoFileOpen)
{
    const std::string good = Write("good.bmp", Good8Bit());
    const std::string bad = Write("bad.bmp", Cut(Good8Bit(), 100));
    const int before = OpenDescriptors();
    ReadBmpFile(good);
    EXPECT_THROW(ReadBmpFile(bad), EReadError);
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(BmpFileTest, ReadsALargerFileWhole)
{
    // More than one read buffer's worth, so the file is read in several parts.
    const QImage original = RandomImage(700, 400, 7);
    const std::string path = Write("large.bmp", EncodeBmp24(original));
    EXPECT_EQ(ImageDifference(ReadBmpFile(path), original), "");
}

} // namespace
