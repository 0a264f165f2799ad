#include "platform/BmpWriter.h"

#include "platform/internal/BmpFormat.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace BmpFormat;

void Put16(std::vector<unsigned char>& out, std::uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
}

} // namespace

std::vector<unsigned char> EncodeBmp24(const QImage& image)
{
    if (image.isNull())
        return {};
    // The row loop reads scan lines as QRgb, which holds only for a 32-bit format.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const std::uint32_t width = static_cast<std::uint32_t>(rgb.width());
    const std::uint32_t height = static_cast<std::uint32_t>(rgb.height());
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) / 4 * 4
    // gives 16.
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixel_offset = kFileHeaderSize + kInfoHeaderSize;
    const std::uint32_t pixel_bytes = stride * height;

    std::vector<unsigned char> out;
    out.reserve(pixel_offset + pixel_bytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, pixel_offset + pixel_bytes);
    Put32(out, 0);
    Put32(out, pixel_offset);

    Put32(out, kInfoHeaderSize);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, kBiRgb);
    Put32(out, pixel_bytes);
    Put32(out, 3780); // 96 dots per inch, the density the window is laid out for
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);

    for (std::uint32_t r = 0; r < height; ++r) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(static_cast<int>(height - 1 - r)));
        for (std::uint32_t x = 0; x < width; ++x) {
            out.push_back(static_cast<unsigned char>(qBlue(line[x])));
            out.push_back(static_cast<unsigned char>(qGreen(line[x])));
            out.push_back(static_cast<unsigned char>(qRed(line[x])));
        }
        for (std::uint32_t pad = width * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

std::vector<unsigned char> EncodeIcon16(const QImage& image)
{
    // An index has to fit in four bits and a side in one directory byte, where 0 stands for 256.
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() > 16 || image.width() > 256
        || image.height() > 256 || image.isNull())
        return {};
    const std::uint32_t width = static_cast<std::uint32_t>(image.width());
    const std::uint32_t height = static_cast<std::uint32_t>(image.height());
    const std::uint32_t stride = (width * 4 + 31) / 32 * 4;
    const std::uint32_t mask_stride = (width + 31) / 32 * 4;
    // For 16 x 16 the strides are 8 and 4, so this is 40 + 64 + 12 * 16 = 296 bytes.
    const std::uint32_t picture_bytes = kInfoHeaderSize + 16 * 4 + (stride + mask_stride) * height;
    const QList<QRgb> table = image.colorTable();

    std::vector<unsigned char> out;
    Put16(out, 0);
    Put16(out, 1); // an icon
    Put16(out, 1); // one picture
    out.push_back(static_cast<unsigned char>(width & 0xFF)); // 256 is written 0
    out.push_back(static_cast<unsigned char>(height & 0xFF));
    out.push_back(16);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, picture_bytes);
    Put32(out, static_cast<std::uint32_t>(kIconDirSize + kIconEntrySize));

    Put32(out, kInfoHeaderSize);
    Put32(out, width);
    // The height counts the colour rows and the mask rows together; ReadHeader halves it again for
    // an icon.
    Put32(out, height * 2);
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, kBiRgb);
    Put32(out, (stride + mask_stride) * height);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    // All 16 entries are written whatever the image's table holds, because a colour count of 0 in
    // the header means a full table.
    for (int i = 0; i < 16; ++i) {
        const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        // Black under a set mask bit leaves the background unchanged when an icon is drawn by AND
        // and XOR; another colour would tint it.
        const bool clear = qAlpha(c) < 128;
        out.push_back(static_cast<unsigned char>(clear ? 0 : qBlue(c)));
        out.push_back(static_cast<unsigned char>(clear ? 0 : qGreen(c)));
        out.push_back(static_cast<unsigned char>(clear ? 0 : qRed(c)));
        out.push_back(0);
    }
    auto transparent = [&](int index) { return index < table.size() && qAlpha(table[index]) < 128; };
    for (std::uint32_t r = 0; r < height; ++r) {
        const uchar* line = image.constScanLine(static_cast<int>(height - 1 - r));
        // Starting from zeros matters twice: pixels are merged in with OR, and the bytes past the
        // last pixel are the padding.
        std::vector<unsigned char> row(stride, 0);
        // The left pixel of a pair takes the high half of the byte: indices 3 and 10 give 0x3A.
        for (std::uint32_t x = 0; x < width; ++x)
            row[x / 2] |= static_cast<unsigned char>((line[x] & 0x0F) << (x % 2 ? 0 : 4));
        out.insert(out.end(), row.begin(), row.end());
    }
    // The mask follows the last colour row, in the same bottom-up order. The leftmost pixel is the
    // highest bit, so x = 10 sets 0x20 in byte 1.
    for (std::uint32_t r = 0; r < height; ++r) {
        const uchar* line = image.constScanLine(static_cast<int>(height - 1 - r));
        std::vector<unsigned char> row(mask_stride, 0);
        for (std::uint32_t x = 0; x < width; ++x)
            if (transparent(line[x]))
                row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}
