#include "platform/BmpFile.h"
#include "platform/BmpWriter.h"
#include "platform/Exception.h"
#include "tests/platform/BmpTestFiles.h"
#include "tests/support/Images.h"

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using Bytes = std::vector<unsigned char>;

QImage Decode(const Bytes& bytes, QSize keep = BmpTest::kWhole) { return DecodeBmp(bytes.data(), bytes.size(), keep); }

// ---- Supported layouts: each decodes to the reference picture.

struct VariantCase {
    // Goes to SCOPED_TRACE, so that a failure inside a loop over the table names its row.
    const char* name;
    BmpTest::FileLayout layout;
};

// colours says how many colours the picture uses, not how long the table is: an 8-bit file has 256
// entries even for 20 colours, unless short_table is set.
BmpTest::FileLayout Info(int bits, int colours)
{
    BmpTest::FileLayout layout;
    layout.bits = bits;
    layout.colours = colours;
    return layout;
}

// Takes the layout by value, so a shared base such as bottom_up below is left as it was and calls
// can be nested.
BmpTest::FileLayout With(BmpTest::FileLayout layout, const std::function<void(BmpTest::FileLayout&)>& change)
{
    change(layout);
    return layout;
}

const std::vector<VariantCase>& Variants()
{
    // Built once and shared by the tests that walk it. The masks stand in the order red, green,
    // blue: 0xF800, 0x07E0, 0x001F gives red the top five bits, green six and blue the low five. A
    // header_size of 12 is the core header, whose colour table has three bytes an entry instead of
    // four. A width of 32 at 1 bit fills exactly four bytes, so its rows have no padding, while
    // 261 pixels at 8 bits are padded to 264.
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
        // EXPECT and not ASSERT, here and below, so that one bad layout does not hide the results
        // of the rows after it.
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_EQ(ImageDifference(image, BmpTest::Reference(c.layout)), "");
    }
}

// Whether every channel of the layout is a whole byte. Narrower channels
// are widened differently by other readers (Qt's leaves 31 of 5 bits at 248,
// this one makes it white), so only whole bytes can be compared with them.
bool WholeByteChannels(const BmpTest::FileLayout& layout)
{
    // Three channels in two bytes cannot each have a whole one, whatever the masks say.
    if (layout.bits == 16)
        return false;
    // Without masks the colours come from the table or from 24 and 32-bit pixels, which hold one
    // byte a channel.
    if (!layout.bitfields)
        return true;
    // A mask passes only when it is exactly one of the four bytes of the pixel. 0x3FF00000 is ten
    // bits wide, so Info32BitMasks10Bit is left out of the comparison with Qt.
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
        // Decode is not called in this test: Qt's picture is held against Reference alone, so a
        // failure here points at the test's files and not at the reader being tested.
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
    // Reached only by a value outside the enumeration. The switch has no default, which lets a
    // compiler warn when an outcome is added without a name.
    return "?";
}

struct BrokenCase {
    const char* name;
    // A function and not the bytes themselves, so that each file is built only when its row is
    // run.
    std::function<Bytes()> make;
    Outcome outcome;
};

// The starting point of most damaged files. Its rows begin at 14 + 40 + 4 * 256 = 1078: file
// header, info header, then the full colour table. The sizes and offsets in Broken() are counted
// from this.
Bytes Good8Bit() { return BmpTest::Build(Info(8, 20)); }

Bytes Cut(Bytes bytes, std::size_t size)
{
    // Meant for shortening only: a size above the present one would add zero bytes instead.
    bytes.resize(size);
    return bytes;
}

// Works on a copy and returns it, so patches can be nested: the inner call sets the width, the
// outer one the height of the same file.
Bytes Patched(Bytes bytes, std::size_t at, std::uint32_t value)
{
    BmpTest::Patch32(bytes, at, value);
    return bytes;
}

// Planes and bits are two-byte fields side by side, at 26 and 28. A 32-bit patch of the planes
// would overwrite the bits as well, and the row would fail for another reason than its name says.
Bytes Patched16(Bytes bytes, std::size_t at, std::uint32_t value)
{
    BmpTest::Patch16(bytes, at, value);
    return bytes;
}

