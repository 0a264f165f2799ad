#include "platform/BmpFile.h"

#include "platform/Exception.h"

#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kV4HeaderSize = 108;
constexpr std::uint32_t kV5HeaderSize = 124;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

[[noreturn]] void ThrowInvalid() { throw EInvalidGraphic(kBmpInvalidMessage); }
[[noreturn]] void ThrowReadError() { throw EReadError(kBmpReadErrorMessage); }

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t U32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int32_t I32(const unsigned char* p) { return static_cast<std::int32_t>(U32(p)); }

// One colour channel of a masked pixel, widened or narrowed to 8 bits so that
// the channel's full value is white whatever the mask's width.
class Channel {
public:
    explicit Channel(std::uint32_t mask)
        : m_mask(mask)
    {
        if (mask == 0)
            return;
        m_shift = std::countr_zero(mask);
        m_max = mask >> m_shift;
    }

    std::uint32_t Of(std::uint32_t pixel) const
    {
        if (m_max == 0)
            return 0;
        std::uint64_t value = (pixel & m_mask) >> m_shift;
        return static_cast<std::uint32_t>((value * 255 + m_max / 2) / m_max);
    }

private:
    std::uint32_t m_mask = 0;
    int m_shift = 0;
    std::uint64_t m_max = 0;
};

struct Layout {
    std::int64_t width = 0;
    std::int64_t rows = 0;
    bool top_down = false;
    int bits = 0;
    std::uint32_t compression = kBiRgb;
    std::array<std::uint32_t, 3> masks {}; // red, green, blue
    std::size_t table_offset = 0;
    std::size_t table_entries = 0;
    std::size_t table_entry_size = 4;
    std::uint64_t pixel_offset = 0;
    std::uint64_t stride = 0;
};

// What a bitmap's header says about its pixels. data[0, size) holds the
// header at header_at, its colour table and its rows; offset_field is the
// file header's offset of the rows (0: just after the colour table). An icon's
// picture gives twice its height, as the transparency mask of one bit a pixel
// follows its colour rows; rows is then its own height.
Layout ReadHeader(const unsigned char* data, std::size_t size, std::size_t header_at, std::uint32_t offset_field, bool icon)
{
    if (size < header_at + 4)
        ThrowReadError();
    const unsigned char* header = data + header_at;
    const std::uint32_t header_size = U32(header);
    if (header_size != kCoreHeaderSize && header_size != kInfoHeaderSize
        && header_size != kV4HeaderSize && header_size != kV5HeaderSize)
        ThrowInvalid();
    if (size - header_at < header_size)
        ThrowReadError();

    Layout layout;
    std::uint32_t planes = 0;
    std::uint32_t colours_used = 0;
    if (header_size == kCoreHeaderSize) {
        layout.width = U16(header + 4);
        layout.rows = U16(header + 6);
        planes = U16(header + 8);
        layout.bits = U16(header + 10);
        layout.table_entry_size = 3;
    } else {
        layout.width = I32(header + 4);
        const std::int64_t height = I32(header + 8);
        layout.top_down = height < 0;
        layout.rows = height < 0 ? -height : height;
        planes = U16(header + 12);
        layout.bits = U16(header + 14);
        layout.compression = U32(header + 16);
        colours_used = U32(header + 32);
    }

    if (icon)
        layout.rows /= 2;
    if (layout.width <= 0 || layout.rows == 0 || planes != 1)
        ThrowInvalid();
    const int bits = layout.bits;
    const bool core = header_size == kCoreHeaderSize;
    const bool known_bits = bits == 1 || bits == 4 || bits == 8 || bits == 24 || (!core && (bits == 16 || bits == 32));
    if (!known_bits)
        ThrowInvalid();
    if (layout.compression != kBiRgb && !(layout.compression == kBiBitfields && (bits == 16 || bits == 32)))
        ThrowInvalid();

    std::size_t headers_end = header_at + header_size;
    if (layout.compression == kBiBitfields) {
        const unsigned char* masks = header + kInfoHeaderSize;
        if (header_size == kInfoHeaderSize) {
            // The plain info header keeps its three masks just after itself.
            if (size - headers_end < 12)
                ThrowReadError();
            masks = data + headers_end;
            headers_end += 12;
        }
        layout.masks = { U32(masks), U32(masks + 4), U32(masks + 8) };
    } else if (bits == 16) {
        layout.masks = { 0x7C00, 0x03E0, 0x001F };
    } else if (bits == 32) {
        layout.masks = { 0x00FF0000, 0x0000FF00, 0x000000FF };
    }

    layout.table_offset = headers_end;
    if (bits <= 8) {
        const std::uint32_t capacity = 1u << bits;
        if (colours_used > capacity)
            ThrowInvalid();
        layout.table_entries = colours_used == 0 ? capacity : colours_used;
        const std::size_t table_bytes = layout.table_entries * layout.table_entry_size;
        if (size - headers_end < table_bytes)
            ThrowReadError();
        headers_end += table_bytes;
    }

    layout.pixel_offset = offset_field == 0 ? headers_end : offset_field;
    if (layout.pixel_offset < headers_end)
        ThrowInvalid();
    if (layout.pixel_offset > size)
        ThrowReadError();

    // Each factor is below 2^36, so the stride cannot overflow; the total is
    // compared by division so that a claimed size is never multiplied out.
    layout.stride = ((static_cast<std::uint64_t>(layout.width) * static_cast<std::uint64_t>(bits) + 31) / 32) * 4;
    const std::uint64_t available = size - layout.pixel_offset;
    const std::uint64_t mask_stride = icon ? (static_cast<std::uint64_t>(layout.width) + 31) / 32 * 4 : 0;
    if (static_cast<std::uint64_t>(layout.rows) > available / (layout.stride + mask_stride))
        ThrowReadError();
    if (layout.width > INT_MAX || layout.rows > INT_MAX)
        ThrowInvalid();
    return layout;
}

