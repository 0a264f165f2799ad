#pragma once

#include <cstdint>

// Colours are 0x00RRGGBB. Values with the top bit set name a system colour
// that the platform resolves from its palette when it paints.
using TColor = std::uint32_t;

constexpr TColor RGBColor(int r, int g, int b)
{
    return (static_cast<TColor>(r & 0xff) << 16) | (static_cast<TColor>(g & 0xff) << 8) | static_cast<TColor>(b & 0xff);
}

inline constexpr TColor clBlack = RGBColor(0, 0, 0);
inline constexpr TColor clWhite = RGBColor(255, 255, 255);
inline constexpr TColor clGreen = RGBColor(0, 128, 0);
inline constexpr TColor clBtnFace = 0x80000000u | 15u; // face of buttons and panels
inline constexpr TColor clWindowText = 0x80000000u | 8u; // text in windows
inline constexpr TColor clBtnShadow = 0x80000000u | 16u; // the dark edge of a lowered frame
inline constexpr TColor clBtnHighlight = 0x80000000u | 20u; // the light edge of a lowered frame

struct TSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TSize&) const = default;
};

// Right and Bottom are exclusive: Width = Right - Left.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

constexpr TRect Rect(int left, int top, int right, int bottom) { return TRect { left, top, right, bottom }; }
constexpr TRect Bounds(int left, int top, int width, int height) { return TRect { left, top, left + width, top + height }; }

enum TMouseButton { mbLeft,
    mbRight,
    mbMiddle };

// The keys and buttons held during a mouse event, and the double-click flag.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1u << 0;
inline constexpr TShiftState ssAlt = 1u << 1;
inline constexpr TShiftState ssCtrl = 1u << 2;
inline constexpr TShiftState ssLeft = 1u << 3;
inline constexpr TShiftState ssRight = 1u << 4;
inline constexpr TShiftState ssMiddle = 1u << 5;
inline constexpr TShiftState ssDouble = 1u << 6;

// How a control follows its parent's client area when the parent is resized:
// alTop controls keep their height, stack from the top and take the full width;
// an alClient control fills what the others leave.
enum TAlign { alNone,
    alTop,
    alClient };

using TFontStyles = unsigned;
inline constexpr TFontStyles fsBold = 1u << 0;
inline constexpr TFontStyles fsItalic = 1u << 1;
inline constexpr TFontStyles fsUnderline = 1u << 2;

enum TCheckBoxState { cbUnchecked,
    cbChecked,
    cbGrayed };

using DWORD = std::uint32_t;
// Raster operation of the block copies: the source replaces the destination.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