const std::vector<BrokenCase>& Broken()
{
    // Invalid means that a field is there with a value the reader refuses, ReadError that bytes
    // are missing. Length comes before the signature: five bytes of text are a read error, though
    // they do not start with "BM". Claims beyond the file are read errors too.
    // LargestClaimSmallFile asks for 0x7FFFFFFF columns of 32 bits and the height -2147483648,
    // whose positive value does not fit an int; the rows would take 2^64 - 2^33 bytes, more than a
    // signed 64-bit number holds. HugeCoreDimensions patches the core header's 16-bit width and
    // height, at 18 and 20, to 65535.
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
        { "Rle8On4Bits", [] { return Patched(BmpTest::Build(Info(4, 16)), BmpTest::kCompressionField, 1); }, Outcome::Invalid },
        { "Rle4On8Bits", [] { return Patched(Good8Bit(), BmpTest::kCompressionField, 2); }, Outcome::Invalid },
        { "Rle8On24Bits", [] { return Patched(BmpTest::Build(Info(24, 20)), BmpTest::kCompressionField, 1); }, Outcome::Invalid },
        { "Rle8TopDown", [] { return Patched(Patched(Good8Bit(), BmpTest::kCompressionField, 1), BmpTest::kHeightField, static_cast<std::uint32_t>(-5)); }, Outcome::Invalid },
        { "Rle4TopDown", [] { return Patched(Patched(BmpTest::Build(Info(4, 16)), BmpTest::kCompressionField, 2), BmpTest::kHeightField, static_cast<std::uint32_t>(-5)); }, Outcome::Invalid },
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
            // Reached when Decode did not throw, which is right for ZeroBytes alone. For the other
            // rows this comparison fails and reports the size of the picture that came out.
            EXPECT_EQ(c.outcome, Outcome::Empty) << "decoded a " << image.width() << "x" << image.height()
                                                 << " picture instead of a " << OutcomeName(c.outcome);
            EXPECT_TRUE(image.isNull());
        } catch (const EInvalidGraphic& e) {
            // A row that expected something else fails here by name. An exception of a third type
            // is not caught and ends the whole test as a failure.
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
        // Bytes after the rows are not needed for the picture, so a prefix that lost just those
        // would decode. The TrailingBytes row would otherwise fail on its last nine lengths.
        layout.trailing = 0;
        const Bytes file = BmpTest::Build(layout);
        // Starts at 1 because zero bytes give the empty bitmap without an error, and stops one
        // short of the whole file, which is good.
        for (std::size_t size = 1; size < file.size(); ++size) {
            // A buffer of its own with exactly that many bytes, so a read past the end leaves the
            // allocation, where a memory checker can see it. The work grows with the square of the
            // file size: TileSheetSize8Bit alone has about 42000 prefixes.
            const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_THROW(Decode(prefix), EReadError) << "first " << size << " of " << file.size() << " bytes";
        }
    }
}

// ---- Run-length encoded rows: each file decodes to the pixels of the same
// picture written uncompressed.

// A picture of runs: stretches of three, so that runs are more than one pixel.
BmpTest::FileLayout Runs(int bits, int colours, int width, int height)
{
    BmpTest::FileLayout layout = Info(bits, colours);
    layout.width = width;
    layout.height = height;
    // Row 0 starts 0 0 0 1 1 1 2 2 2, and each row below starts one index further on. colours is
    // captured by value because the function is called long after this one has returned.
    layout.index = [colours](int x, int y) { return (x / 3 + y) % colours; };
    return layout;
}

// A picture mostly of index 0: two empty top rows, an empty row inside, rows
// that end in zeros and stretches of zeros in the middle.
BmpTest::FileLayout Sparse(int bits, int colours, int width, int height)
{
    BmpTest::FileLayout layout = Info(bits, colours);
    layout.width = width;
    layout.height = height;
    layout.index = [colours, width, height](int x, int y) {
        // For 41 x 9 this empties rows 0, 1 and 6. The other rows end in one to four zeros,
        // depending on y % 4: row 2 is zero from column 38 on, row 3 from column 37.
        if (y < 2 || y == height - 3 || x >= width - 1 - y % 4)
            return 0;
        // Goes by blocks of four columns, of which one in three is set. In row 2, columns 4 to 7
        // get 7, 8, 9 and 10 with 20 colours, and the next eight are zero. The 1 + keeps set
        // pixels away from index 0, and colours has to be at least 2, or the remainder would
        // divide by zero.
        return (x / 4 + y) % 3 == 0 ? 1 + (x + y) % (colours - 1) : 0;
    };
    return layout;
}

// Single pixels that differ from their neighbours, as absolute runs hold them.
BmpTest::FileLayout Pattern(int bits, int colours, int width, int height)
{
    // Leaves layout.index at its default, so this is the picture of the uncompressed layouts at
    // another size.
    BmpTest::FileLayout layout = Info(bits, colours);
    layout.width = width;
    layout.height = height;
    return layout;
}

struct RleCase {
    const char* name;
    BmpTest::FileLayout layout;
    // Changes how the rows are written as codes, never which picture they stand for: that comes
    // from layout alone, so the same layout also gives the uncompressed file to compare with.
    BmpTest::RleStyle style;
};

BmpTest::RleStyle Style(const std::function<void(BmpTest::RleStyle&)>& change)
{
    BmpTest::RleStyle style;
    change(style);
    return style;
}

