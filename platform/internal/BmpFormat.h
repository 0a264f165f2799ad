#pragma once

#include <cstddef>
#include <cstdint>

// Sizes and codes of the Windows bitmap and icon file formats, shared by the
// reader (BmpFile.cpp, BmpRle.cpp) and the writers (BmpWriter.cpp).
namespace BmpFormat {

inline constexpr std::size_t kFileHeaderSize = 14;
inline constexpr std::uint32_t kCoreHeaderSize = 12;
inline constexpr std::uint32_t kInfoHeaderSize = 40;
inline constexpr std::uint32_t kV4HeaderSize = 108;
inline constexpr std::uint32_t kV5HeaderSize = 124;

// Compression codes of the info header.
inline constexpr std::uint32_t kBiRgb = 0;
inline constexpr std::uint32_t kBiRle8 = 1;
inline constexpr std::uint32_t kBiRle4 = 2;
inline constexpr std::uint32_t kBiBitfields = 3;

// An icon file: its directory's header, then one entry a picture.
inline constexpr std::size_t kIconDirSize = 6;
inline constexpr std::size_t kIconEntrySize = 16;

} // namespace BmpFormat