Layout ReadLayout(const unsigned char* data, std::size_t size)
{
    // A stream that ends inside a structure is a read error whatever its
    // first bytes say, so the length is checked before the signature.
    if (size < kFileHeaderSize)
        ThrowReadError();
    if (data[0] != 'B' || data[1] != 'M')
        ThrowInvalid();
    return ReadHeader(data, size, kFileHeaderSize, U32(data + 10), false);
}

void DecodeRow(const Layout& layout, const unsigned char* row, const std::array<QRgb, 256>& palette,
    const std::array<Channel, 3>& channels, QRgb* out)
{
    const std::int64_t width = layout.width;
    switch (layout.bits) {
    case 1:
    case 4:
    case 8: {
        const int bits = layout.bits;
        const int per_byte = 8 / bits;
        const unsigned mask = (1u << bits) - 1;
        for (std::int64_t x = 0; x < width; ++x) {
            const unsigned byte = row[x / per_byte];
            const int shift = 8 - bits * static_cast<int>(x % per_byte + 1);
            out[x] = palette[(byte >> shift) & mask];
        }
        break;
    }
    case 16:
    case 32: {
        const bool wide = layout.bits == 32;
        for (std::int64_t x = 0; x < width; ++x) {
            const std::uint32_t pixel = wide ? U32(row + 4 * x) : U16(row + 2 * x);
            out[x] = qRgb(static_cast<int>(channels[0].Of(pixel)), static_cast<int>(channels[1].Of(pixel)),
                static_cast<int>(channels[2].Of(pixel)));
        }
        break;
    }
    case 24:
        for (std::int64_t x = 0; x < width; ++x) {
            const unsigned char* p = row + 3 * x;
            out[x] = qRgb(p[2], p[1], p[0]);
        }
        break;
    }
}