const std::vector<RleCase>& RleCases()
{
    // An empty style {} takes the defaults. Widths are odd in many rows because codes are packed:
    // an RLE8 absolute run of 7 pixels needs a padding byte to reach an even length, and in RLE4
    // two pixels share a byte, so an odd run leaves half a byte over. Widths of 600 are more than
    // the 255 that one count byte can hold. The overrun and rows_past_top rows write codes that
    // leave the picture, and those extra pixels must not show up in it.
    static const std::vector<RleCase> cases = {
        { "Rle8EncodedRuns", Runs(8, 20, 37, 6), {} },
        { "Rle8RunsOfOnePixel", Pattern(8, 20, 7, 5), {} },
        { "Rle8AbsoluteRuns", Pattern(8, 20, 23, 5), Style([](auto& s) { s.absolute = true; }) },
        { "Rle8AbsoluteRunsOfOddLength", Pattern(8, 20, 7, 4), Style([](auto& s) { s.absolute = true; }) },
        { "Rle8AbsoluteAndEncoded", Runs(8, 20, 40, 5), Style([](auto& s) { s.absolute = true; s.longest = 4; }) },
        { "Rle8ShortRunsSplit", Runs(8, 20, 37, 6), Style([](auto& s) { s.longest = 2; }) },
        { "Rle8RowsWiderThanARun", Runs(8, 2, 600, 3), {} },
        { "Rle8DeltasAndEarlyEnds", Sparse(8, 20, 41, 9), Style([](auto& s) { s.skip_zeros = true; }) },
        { "Rle8DeltasLongerThanAByte", Sparse(8, 20, 600, 6), Style([](auto& s) { s.skip_zeros = true; }) },
        { "Rle8DeltasWithAbsoluteRuns", Sparse(8, 20, 41, 9), Style([](auto& s) { s.skip_zeros = true; s.absolute = true; }) },
        { "Rle8EncodedRunPastRowEnd", Runs(8, 20, 37, 6), Style([](auto& s) { s.overrun = 9; }) },
        { "Rle8AbsoluteRunPastRowEnd", Pattern(8, 20, 7, 5), Style([](auto& s) { s.overrun = 40; }) },
        { "Rle8NoEndOfLineBeforeEndOfBitmap", Runs(8, 20, 37, 6), Style([](auto& s) { s.final_end_of_line = false; }) },
        { "Rle8RowsPastTheTop", Runs(8, 20, 37, 6), Style([](auto& s) { s.rows_past_top = 3; }) },
        { "Rle8OneRow", Runs(8, 20, 37, 1), {} },
        { "Rle8TileSheetSize", Runs(8, 20, 261, 156), Style([](auto& s) { s.absolute = true; }) },
        { "Rle4EncodedRuns", Runs(4, 16, 37, 6), {} },
        { "Rle4AlternatingPairs", Pattern(4, 16, 9, 5), {} },
        { "Rle4AbsoluteRuns", Pattern(4, 16, 23, 5), Style([](auto& s) { s.absolute = true; }) },
        { "Rle4AbsoluteRunsOfOddLength", Pattern(4, 16, 7, 4), Style([](auto& s) { s.absolute = true; }) },
        { "Rle4DeltasAndEarlyEnds", Sparse(4, 16, 41, 9), Style([](auto& s) { s.skip_zeros = true; }) },
        { "Rle4DeltasWithAbsoluteRuns", Sparse(4, 16, 41, 9), Style([](auto& s) { s.skip_zeros = true; s.absolute = true; }) },
        { "Rle4RunPastRowEnd", Runs(4, 16, 37, 6), Style([](auto& s) { s.overrun = 5; }) },
        { "Rle4ShortTable", With(Runs(4, 5, 13, 4), [](auto& s) { s.short_table = true; }), {} },
        { "Rle4V5Header", With(Runs(4, 16, 13, 4), [](auto& s) { s.header_size = 124; }), {} },
    };
    return cases;
}

TEST(BmpDecode, RunLengthRowsGiveThePixelsOfTheUncompressedFile)
{
    for (const auto& c : RleCases()) {
        SCOPED_TRACE(c.name);
        const Bytes rle = BmpTest::BuildRle(c.layout, c.style);
        const QImage plain = Decode(BmpTest::Build(c.layout));
        // The uncompressed picture is the yardstick for the next line, so it is checked first. If
        // it were wrong itself, agreement with it would prove nothing, hence ASSERT.
        ASSERT_EQ(ImageDifference(plain, BmpTest::Reference(c.layout)), "");
        EXPECT_EQ(ImageDifference(Decode(rle), plain), "");
    }
}

