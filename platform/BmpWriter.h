#pragma once

// The writers of the two picture files the build draws: the tile sheet as a
// bitmap file and the program's icon. Used by the tile-sheet tool and the
// tests; the program itself only reads (platform/BmpFile.h).

#include <QImage>
#include <vector>

// Encodes an image of at most 16 colours (Format_Indexed8) as a one-picture
// icon of 4 bits a pixel; a colour whose alpha is below 128 is transparent.
// Any other image gives no bytes.
std::vector<unsigned char> EncodeIcon16(const QImage& image);

// Encodes an image as a 24-bit bottom-up BMP with a BITMAPINFOHEADER (used by the tile-sheet tool and tests).
// A null image gives no bytes, which reads back as the empty bitmap.
std::vector<unsigned char> EncodeBmp24(const QImage& image);
