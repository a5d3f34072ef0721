// Copying a surface into another format, with its transparency and its blit settings.
#include <algorithm>
#include <cstring>
#include <optional>

#include "base/support/scope.h"
#include "surface/blit/map.h"
#include "surface/format.h"
#include "surface/palette.h"
#include "surface/pixel.h"
#include "surface/surface.h"

namespace kiv {
namespace {

// A format that is not indexed can carry a palette too, but its pixels do not go through it.
KIV_Palette* paletteOf(const KIV_PixelFormat& format) { return isIndexed(format.format) ? format.palette : nullptr; }

// As a new palette is: nobody has given it any colours.
bool isBlank(const KIV_Palette& palette) {
  // ANDing the three channels gives 255 only if each of them is 255: 255, 255 and 254 give 254.
  // Alpha is not looked at.
  return std::ranges::all_of(colorsOf(palette), [](KIV_Color color) { return (color.r & color.g & color.b) == 255; });
}

void setEveryAlpha(KIV_Palette& palette, uint8_t alpha) {
  for (KIV_Color& color : colorsOf(palette)) color.a = alpha;
}

// Good for one conversion, since run() moves the copy out. The source is not const because its
// palette is altered for the time of the blit.
class Conversion {
 public:
  Conversion(KIV_Surface& source, const KIV_PixelFormat& target)
      : source_(source), target_(target), palette_(paletteOf(*source.format)), flags_(source.map->info.flags) {
    const uint32_t key = source.map->info.color_key;
    // A key past the last entry names no colour and is dropped, since copyPixels() uses the key as
    // an index into the palette: with 16 colours, key 20 is ignored.
    const bool beyond_palette = palette_ && key >= static_cast<uint32_t>(palette_->color_count);
    if ((flags_ & KIV_COPY_COLORKEY) && !beyond_palette) key_ = key;
  }

  SurfacePtr run() {
    // makeCopy() has to go first for the colours too: target_ may be the source's own format, as
    // in KIV_DuplicateSurface(), and its palette must be read before copyPixels() touches the
    // alphas.
    if (makeCopy() < 0 || copyPixels() < 0) return failed();
    KIV_BlitInfo& settings = copy_->map->info;
    settings.modulation = source_.map->info.modulation;
    // The key is a pixel value of the old format, so carryKeyOver() sets it anew, and blending is
    // decided further down. This assignment has to precede both, or it would wipe their flags.
    settings.flags = flags_ & ~(KIV_COPY_COLORKEY | KIV_COPY_BLEND | blit::kEncodingFlags);
    if (key_ && carryKeyOver(*key_) < 0) return failed();

    KIV_SetClipRect(copy_.get(), &source_.clip_rect);
    const bool has_alpha = target_.a_mask && (source_.format->a_mask || palette_gave_alpha_);
    if (has_alpha || (flags_ & KIV_COPY_MODULATE_ALPHA)) KIV_SetSurfaceBlendMode(copy_.get(), KIV_BLENDMODE_BLEND);
    return std::move(copy_);
  }

 private:
  int makeCopy() {
    copy_.reset(KIV_CreateRGBSurface(0, source_.w, source_.h, target_.bits_per_pixel, target_.r_mask, target_.g_mask,
                                     target_.b_mask, target_.a_mask));
    if (!copy_) return failed();
    if (KIV_Palette* palette = paletteOf(*copy_->format); palette && target_.palette) {
      // The count shrinks to the target's, so that no entry without a colour from the target is
      // left in use: 256 against 16 gives 16.
      palette->color_count = std::min(palette->color_count, target_.palette->color_count);
      std::copy_n(target_.palette->colors, palette->color_count, palette->colors);
    }
    return 0;
  }

  int blitPlainly() {
    // The copy inherits the settings, so applying them to its pixels as well would make them count
    // twice. It has to be a named object, as a temporary would be gone before the blit.
    const blit::SuspendedSettings plain(*source_.map, 0);
    KIV_Rect whole = boundsOf(source_);
    return KIV_LowerBlit(&source_, &whole, copy_.get(), &whole);
  }

  // Transparency reaches the copy through the source's palette, whose alphas are changed for the time of the blit.
  int copyPixels() {
    if (!palette_) return blitPlainly();

    KIV_Bool opaque = KIV_TRUE;
    KIV_Bool has_alpha_channel = KIV_TRUE;
    // For a target without alpha both values stay true, and the palette is not taken for one that
    // lacks an alpha channel.
    if (target_.a_mask) KIV_DetectPaletteAlpha(palette_, &opaque, &has_alpha_channel);
    if (!has_alpha_channel) setEveryAlpha(*palette_, kOpaque);
    KIV_Color* key_entry = key_ && !paletteOf(target_) ? &palette_->colors[*key_] : nullptr;
    const uint8_t key_alpha = key_entry ? std::exchange(key_entry->a, 0) : 0;
    const ScopeExit restore([&] {
      // The order matters. If all alphas were 0, they became 255 before the key's was saved, so
      // key_alpha is 255; writing 0 to every entry last undoes both changes.
      if (key_entry) key_entry->a = key_alpha;
      if (!has_alpha_channel) setEveryAlpha(*palette_, 0);
    });
    palette_gave_alpha_ = !opaque || key_entry;
    return blitPlainly();
  }