// Qt's reader takes the same files (those whose rows end inside the picture).
TEST(BmpDecode, QtsReaderAgreesWithTheRunLengthTestFiles)
{
    for (const auto& c : RleCases()) {
        SCOPED_TRACE(c.name);
        if (c.style.overrun != 0 || c.style.rows_past_top != 0 || c.style.skip_zeros)
            continue; // readers differ on runs that leave the picture and on skipped pixels
        const Bytes rle = BmpTest::BuildRle(c.layout, c.style);
        const QImage qt = QImage::fromData(rle.data(), static_cast<int>(rle.size()), "BMP");
        // Stricter than the uncompressed test, which skips what Qt does not take: each file that
        // gets this far has to be readable by Qt.
        ASSERT_FALSE(qt.isNull());
        EXPECT_EQ(ImageDifference(qt.convertToFormat(QImage::Format_RGB32), BmpTest::Reference(c.layout)), "");
    }
}

// Bytes of an RLE8 file of a 4 x 2 picture, its rows given as they are.
Bytes Rle8File(const Bytes& rows)
{
    BmpTest::FileLayout layout = Info(8, 20);
    layout.width = 4;
    layout.height = 2;
    // BuildRle supplies valid headers and a colour table; its own rows are then thrown away and
    // the given ones put in their place.
    Bytes file = BmpTest::BuildRle(layout, {});
    // Puts the offset together from its low two bytes, lowest first. 1078 is stored as 0x36, 0x04,
    // and 0x36 | 0x04 << 8 gives it back; the upper two bytes are zero for an offset this small.
    const std::size_t offset = file[BmpTest::kOffsetField] | (file[BmpTest::kOffsetField + 1] << 8);
    file.resize(offset);
    file.insert(file.end(), rows.begin(), rows.end());
    return file;
}

// The 4 x 2 picture of an RLE8 file, or its error.
std::string Rle8Outcome(const Bytes& rows)
{
    // Errors become text as well, so the table in the next test needs a single string comparison
    // for pictures and failures alike.
    try {
        const QImage image = Decode(Rle8File(rows));
        std::string text;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Stays -1 for a colour that is not in the palette, which then shows in the text
                // as a wrong index.
                int index = -1;
                for (std::size_t i = 0; i < BmpTest::kColours.size(); ++i)
                    if ((image.pixel(x, y) | 0xFF000000) == BmpTest::kColours[i])
                        index = static_cast<int>(i);
                text += (x ? " " : "") + std::to_string(index);
            }
            // Rows are joined top first, as QImage counts them, though the file holds the bottom
            // row first.
            text += y + 1 < image.height() ? " / " : "";
        }
        return text;
    } catch (const EReadError&) {
        return "read error";
    } catch (const EInvalidGraphic&) {
        return "invalid";
    }
}

TEST(BmpDecode, RunLengthCodesByHand)
{
    // Rows from the bottom; a pixel no run sets is palette entry 0.
    struct HandCase {
        const char* name;
        Bytes rows;
        const char* outcome; // top row / bottom row, as colour indices
    };
    const HandCase cases[] = {
        { "EncodedRuns", { 2, 5, 2, 6, 0, 0, 4, 7, 0, 1 }, "7 7 7 7 / 5 5 6 6" },
        { "AbsoluteRun", { 0, 4, 1, 2, 3, 4, 0, 0, 0, 3, 9, 8, 7, 0, 0, 1 }, "9 8 7 0 / 1 2 3 4" },
        { "DeltaSkipsPixels", { 1, 5, 0, 2, 2, 1, 1, 6, 0, 1 }, "0 0 0 6 / 5 0 0 0" },
        { "DeltaStraightUp", { 0, 2, 1, 1, 2, 9, 0, 1 }, "0 9 9 0 / 0 0 0 0" },
        { "EarlyEndOfLine", { 1, 5, 0, 0, 3, 6, 0, 1 }, "6 6 6 0 / 5 0 0 0" },
        { "EarlyEndOfBitmap", { 4, 5, 0, 1 }, "0 0 0 0 / 5 5 5 5" },
        { "EndOfBitmapAtOnce", { 0, 1 }, "0 0 0 0 / 0 0 0 0" },
        { "RunPastRowEndIsCut", { 9, 5, 0, 0, 4, 6, 0, 1 }, "6 6 6 6 / 5 5 5 5" },
        { "RunPastRowEndDoesNotWrap", { 9, 5, 2, 6, 0, 1 }, "0 0 0 0 / 5 5 5 5" },
        { "AbsoluteRunPastRowEndIsCut", { 0, 6, 1, 2, 3, 4, 5, 6, 0, 0, 1, 7, 0, 1 }, "7 0 0 0 / 1 2 3 4" },
        { "DeltaPastTheTopDropsTheRest", { 0, 2, 0, 9, 4, 5, 0, 0, 4, 6, 0, 1 }, "0 0 0 0 / 0 0 0 0" },
        { "DeltaPastTheRightEdge", { 0, 2, 200, 0, 4, 5, 0, 0, 4, 6, 0, 1 }, "6 6 6 6 / 0 0 0 0" },
        // The top row's end completes the picture: nothing after it is read.
        { "NoEndOfBitmapAfterTheTopRow", { 4, 5, 0, 0, 4, 6, 0, 0 }, "6 6 6 6 / 5 5 5 5" },
        { "JunkAfterTheTopRow", { 4, 5, 0, 0, 4, 6, 0, 0, 0xFF }, "6 6 6 6 / 5 5 5 5" },
        { "NoEndOfTheTopRow", { 4, 5, 0, 0, 4, 6 }, "read error" },
        { "NoEndOfTheTopRowAfterAnEndOfLine", { 4, 5, 0, 0 }, "read error" },
        // Codes that never end a row: only as many as a picture of this size
        // can need are read.
        { "EveryPixelADeltaOfItsOwn", { 0, 2, 1, 0, 0, 2, 1, 0, 0, 2, 1, 0, 0, 2, 1, 0, 0, 0, 0, 2, 1, 0, 0, 2, 1, 0, 0, 2, 1, 0, 0, 2, 1, 0, 0, 2, 0, 1 }, "0 0 0 0 / 0 0 0 0" },
        { "RunsFarPastTheRowEnd", [] { Bytes b; for (int i = 0; i < 1000; ++i) b.insert(b.end(), { 255, 5 }); b.insert(b.end(), { 0, 0, 4, 6, 0, 1 }); return b; }(), "read error" },
        { "DeltasThatGoNowhere", [] { Bytes b; for (int i = 0; i < 1000; ++i) b.insert(b.end(), { 0, 2, 0, 0 }); b.insert(b.end(), { 0, 1 }); return b; }(), "read error" },
        { "EndsAfterARunsCount", { 4, 5, 0, 0, 4 }, "read error" },
        { "EndsInsideAnAbsoluteRun", { 0, 4, 1, 2 }, "read error" },
        { "EndsBeforeAnAbsoluteRunsPadding", { 0, 3, 1, 2, 3 }, "read error" },
        { "EndsInsideADelta", { 0, 2, 1 }, "read error" },
        { "NoRowsAtAll", {}, "read error" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rle8Outcome(c.rows), c.outcome);
    }
}

