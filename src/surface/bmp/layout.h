// The facts of the BMP file format that its reader and its writer share. All fields are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kiv::bmp {

inline constexpr uint16_t kSignature = 'B' | 'M' << 8;
inline constexpr uint32_t kFileHeaderSize = 14;

// The second header is known by its size.
inline constexpr uint32_t kCoreHeader = 12;
inline constexpr uint32_t kInfoHeader = 40;
inline constexpr uint32_t kColorMasksHeader = 52;
inline constexpr uint32_t kAlphaMaskHeader = 56;
inline constexpr uint32_t kMasklessHeader = 64;  // OS/2's, which keeps other things where the masks would be.
inline constexpr uint32_t kColorSpaceHeader = 108;

enum Compression : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

// Rows start at multiples of 4 bytes.
constexpr size_t paddingAfter(size_t row_size) { return -row_size % 4; }

}  // namespace kiv::bmp
