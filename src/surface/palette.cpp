/*
 * Keeps reference-counted colour tables, and searches, compares and classifies them. A palette
 * starts out white with one reference, and its colours go with it when the last reference is
 * dropped. Changing colours through KIV_SetPaletteColors() also moves the version on, which a
 * direct write to the entries does not do.
 */
#include "surface/palette.h"

#include <algorithm>
#include <climits>
#include <cstring>

static_assert(sizeof(KIV_Color) == 4 && sizeof(KIV_Palette) == 24);

KIV_Palette* KIV_AllocPalette(int ncolors) {
  if (ncolors < 1) return kiv::invalidParameter("ncolors");
  auto palette = kiv::make<KIV_Palette>();
  auto colors = kiv::allocate<KIV_Color>(ncolors);
  if (!palette || !colors) return kiv::outOfMemory();
  std::fill_n(colors.get(), ncolors, KIV_Color{255, 255, 255, 255});
  *palette = {.color_count = ncolors, .colors = colors.release(), .version = 1, .ref_count = 1};
  return palette.release();
}

void KIV_FreePalette(KIV_Palette* palette) {
  if (!palette) {
    kiv::invalidParameter("palette");
    return;
  }
  if (--palette->ref_count > 0) return;
  KIV_free(palette->colors);
  kiv::destroy(palette);
}

int KIV_SetPaletteColors(KIV_Palette* palette, const KIV_Color* colors, int first, int ncolors) {
  if (!palette) return -1;
  const bool starts_inside = first >= 0 && first <= palette->color_count;
  // With 16 entries, a `first` of 14 and 4 colours, 2 are copied and the call gives -1.
  // starts_inside keeps the upper bound from falling below 0, which std::clamp() requires.
  const int copied = starts_inside && colors ? std::clamp(ncolors, 0, palette->color_count - first) : 0;
  if (copied > 0) std::memmove(palette->colors + first, colors, copied * sizeof(KIV_Color));
  // Moves on even if nothing was copied, and skips 0 when it wraps around.
  if (++palette->version == 0) palette->version = 1;
  return starts_inside && copied == ncolors ? 0 : -1;
}

uint8_t KIV_FindNearestPaletteIndex(const KIV_Palette* palette, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const auto squared = [](int difference) { return difference * difference; };
  int nearest = 0;
  int least = INT_MAX;
  // An exact match ends the search, as nothing can be nearer. The largest distance, 4 * 255 * 255
  // = 260100, fits an int.
  for (int i = 0; i < palette->color_count && least > 0; ++i) {
    const KIV_Color entry = palette->colors[i];
    const int distance = squared(entry.r - r) + squared(entry.g - g) + squared(entry.b - b) + squared(entry.a - a);
    if (distance >= least) continue;
    nearest = i;
    least = distance;
  }
  return static_cast<uint8_t>(nearest);
}

void KIV_FillColorCubePalette(KIV_Color* colors, int bpp) {
  if (bpp != 8) return;
  // Repeats the bits, which is not quite what the expansion tables do.
  const auto widen3 = [](int value) { return static_cast<uint8_t>(value * 36 + (value >> 1)); };
  // Red is in the top three bits of the index, green in the next three, blue in the last two: 0xB6
  // holds 5, 5 and 2, which become 182, 182 and 170.
  for (int i = 0; i < kiv::kPaletteSize; ++i) {
    colors[i] = {widen3(i >> 5), widen3((i >> 2) & 7), static_cast<uint8_t>((i & 3) * 85), 255};
  }
}

void KIV_DetectPaletteAlpha(const KIV_Palette* palette, KIV_Bool* is_opaque, KIV_Bool* has_alpha_channel) {
  const auto every_alpha_is = [&](uint8_t alpha) {
    return std::ranges::all_of(kiv::colorsOf(*palette), [&](KIV_Color color) { return color.a == alpha; });
  };
  const bool solid = every_alpha_is(255);
  const bool unused = !solid && every_alpha_is(0);
  *is_opaque = solid || unused;
  *has_alpha_channel = !unused;
}

bool kiv::startsWith(const KIV_Palette& palette, const KIV_Palette& prefix) {
  return prefix.color_count <= palette.color_count &&
         std::memcmp(palette.colors, prefix.colors, colorsOf(prefix).size_bytes()) == 0;
}