// A prefix is a read error until the top row ends, and the whole picture
// from there on: the end of bitmap after the top row is not needed.
TEST(BmpDecode, EveryPrefixOfARunLengthFileIsAReadErrorUntilTheTopRowEnds)
{
    for (const auto& c : RleCases()) {
        SCOPED_TRACE(c.name);
        const Bytes file = BmpTest::BuildRle(c.layout, c.style);
        if (file.size() > 4096)
            continue; // the small files have every code; each prefix is a copy
        const QImage whole = Decode(file);
        bool complete = false;
        for (std::size_t size = 1; size < file.size(); ++size) {
            const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
            try {
                const QImage image = Decode(prefix);
                complete = true;
                EXPECT_EQ(ImageDifference(image, whole), "") << "first " << size << " of " << file.size() << " bytes";
            } catch (const EReadError&) {
                EXPECT_FALSE(complete) << "first " << size << " of " << file.size() << " bytes: a read error after a complete prefix";
            }
        }
        // Rows that end in an end of line are complete without the end of bitmap.
        const bool top_row_ends_in_an_end_of_line = c.style.final_end_of_line && !c.style.skip_zeros;
        EXPECT_EQ(complete, top_row_ends_in_an_end_of_line);
    }
}

// ---- Only the kept part of a picture is decoded: the top-left corner.

