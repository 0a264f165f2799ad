#pragma once

#include "platform/internal/BmpFormat.h"

#include <QImage>
#include <QSize>
#include <array>
#include <cstddef>
#include <cstdint>

// What the two files of the BMP reader share, for them alone: BmpFile.cpp
// reads and checks the headers and decodes the plain layouts, BmpRle.cpp the
// run-length encoded rows (RLE8, RLE4).
namespace BmpDecode {

// Throws EReadError with the read error's message.
[[noreturn]] void ThrowReadError();

// Where the decoder takes a file's bytes from: memory, or the file itself,
// read in parts. Every read lies inside Size(); the decoder checks that first.
class Source {
public:
    explicit Source(std::uint64_t size)
        : m_size(size)
    {
    }
    virtual ~Source() = default;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    std::uint64_t Size() const { return m_size; }
    virtual void Read(std::uint64_t offset, unsigned char* out, std::size_t n) = 0;

private:
    std::uint64_t m_size;
};

// What ReadHeader has found in a bitmap's header: the picture's size and
// layout, where its colour table and its rows start.
struct Layout {
    std::int64_t width = 0;
    std::int64_t rows = 0;
    bool top_down = false;
    int bits = 0;
    std::uint32_t compression = BmpFormat::kBiRgb;
    std::array<std::uint32_t, 3> masks {}; // red, green, blue
    std::size_t table_offset = 0;
    std::size_t table_entries = 0;
    std::size_t table_entry_size = 4;
    std::uint64_t pixel_offset = 0;
    std::uint64_t stride = 0;
};

// The colours of a table's indices; a short table's rest is black.
using Palette = std::array<QRgb, 256>;

// The picture made for the kept part: at most keep's size, the file's picture
// cut at its right and bottom edges. Memory for it is the one thing allocated.
QImage KeptImage(const Layout& layout, QSize keep);

// Run-length encoded rows (RLE8, RLE4), bottom-up: the data is read up to
// its end of bitmap or the end of its top row, whichever comes first, and
// only pixels inside the kept part are stored. Rows that do not end within
// the most a picture of this size can need are a read error, so a file costs
// what its picture's size allows, whatever its length.
QImage DecodeRunLengthRows(Source& source, const Layout& layout, const Palette& palette, QSize keep);

} // namespace BmpDecode
