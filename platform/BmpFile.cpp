#include "platform/BmpFile.h"

#include "platform/Exception.h"
#include "platform/internal/BmpDecode.h"
#include "platform/internal/BmpFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace BmpDecode {

void ThrowReadError() { throw EReadError(kBmpReadErrorMessage); }

QImage KeptImage(const Layout& layout, QSize keep)
{
    const int width = static_cast<int>(std::min<std::int64_t>(layout.width, std::max(keep.width(), 1)));
    const int rows = static_cast<int>(std::min<std::int64_t>(layout.rows, std::max(keep.height(), 1)));
    QImage image(width, rows, QImage::Format_RGB32);
    if (image.isNull())
        throw std::bad_alloc();
    return image;
}

} // namespace BmpDecode

namespace {

using namespace BmpDecode;
using namespace BmpFormat;

// The longest run of headers a file can start with: the file header, the V5
// header and a full table of 256 colours (masks and a table never meet).
constexpr std::size_t kLongestHeaders = kFileHeaderSize + kV5HeaderSize + 256 * 4;

[[noreturn]] void ThrowInvalid() { throw EInvalidGraphic(kBmpInvalidMessage); }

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

class MemorySource final : public Source {
public:
    MemorySource(const unsigned char* data, std::size_t size)
        : Source(size)
        , m_data(data)
    {
    }
    void Read(std::uint64_t offset, unsigned char* out, std::size_t n) override
    {
        if (n != 0)
            std::memcpy(out, m_data + offset, n);
    }

private:
    const unsigned char* m_data;
};

// A plain file opened for reading; it is closed with the source.
class FileSource final : public Source {
public:
    FileSource(int fd, std::uint64_t size)
        : Source(size)
        , m_fd(fd)
    {
    }
    ~FileSource() override { ::close(m_fd); }

    void Read(std::uint64_t offset, unsigned char* out, std::size_t n) override
    {
        while (n > 0) {
            const ssize_t got = ::pread(m_fd, out, n, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                ThrowReadError(); // a failed read, or a file that has shrunk since it was opened
            out += got;
            offset += static_cast<std::uint64_t>(got);
            n -= static_cast<std::size_t>(got);
        }
    }

private:
    int m_fd;
};

bool RunLength(std::uint32_t compression) { return compression == kBiRle8 || compression == kBiRle4; }

// What a bitmap's header says about its pixels. The file is size bytes long;
// data holds its first min(size, kLongestHeaders) bytes at least, which is all
// that is read here: the header at header_at and its colour table. offset_field
// is the file header's offset of the rows (0: just after the colour table). An
// icon's picture gives twice its height, as the transparency mask of one bit a
// pixel follows its colour rows; rows is then its own height.
Layout ReadHeader(const unsigned char* data, std::uint64_t size, std::size_t header_at, std::uint32_t offset_field, bool icon)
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
    const bool masks_fit = layout.compression == kBiBitfields && (bits == 16 || bits == 32);
    // Run-length rows run from the bottom up: a top-down picture cannot have them.
    const bool runs_fit = !layout.top_down && ((layout.compression == kBiRle8 && bits == 8) || (layout.compression == kBiRle4 && bits == 4));
    if (layout.compression != kBiRgb && !masks_fit && !runs_fit)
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
    // Run-length rows have no size of their own: their data ends where the
    // end of bitmap stands.
    layout.stride = ((static_cast<std::uint64_t>(layout.width) * static_cast<std::uint64_t>(bits) + 31) / 32) * 4;
    const std::uint64_t available = size - layout.pixel_offset;
    const std::uint64_t mask_stride = icon ? (static_cast<std::uint64_t>(layout.width) + 31) / 32 * 4 : 0;
    if (!RunLength(layout.compression) && static_cast<std::uint64_t>(layout.rows) > available / (layout.stride + mask_stride))
        ThrowReadError();
    if (layout.width > INT_MAX || layout.rows > INT_MAX)
        ThrowInvalid();
    return layout;
}

Layout ReadLayout(const unsigned char* data, std::uint64_t size)
{
    // A stream that ends inside a structure is a read error whatever its
    // first bytes say, so the length is checked before the signature.
    if (size < kFileHeaderSize)
        ThrowReadError();
    if (data[0] != 'B' || data[1] != 'M')
        ThrowInvalid();
    return ReadHeader(data, size, kFileHeaderSize, U32(data + 10), false);
}

Palette ReadPalette(const unsigned char* data, const Layout& layout)
{
    // Indices past the end of a short colour table show black.
    Palette palette;
    palette.fill(qRgb(0, 0, 0));
    for (std::size_t i = 0; i < layout.table_entries; ++i) {
        const unsigned char* entry = data + layout.table_offset + i * layout.table_entry_size;
        palette[i] = qRgb(entry[2], entry[1], entry[0]);
    }
    return palette;
}

// Decodes the first `width` pixels of one uncompressed row.
void DecodeRow(int bits, int width, const unsigned char* row, const Palette& palette,
    const std::array<Channel, 3>& channels, QRgb* out)
{
    switch (bits) {
    case 1:
    case 4:
    case 8: {
        const int per_byte = 8 / bits;
        const unsigned mask = (1u << bits) - 1;
        for (int x = 0; x < width; ++x) {
            const unsigned byte = row[x / per_byte];
            const int shift = 8 - bits * (x % per_byte + 1);
            out[x] = palette[(byte >> shift) & mask];
        }
        break;
    }
    case 16:
    case 32: {
        const bool wide = bits == 32;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = wide ? U32(row + 4 * x) : U16(row + 2 * x);
            out[x] = qRgb(static_cast<int>(channels[0].Of(pixel)), static_cast<int>(channels[1].Of(pixel)),
                static_cast<int>(channels[2].Of(pixel)));
        }
        break;
    }
    case 24:
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row + 3 * x;
            out[x] = qRgb(p[2], p[1], p[0]);
        }
        break;
    }
}