TEST(BmpDecode, KeepsTheTopLeftCorner)
{
    struct KeepCase {
        const char* name;
        Bytes file;
        BmpTest::FileLayout layout;
        QSize keep;
    };
    // The pictures are larger than the 261 x 156 of kSheet in both directions. At 1 bit, 261
    // columns end five bits into a byte and at 4 bits half way through one, so the cut falls
    // inside a byte and not between two.
    const BmpTest::FileLayout wide = With(Info(24, 20), [](auto& s) { s.width = 300; s.height = 200; });
    // The same picture with its rows in the other order. The kept rows are the first ones in this
    // file, but in the bottom-up one they come after the 44 rows that are dropped.
    const BmpTest::FileLayout wide_top_down = With(wide, [](auto& s) { s.top_down = true; });
    const BmpTest::FileLayout one_bit = With(Info(1, 2), [](auto& s) { s.width = 301; s.height = 170; });
    const BmpTest::FileLayout four_bits = With(Info(4, 16), [](auto& s) { s.width = 263; s.height = 157; });
    const BmpTest::FileLayout runs = Runs(8, 20, 300, 200);
    const BmpTest::FileLayout runs4 = Sparse(4, 16, 270, 160);
    const KeepCase cases[] = {
        { "BottomUp24Bit", BmpTest::Build(wide), wide, BmpTest::kSheet },
        { "TopDown24Bit", BmpTest::Build(wide_top_down), wide_top_down, BmpTest::kSheet },
        { "OneBitOddWidth", BmpTest::Build(one_bit), one_bit, BmpTest::kSheet },
        { "FourBitsOddWidth", BmpTest::Build(four_bits), four_bits, BmpTest::kSheet },
        { "Rle8", BmpTest::BuildRle(runs, { .absolute = true }), runs, BmpTest::kSheet },
        { "Rle4WithDeltas", BmpTest::BuildRle(runs4, { .skip_zeros = true }), runs4, BmpTest::kSheet },
        { "NarrowerThanKept", BmpTest::Build(Info(24, 20)), Info(24, 20), BmpTest::kSheet },
        { "OnlyTheFirstPixel", BmpTest::Build(wide), wide, QSize(1, 1) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage reference = BmpTest::Reference(c.layout);
        // The smaller of both sizes, because a picture narrower than keep comes back at its own
        // size. QImage::copy would fill the part beyond the picture, and the comparison would then
        // be with a larger image.
        const QImage expected = reference.copy(0, 0, std::min(reference.width(), c.keep.width()), std::min(reference.height(), c.keep.height()));
        EXPECT_EQ(ImageDifference(Decode(c.file, c.keep), expected), "");
    }
}

// A picture past the kept part still has to be all there.
TEST(BmpDecode, RowsPastTheKeptPartStillCount)
{
    const BmpTest::FileLayout wide = With(Info(24, 20), [](auto& s) { s.width = 300; s.height = 200; });
    const Bytes file = BmpTest::Build(wide);
    EXPECT_THROW(Decode(Cut(file, file.size() - 1), BmpTest::kSheet), EReadError);
    const BmpTest::FileLayout runs = Runs(8, 20, 300, 200);
    const Bytes rle = BmpTest::BuildRle(runs, {});
    EXPECT_THROW(Decode(Cut(rle, rle.size() - 4), BmpTest::kSheet), EReadError); // no end of the top row
}

// ---- Encoding.

QImage RandomImage(int width, int height, unsigned seed)
{
    // The standard fixes the numbers mt19937 gives for a seed, so a failing picture can be made
    // again from its size.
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
    // Widths are chosen by the bytes left over in a row: 4 pixels are 12 bytes and need no
    // padding, 5 are 15 and need one, 2 are 6 and need two, 3 are 9 and need three.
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
        // Rounds the row up to a multiple of four: for 5 pixels, (15 + 3) / 4 * 4 = 16. The 54 in
        // the next line is the 14-byte file header and the 40-byte info header.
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
    // Two pixels are 6 bytes, so each row ends in two zeros. Every channel has a value of its own,
    // so swapped channels, pixels or rows would all show.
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
    // ASSERT, because the lines below index into the file and take a range from byte 54 on.
    ASSERT_EQ(file.size(), 54u + 16u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(file[2] | (file[3] << 8), 70);
    // One byte of each field is enough here, as the values are small and the low byte comes first:
    // rows offset at 10, header size at 14, height at 22, planes at 26, bits at 28, compression at
    // 30.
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
    // The other half of the pair: a file of zero bytes reads back as a null image, without an
    // error.
    EXPECT_TRUE(Decode(EncodeBmp24(QImage())).isNull());
}

TEST(BmpEncode, OtherFormatsAreWrittenByTheirColours)
{
    QImage argb(3, 1, QImage::Format_ARGB32);
    // Pure red, green and blue, so that channels in the wrong order cannot give the same picture.
    // The pixels are opaque; half transparent ones are not covered.
    argb.setPixel(0, 0, 0xFFFF0000);
    argb.setPixel(1, 0, 0xFF00FF00);
    argb.setPixel(2, 0, 0xFF0000FF);
    const QImage back = Decode(EncodeBmp24(argb));
    EXPECT_EQ(ImageDifference(back, argb.convertToFormat(QImage::Format_RGB32)), "");
}

// ---- Files on disk.

class BmpFileTest : public ::testing::Test {
protected:
    // An invalid folder has an empty path, and PathOf would then give names directly under "/". A
    // fatal failure in SetUp keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    std::string PathOf(const std::string& name) const { return m_dir.path().toStdString() + "/" + name; }

    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        const std::string path = PathOf(name);
        // The stream is closed on return, so the bytes are on their way to the file before a
        // caller opens the path.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static int OpenDescriptors()
    {
        // The iterator's own descriptor is counted too. That does not matter as long as two counts
        // are compared with each other, and not with a fixed number. Needs Linux's /proc.
        int count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            ++count;
        return count;
    }

private:
    // Each test gets its own fixture and so its own folder, which is deleted with its contents
    // when the fixture goes.
    QTemporaryDir m_dir;
};

TEST_F(BmpFileTest, FilesThatCannotBeOpenedNameTheirFullPath)
{
    struct OpenCase {
        const char* name;
        std::function<std::string()> make;
        bool needs_permissions;
    };
    // Order counts: Missing has to come before Folder, which creates a directory under the same
    // name, pai.bmp.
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
            ReadBmpFile(path, BmpTest::kWhole);
            ADD_FAILURE() << "no error for " << path;
        } catch (const EFOpenError& e) {
            // The message has to hold the path exactly as it was passed in, and for the empty path
            // nothing between the two spaces.
            EXPECT_EQ(e.Message(), "ﾌｧｲﾙ " + path + " は開けません");
        }
    }
}

