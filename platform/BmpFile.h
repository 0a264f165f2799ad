#pragma once

#include <QImage>
#include <cstddef>
#include <string>
#include <vector>

// The messages of the three ways a bitmap file can fail to load. The open
// error names the file: kBmpOpenErrorPrefix + path + kBmpOpenErrorSuffix.
inline constexpr const char* kBmpOpenErrorPrefix = "ﾌｧｲﾙ ";
inline constexpr const char* kBmpOpenErrorSuffix = " は開けません";
inline constexpr const char* kBmpInvalidMessage = "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です";
inline constexpr const char* kBmpReadErrorMessage = "ｽﾄﾘｰﾑからの読み込みｴﾗｰ";

// Reads a Windows bitmap file (path in UTF-8) into a QImage of Format_RGB32
// holding at most the top-left keep.width() x keep.height() pixels of its
// picture: the rest is never decoded, and only the rows kept are read, so
// memory and time stay small for any picture size. A file of zero bytes is an
// empty bitmap: a null QImage, and no error.
// Throws EFOpenError("ﾌｧｲﾙ " + path + " は開けません") when the file is missing or cannot be
// opened: a folder, a device, a pipe or a socket too (only a plain file is read);
// EInvalidGraphic("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です") when its signature or header is refused;
// EReadError("ｽﾄﾘｰﾑからの読み込みｴﾗｰ") when it ends before the header, the colour table or the
// pixel rows are complete (every row it claims counts, kept or not). The headers
// are read and checked before anything else, and nothing past the file's end
// is asked for. Running out of memory is std::bad_alloc, never an invalid bitmap.
QImage ReadBmpFile(const std::string& path, QSize keep);

// Decodes the bytes of a bitmap file held in memory, with the rules and the
// errors of ReadBmpFile (all but the open error). Accepted: the core (12),
// info (40), V4 (108) and V5 (124) headers; 1, 4 and 8 bits with a colour
// table, 16 and 32 bits plain or with colour masks, 24 bits; rows bottom-up
// or top-down; 8 bits run-length encoded (RLE8) and 4 bits (RLE4), bottom-up.
// Other compressions are refused as invalid.
//
// Run-length encoded rows: encoded runs, absolute runs, end of line, end of
// bitmap and delta. A pixel that no run sets (one a delta jumps over, the rest
// of a row ended early, the rows after an early end of bitmap) is palette
// entry 0. Pixels of a run or a delta that fall right of the row's end or
// above the top row are dropped. Data that ends before its end of bitmap
// (inside a run, an absolute run's pixels or a delta included) is a read error.
QImage DecodeBmp(const unsigned char* data, std::size_t size, QSize keep);

// Decodes a Windows icon file held in memory into a QImage of Format_ARGB32:
// its 32 x 32 picture, or its first. The picture's colours are read as a
// bitmap's (the rules above); where its mask bit is set, the pixel is
// transparent. Throws EInvalidGraphic when the file is not an icon or its
// picture is not a bitmap (pictures stored as PNG are refused too), EReadError
// when it ends before its directory, header or rows are complete.
QImage DecodeIcon(const unsigned char* data, std::size_t size);