// Uncompressed rows: only the kept ones are read, each only as far as its
// kept pixels reach. ReadHeader has made sure the file holds every row.
QImage DecodePlainRows(Source& source, const Layout& layout, const Palette& palette, QSize keep)
{
    const std::array<Channel, 3> channels = { Channel(layout.masks[0]), Channel(layout.masks[1]), Channel(layout.masks[2]) };
    QImage image = KeptImage(layout, keep);
    const int width = image.width();
    const std::size_t row_bytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(layout.bits) + 7) / 8;
    std::vector<unsigned char> row(row_bytes);
    for (int y = 0; y < image.height(); ++y) {
        const std::uint64_t r = layout.top_down ? static_cast<std::uint64_t>(y) : static_cast<std::uint64_t>(layout.rows - 1 - y);
        source.Read(layout.pixel_offset + r * layout.stride, row.data(), row_bytes);
        DecodeRow(layout.bits, width, row.data(), palette, channels, reinterpret_cast<QRgb*>(image.scanLine(y)));
    }
    return image;
}

QImage DecodeRows(Source& source, const unsigned char* headers, const Layout& layout, QSize keep)
{
    const Palette palette = ReadPalette(headers, layout);
    if (RunLength(layout.compression))
        return DecodeRunLengthRows(source, layout, palette, keep);
    return DecodePlainRows(source, layout, palette, keep);
}

// The headers are read and checked first; rows only after them.
QImage Decode(Source& source, QSize keep)
{
    if (source.Size() == 0)
        return QImage();
    std::array<unsigned char, kLongestHeaders> headers {};
    source.Read(0, headers.data(), static_cast<std::size_t>(std::min<std::uint64_t>(source.Size(), headers.size())));
    const Layout layout = ReadLayout(headers.data(), source.Size());
    return DecodeRows(source, headers.data(), layout, keep);
}

} // namespace

QImage DecodeBmp(const unsigned char* data, std::size_t size, QSize keep)
{
    MemorySource source(data, size);
    return Decode(source, keep);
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

    MemorySource source(picture, bytes);
    const QSize whole(static_cast<int>(layout.width), static_cast<int>(layout.rows));
    QImage image = DecodeRows(source, picture, layout, whole).convertToFormat(QImage::Format_ARGB32);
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

QImage ReadBmpFile(const std::string& path, QSize keep)
{
    const std::string open_error = std::string(kBmpOpenErrorPrefix) + path + kBmpOpenErrorSuffix;
    // Only a plain file is a bitmap file. A folder, a device, a pipe or a
    // socket is refused before it is opened (opening a pipe waits for a
    // writer), and once more on what was opened, in case the name has
    // changed hands in between; opening does not wait on either.
    struct stat named { };
    if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
        throw EFOpenError(open_error);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw EFOpenError(open_error);
    struct stat opened { };
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        throw EFOpenError(open_error);
    }
    FileSource source(fd, static_cast<std::uint64_t>(opened.st_size));
    return Decode(source, keep);
}
