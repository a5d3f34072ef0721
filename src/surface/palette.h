// Searching, classifying and reading palettes.
#pragma once

#include <cstdint>
#include <span>

#include "KIV_pixels.h"
#include "base/support/owned.h"

// The entry at the least squared distance over all four channels; the first of equals.
uint8_t KIV_FindNearestPaletteIndex(const KIV_Palette* palette, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// With a `bpp` of 8, writes the 256 colours of the 3-3-2 cube; otherwise nothing.
void KIV_FillColorCubePalette(KIV_Color* colors, int bpp);

// A palette whose alphas are all 0 is taken to have no alpha channel, and so to be opaque.
void KIV_DetectPaletteAlpha(const KIV_Palette* palette, KIV_Bool* is_opaque, KIV_Bool* has_alpha_channel);

namespace kiv {

using PalettePtr = Handle<KIV_Palette, KIV_FreePalette>;

// As many entries as a one-byte pixel can name.
constexpr int kPaletteSize = 256;

inline std::span<KIV_Color> colorsOf(const KIV_Palette& palette) {
  return {palette.colors, static_cast<size_t>(palette.color_count)};
}

// Transparent black beyond the last entry.
inline KIV_Color paletteColor(const KIV_Palette& palette, uint32_t index) {
  return index < static_cast<uint32_t>(palette.color_count) ? palette.colors[index] : KIV_Color{};
}

// Whether an index into `prefix` means the same colour in `palette`.
bool startsWith(const KIV_Palette& palette, const KIV_Palette& prefix);

}  // namespace kiv