  int carryKeyOver(uint32_t key) {
    const KIV_Palette* target_palette = paletteOf(target_);
    // The same index then names the same colour in both palettes, so the key needs no conversion.
    if (palette_ && target_palette && startsWith(*target_palette, *palette_))
      return KIV_SetColorKey(copy_.get(), 1, key);
    if (palette_ && target_.a_mask) return 0;  // The key's entry was copied with alpha 0.

    const std::optional<uint32_t> converted = convertPixel(key);
    if (!converted) return failed();
    // Magenta, 0xFF00FF in RGB888, becomes the key 0xF81F in RGB565.
    if (!copy_->format->a_mask) return KIV_SetColorKey(copy_.get(), 1, *converted);
    KIV_ConvertColorKeyToAlpha(*converted);
    return 0;
  }

  // Sends one pixel down the road that the others took: the routines do not all round as KIV_MapRGB() does.
  std::optional<uint32_t> convertPixel(uint32_t pixel) const {
    // INDEX8 serves for every indexed depth: the index keeps its meaning, and KIV_FillRect() does
    // not fill surfaces of 1 or 2 bits.
    const SurfacePtr sample = makeSurface(1, 1, palette_ ? uint32_t{KIV_PIXELFORMAT_INDEX8} : source_.format->format);
    if (!sample || (palette_ && KIV_SetSurfacePalette(sample.get(), palette_) < 0)) return std::nullopt;
    if (KIV_FillRect(sample.get(), nullptr, pixel) < 0) return std::nullopt;
    // No colour key is set on the sample, so the inner run does not come back to carryKeyOver()
    // and the recursion ends after one level.
    const SurfacePtr converted = Conversion(*sample, target_).run();
    if (!converted) return std::nullopt;
    return loadPixel(rowAt(*converted, 0), converted->format->bytes_per_pixel);
  }

  void KIV_ConvertColorKeyToAlpha(uint32_t key) {
    const uint32_t color = ~copy_->format->a_mask;
    withPixelSize(copy_->format->bytes_per_pixel, [&](auto bytes) {
      for (int y = 0; y < copy_->h && copy_->w > 0; ++y) {
        for (uint8_t *at = rowAt(*copy_, y), *end = pixelAt(*copy_, copy_->w, y); at != end; at += bytes) {
          // In ARGB8888 `color` is 0x00FFFFFF, so the pixel 0x80FF00FF matches the key 0xFFFF00FF
          // despite its alpha and is stored as 0x00FF00FF.
          if (((loadPixel<bytes>(at) ^ key) & color) == 0) storePixel<bytes>(at, key & color);
        }
      }
    });
    // run() does not turn blending on merely for a key, yet the pixels just given alpha 0 need it
    // to vanish when drawn.
    KIV_SetSurfaceBlendMode(copy_.get(), KIV_BLENDMODE_BLEND);
  }

  KIV_Surface& source_;
  const KIV_PixelFormat& target_;
  KIV_Palette* const palette_;  // The source's.
  const uint32_t flags_;        // The source's.
  std::optional<uint32_t> key_;
  bool palette_gave_alpha_ = false;
  SurfacePtr copy_;
};

}  // namespace
}  // namespace kiv

KIV_Surface* KIV_ConvertSurface(KIV_Surface* surface, const KIV_PixelFormat* format, uint32_t flags) {
  if (!surface) return kiv::invalidParameter("surface");
  if (!format) return kiv::invalidParameter("format");
  if (format->palette && kiv::isBlank(*format->palette)) return kiv::fail("Empty destination palette");
  kiv::SurfacePtr copy = kiv::Conversion(*surface, *format).run();
  if (copy && (flags & KIV_SURFACE_RLE)) KIV_SetSurfaceRLE(copy.get(), 1);
  return copy.release();
}

KIV_Surface* KIV_ConvertSurfaceFormat(KIV_Surface* surface, KIV_PixelFormatEnum format, uint32_t flags) {
  const kiv::FormatPtr target(KIV_AllocFormat(format));
  return target ? KIV_ConvertSurface(surface, target.get(), flags) : nullptr;
}

KIV_Surface* KIV_DuplicateSurface(KIV_Surface* surface) {
  if (!surface) return kiv::invalidParameter("surface");
  return KIV_ConvertSurface(surface, surface->format, surface->flags);
}