// Special files are no bitmap files: each is refused before anything is read
// from it, as a file that cannot be opened (a pipe would wait for a writer
// for ever, a device would never end). Huge files are read only as far as
// the kept part needs: their headers first, then the kept rows.
TEST_F(BmpFileTest, SpecialAndHugeFiles)
{
    struct FileCase {
        const char* name;
        std::function<std::string()> make; // the path, or "" when it cannot be made here
        const char* message; // the error's message, or null for the pixels of `picture`
        BmpTest::FileLayout picture;
    };
    auto huge = [&](const char* name, BmpTest::FileLayout layout) {
        const std::string path = PathOf(name);
        return BmpTest::WriteHugeFile(path, layout, BmpTest::kSheet) ? path : std::string();
    };
    // The headers of an RLE8 picture of width x rows, then 64 GiB of nothing.
    auto sparse_rle = [&](const char* name, int width, int rows) {
        Bytes file = BmpTest::BuildRle(Info(8, 20), {});
        file.resize(file[BmpTest::kOffsetField] | (file[BmpTest::kOffsetField + 1] << 8));
        BmpTest::Patch32(file, BmpTest::kWidthField, static_cast<std::uint32_t>(width));
        BmpTest::Patch32(file, BmpTest::kHeightField, static_cast<std::uint32_t>(rows));
        const std::string path = Write(name, file);
        std::filesystem::resize_file(path, std::uintmax_t { 64 } << 30);
        return path;
    };
    const BmpTest::FileLayout black = With(Info(8, 20), [](auto& s) { s.index = [](int, int) { return 0; }; });
    const std::string open_error = "ﾌｧｲﾙ %s は開けません";
    const BmpTest::FileLayout one_bit = With(Info(1, 2), [](auto& s) { s.width = 46000; s.height = 46000; });
    const BmpTest::FileLayout bottom_up = With(Info(24, 20), [](auto& s) { s.width = 30000; s.height = 23000; });
    const BmpTest::FileLayout top_down = With(bottom_up, [](auto& s) { s.top_down = true; });
    const FileCase cases[] = {
        { "Fifo", [&] { return ::mkfifo(PathOf("fifo.bmp").c_str(), 0600) == 0 ? PathOf("fifo.bmp") : ""; }, open_error.c_str(), {} },
        { "LinkToDevZero", [&] { std::filesystem::create_symlink("/dev/zero", PathOf("zero.bmp")); return PathOf("zero.bmp"); }, open_error.c_str(), {} },
        { "LinkToDevNull", [&] { std::filesystem::create_symlink("/dev/null", PathOf("null.bmp")); return PathOf("null.bmp"); }, open_error.c_str(), {} },
        { "Socket", [&] {
             const std::string path = PathOf("socket.bmp");
             sockaddr_un address {};
             address.sun_family = AF_UNIX;
             if (path.size() >= sizeof address.sun_path)
                 return std::string();
             std::strcpy(address.sun_path, path.c_str());
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             if (fd >= 0)
                 ::close(fd);
             return bound ? path : std::string(); },
            open_error.c_str(), {} },
        { "SparseZeros2GB", [&] {
             const std::string path = PathOf("zeros.bmp");
             std::ofstream(path).close();
             std::filesystem::resize_file(path, std::uintmax_t { 2 } << 30);
             return path; },
            kBmpInvalidMessage, {} },
        // A run-length header over a hole of zeros, each an end of line:
        // the picture ends with its top row, however long the file is.
        { "Rle8SheetOverSparse64GB", [&] { return sparse_rle("rle-sheet.bmp", 261, 156); }, nullptr, black },
        { "Rle8HugeOverSparse64GB", [&] { return sparse_rle("rle-huge.bmp", 46000, 46000); }, nullptr, black },
        { "Huge1Bit46000Square", [&] { return huge("huge1.bmp", one_bit); }, nullptr, one_bit },
        { "Huge24BitBottomUp", [&] { return huge("huge24.bmp", bottom_up); }, nullptr, bottom_up },
        { "Huge24BitTopDown", [&] { return huge("huge24td.bmp", top_down); }, nullptr, top_down },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make();
        ASSERT_FALSE(path.empty()) << "could not make the file";
        // A reader that opens a pipe waits for a writer: one comes after a
        // while, so that such a reader fails here instead of hanging.
        std::atomic<bool> done = false;
        std::thread writer;
        if (c.name == std::string("Fifo"))
            writer = std::thread([&] {
                for (int i = 0; i < 100 && !done; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (!done) {
                    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0)
                        ::close(fd);
                }
            });
        std::string outcome;
        QImage image;
        try {
            image = ReadBmpFile(path, BmpTest::kSheet);
            outcome = "a picture";
        } catch (const Exception& e) {
            outcome = e.Message();
        } catch (const std::exception& e) {
            outcome = std::string("the error ") + e.what();
        }
        done = true;
        if (writer.joinable())
            writer.join();
        if (c.message) {
            std::string expected = c.message;
            if (expected == open_error)
                expected = "ﾌｧｲﾙ " + path + " は開けません";
            EXPECT_EQ(outcome, expected);
        } else {
            ASSERT_EQ(outcome, "a picture");
            const QImage reference = BmpTest::Reference(With(c.picture, [](auto& s) { s.width = 261; s.height = 156; }));
            EXPECT_EQ(ImageDifference(image, reference), "");
        }
        // Only what this test made goes (a link, not what it points to).
        if (path.rfind(PathOf(""), 0) == 0)
            std::filesystem::remove(path);
    }
}