QImage DecodePixels(const unsigned char* data, const Layout& layout)
{
    // Indices past the end of a short colour table show black.
    std::array<QRgb, 256> palette;
    palette.fill(qRgb(0, 0, 0));
    for (std::size_t i = 0; i < layout.table_entries; ++i) {
        const unsigned char* entry = data + layout.table_offset + i * layout.table_entry_size;
        palette[i] = qRgb(entry[2], entry[1], entry[0]);
    }
    const std::array<Channel, 3> channels = { Channel(layout.masks[0]), Channel(layout.masks[1]), Channel(layout.masks[2]) };

    const int width = static_cast<int>(layout.width);
    const int rows = static_cast<int>(layout.rows);
    QImage image(width, rows, QImage::Format_RGB32);
    if (image.isNull())
        ThrowInvalid();
    for (int r = 0; r < rows; ++r) {
        const unsigned char* row = data + layout.pixel_offset + static_cast<std::uint64_t>(r) * layout.stride;
        const int y = layout.top_down ? r : rows - 1 - r;
        DecodeRow(layout, row, palette, channels, reinterpret_cast<QRgb*>(image.scanLine(y)));
    }
    return image;
}

constexpr std::size_t kIconDirSize = 6;
constexpr std::size_t kIconEntrySize = 16;

} // namespace

QImage DecodeBmp(const unsigned char* data, std::size_t size)
{
    if (size == 0)
        return QImage();
    return DecodePixels(data, ReadLayout(data, size));
}

QImage DecodeIcon(const unsigned char* data, std::size_t size)
{
    if (size < kIconDirSize)
        ThrowReadError();
    const std::uint16_t count = U16(data + 4);
    if (U16(data) != 0 || U16(data + 2) != 1 || count == 0)
        ThrowInvalid();
    if ((size - kIconDirSize) / kIconEntrySize < count)
        ThrowReadError();
    // The picture made for 32 x 32, else the first.
    const unsigned char* entry = data + kIconDirSize;
    for (std::uint16_t i = 0; i < count; ++i) {
        const unsigned char* e = data + kIconDirSize + i * kIconEntrySize;
        if (e[0] == 32 && e[1] == 32) {
            entry = e;
            break;
        }
    }
    const std::uint32_t bytes = U32(entry + 8);
    const std::uint32_t offset = U32(entry + 12);
    if (offset > size || bytes > size - offset)
        ThrowReadError();
    const unsigned char* picture = data + offset;
    // Pictures kept in another format (PNG) are not read here.
    const Layout layout = ReadHeader(picture, bytes, 0, 0, true);
    if (layout.compression != kBiRgb)
        ThrowInvalid();

    QImage image = DecodePixels(picture, layout).convertToFormat(QImage::Format_ARGB32);
    const std::uint64_t mask_stride = (static_cast<std::uint64_t>(layout.width) + 31) / 32 * 4;
    const unsigned char* mask = picture + layout.pixel_offset + layout.rows * layout.stride;
    for (int r = 0; r < image.height(); ++r) {
        const unsigned char* row = mask + static_cast<std::uint64_t>(r) * mask_stride;
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(layout.top_down ? r : image.height() - 1 - r));
        for (int x = 0; x < image.width(); ++x)
            if (row[x / 8] & (0x80 >> (x % 8)))
                out[x] = 0; // a set mask bit lets the background through
    }
    return image;
}

QImage ReadBmpFile(const std::string& path)
{
    const std::string open_error = std::string(kBmpOpenErrorPrefix) + path + kBmpOpenErrorSuffix;
    // A folder opens as a stream on this system but holds no file to read.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw EFOpenError(open_error);
    // Read with the C library: a file stream would first set up the stream
    // library's locale, which costs a program's start-up more than the read.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!in)
        throw EFOpenError(open_error);

    std::vector<unsigned char> bytes;
    std::array<unsigned char, 65536> buffer;
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0)
        bytes.insert(bytes.end(), buffer.data(), buffer.data() + got);
    if (std::ferror(in.get()))
        ThrowReadError();
    return DecodeBmp(bytes.data(), bytes.size());
}
