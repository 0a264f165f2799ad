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

// Reads a Windows bitmap file (path in UTF-8) into a QImage of Format_RGB32.
// A file of zero bytes is an empty bitmap: a null QImage, and no error.
// Throws EFOpenError("ﾌｧｲﾙ " + path + " は開けません") when the file is missing or cannot be opened (a folder too),
// EInvalidGraphic("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です") when its signature or header is refused,
// EReadError("ｽﾄﾘｰﾑからの読み込みｴﾗｰ") when it ends before the header, the colour table or the pixel rows are complete.
QImage ReadBmpFile(const std::string& path);

// Decodes the bytes of a bitmap file held in memory, with the rules and the
// errors of ReadBmpFile (all but the open error). Accepted: the core (12),
// info (40), V4 (108) and V5 (124) headers; 1, 4 and 8 bits with a colour
// table, 16 and 32 bits plain or with colour masks, 24 bits; rows bottom-up
// or top-down. Compressed rows are refused as invalid. Nothing is allocated
// for the pixels before the file is known to hold all of its rows.
QImage DecodeBmp(const unsigned char* data, std::size_t size);

// Decodes a Windows icon file held in memory into a QImage of Format_ARGB32:
// its 32 x 32 picture, or its first. The picture's colours are read as a
// bitmap's (the rules above); where its mask bit is set, the pixel is
// transparent. Throws EInvalidGraphic when the file is not an icon or its
// picture is not a bitmap (pictures stored as PNG are refused too), EReadError
// when it ends before its directory, header or rows are complete.
QImage DecodeIcon(const unsigned char* data, std::size_t size);