// The huge files above, cut by one byte: every row counts, kept or not.
TEST_F(BmpFileTest, HugeFilesOneByteShortAreReadErrors)
{
    const BmpTest::FileLayout one_bit = With(Info(1, 2), [](auto& s) { s.width = 46000; s.height = 46000; });
    const BmpTest::FileLayout top_down = With(Info(24, 20), [](auto& s) { s.width = 30000; s.height = 23000; s.top_down = true; });
    // The two lose different bytes: the 1-bit file is bottom-up, and its last byte is padding of
    // the top row, which is kept; the top-down file loses part of row 22999, far below the kept
    // ones.
    for (const auto& layout : { one_bit, top_down }) {
        const std::string path = PathOf("short.bmp");
        ASSERT_TRUE(BmpTest::WriteHugeFile(path, layout, BmpTest::kSheet));
        std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
        EXPECT_THROW(ReadBmpFile(path, BmpTest::kSheet), EReadError);
        // Frees the disk space, and the name, before the next layout is written.
        std::filesystem::remove(path);
    }
}

TEST_F(BmpFileTest, ReadsAFileWhoseNameIsNotAscii)
{
    const BmpTest::FileLayout layout = Info(24, 20);
    // Mixes kanji, half-width kana and a space, so the name has to reach the system as the same
    // bytes it was created with.
    const std::string path = Write("牌 ｼｰﾄ.bmp", BmpTest::Build(layout));
    EXPECT_EQ(ImageDifference(ReadBmpFile(path, BmpTest::kWhole), BmpTest::Reference(layout)), "");
}

TEST_F(BmpFileTest, ErrorsFromTheContentPassThrough)
{
    // The three results of decoding, seen through a file: no error for an empty one, a read error
    // for a short one, an invalid bitmap for a refused field. The file could be opened each time,
    // so none may turn into an open error.
    EXPECT_TRUE(ReadBmpFile(Write("empty.bmp", {}), BmpTest::kWhole).isNull());
    EXPECT_THROW(ReadBmpFile(Write("five.bmp", Cut(Good8Bit(), 5)), BmpTest::kWhole), EReadError);
    EXPECT_THROW(ReadBmpFile(Write("text.bmp", Patched(Good8Bit(), BmpTest::kHeaderSizeField, 64)), BmpTest::kWhole), EInvalidGraphic);
}

TEST_F(BmpFileTest, LeavesNoFileOpen)
{
    const std::string good = Write("good.bmp", Good8Bit());
    // 100 bytes end inside the colour table, so the error comes after the file was opened and
    // partly read.
    const std::string bad = Write("bad.bmp", Cut(Good8Bit(), 100));
    // Counted after both files are written, so that just the reads lie between the two counts: one
    // that succeeds and one that leaves by an exception.
    const int before = OpenDescriptors();
    ReadBmpFile(good, BmpTest::kWhole);
    EXPECT_THROW(ReadBmpFile(bad, BmpTest::kWhole), EReadError);
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(BmpFileTest, ReadsALargerFileWhole)
{
    // More than one read buffer's worth, so the file is read in several parts.
    const QImage original = RandomImage(700, 400, 7);
    const std::string path = Write("large.bmp", EncodeBmp24(original));
    EXPECT_EQ(ImageDifference(ReadBmpFile(path, BmpTest::kWhole), original), "");
}

} // namespace
