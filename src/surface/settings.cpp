// What a surface remembers for its blits: palette, clip rectangle, colour key, modulation, blend mode, acceleration.
#include <algorithm>
#include <iterator>

#include "base/support/out_parameter.h"
#include "surface/blit/map.h"
#include "surface/blit/rle.h"
#include "surface/surface.h"

using kiv::blit::setFlag;

namespace {

// One row of a table that is searched both ways: by mode when setting, by flag when reading back.
// Modes and flags must each be unique, since a search stops at its first match.
struct BlendFlag {
  KIV_BlendMode mode;
  uint32_t flag;
};

constexpr BlendFlag kBlendModes[] = {{KIV_BLENDMODE_NONE, 0},
                                     {KIV_BLENDMODE_BLEND, KIV_COPY_BLEND},
                                     {KIV_BLENDMODE_ADD, KIV_COPY_ADD},
                                     {KIV_BLENDMODE_MOD, KIV_COPY_MOD},
                                     {KIV_BLENDMODE_MUL, KIV_COPY_MUL}};

// A null surface counts as having no flags, which is why the KIV_Has functions need no check of
// their own.
bool hasFlag(const KIV_Surface* surface, uint32_t flag) { return surface && (surface->map->info.flags & flag); }

}  // namespace

int KIV_SetSurfacePalette(KIV_Surface* surface, KIV_Palette* palette) {
  if (!surface) return kiv::invalidParameter("KIV_SetSurfacePalette(): surface");
  // This comes first, so a failure leaves the blit maps as they were.
  if (KIV_SetPixelFormatPalette(surface->format, palette) < 0) return kiv::failed();
  KIV_ResetBlitMap(surface->map);
  KIV_ResetMapsTargetingSurface(surface);  // The new palette may well have the version of the old one.
  return 0;
}

KIV_Bool KIV_SetClipRect(KIV_Surface* surface, const KIV_Rect* rect) {
  if (!surface) return KIV_FALSE;
  const KIV_Rect bounds = kiv::boundsOf(*surface);
  // The part outside the surface is cut off: on a surface 100 wide, x 90 with width 20 is stored
  // with width 10. A rectangle that misses the surface returns false but is stored all the same,
  // with a width or height of 0 or less.
  if (rect) return KIV_IntersectRect(rect, &bounds, &surface->clip_rect);
  surface->clip_rect = bounds;
  return KIV_TRUE;
}

void KIV_GetClipRect(KIV_Surface* surface, KIV_Rect* rect) {
  if (surface && rect) *rect = surface->clip_rect;
}

int KIV_SetColorKey(KIV_Surface* surface, int flag, uint32_t key) {
  if (!surface) return kiv::invalidParameter("surface");
  const KIV_Palette* palette = surface->format->palette;
  // On an indexed surface the key is an index: with 16 colours, 0 to 15 pass. The test also
  // applies when flag is 0 and the key is being turned off.
  if (palette && key >= static_cast<uint32_t>(palette->color_count)) return kiv::invalidParameter("key");

  KIV_BlitMap& map = *surface->map;
  // Decoding has to come before color_key is overwritten below. If it fails, the old key and flags
  // remain. Setting the same key again skips this work.
  if (flag && key != map.info.color_key && hasFlag(surface, KIV_COPY_RLE_COLORKEY)) {
    // The runs leave out the pixels of the old key, and only the old key can bring them back.
    if (KIV_RLEDecodeSurface(surface, true) < 0) return kiv::failed();
    KIV_ResetBlitMap(&map);
  }
  // This can only switch the wish for RLE on; a flag without the bit leaves an earlier wish in
  // place.
  if (flag & KIV_SURFACE_RLE) setFlag(map, KIV_COPY_RLE_DESIRED, true);
  // Turning the key off keeps its old value in the map, so KIV_COPY_COLORKEY alone tells whether
  // it counts.
  if (flag) map.info.color_key = key;
  setFlag(map, KIV_COPY_COLORKEY, flag != 0);
  return 0;
}

KIV_Bool KIV_HasColorKey(KIV_Surface* surface) { return hasFlag(surface, KIV_COPY_COLORKEY); }

int KIV_GetColorKey(KIV_Surface* surface, uint32_t* key) {
  if (!surface) return kiv::invalidParameter("surface");
  if (!KIV_HasColorKey(surface)) return kiv::fail("Surface doesn't have a colorkey");
  kiv::storeIfWanted(key, surface->map->info.color_key);
  return 0;
}

int KIV_SetSurfaceColorMod(KIV_Surface* surface, uint8_t r, uint8_t g, uint8_t b) {
  if (!surface) return kiv::invalidParameter("surface");
  KIV_Color& modulation = surface->map->info.modulation;
  // The alpha is passed through, because colour and alpha modulation share one KIV_Color but are
  // set separately.
  modulation = {r, g, b, modulation.a};
  // The AND of the three is 255 only when each is 255, the one colour that changes nothing: 255,
  // 255, 254 gives 254 and sets the flag.
  setFlag(*surface->map, KIV_COPY_MODULATE_COLOR, (r & g & b) != 255);
  return 0;
}

int KIV_GetSurfaceColorMod(KIV_Surface* surface, uint8_t* r, uint8_t* g, uint8_t* b) {
  if (!surface) return kiv::invalidParameter("surface");
  const KIV_Color modulation = surface->map->info.modulation;
  kiv::storeIfWanted(r, modulation.r);
  kiv::storeIfWanted(g, modulation.g);
  kiv::storeIfWanted(b, modulation.b);
  return 0;
}

int KIV_SetSurfaceAlphaMod(KIV_Surface* surface, uint8_t alpha) {
  if (!surface) return kiv::invalidParameter("surface");
  surface->map->info.modulation.a = alpha;
  // Full alpha changes nothing, so 255 clears the flag and spares blits the modulation.
  setFlag(*surface->map, KIV_COPY_MODULATE_ALPHA, alpha != 255);
  return 0;
}

int KIV_GetSurfaceAlphaMod(KIV_Surface* surface, uint8_t* alpha) {
  if (!surface) return kiv::invalidParameter("surface");
  kiv::storeIfWanted(alpha, surface->map->info.modulation.a);
  return 0;
}

int KIV_SetSurfaceBlendMode(KIV_Surface* surface, KIV_BlendMode mode) {
  if (!surface) return kiv::invalidParameter("surface");
  const BlendFlag* row = std::ranges::find(kBlendModes, mode, &BlendFlag::mode);
  const bool known = row != std::end(kBlendModes);
  // An unknown mode is not ignored: it clears the blend flags, leaving the surface at
  // KIV_BLENDMODE_NONE, and only then is the error returned.
  kiv::blit::changeFlags(*surface->map, kiv::blit::kBlendFlags, known ? row->flag : 0);
  return known ? 0 : kiv::unsupported();
}

int KIV_GetSurfaceBlendMode(KIV_Surface* surface, KIV_BlendMode* mode) {
  if (!surface) return kiv::invalidParameter("surface");
  const uint32_t flags = surface->map->info.flags & kiv::blit::kBlendFlags;
  // The flags must match a row exactly. No flags match the first row; a combination that has no
  // row is reported as KIV_BLENDMODE_NONE.
  const BlendFlag* row = std::ranges::find(kBlendModes, flags, &BlendFlag::flag);
  kiv::storeIfWanted(mode, row != std::end(kBlendModes) ? row->mode : KIV_BlendMode{KIV_BLENDMODE_NONE});
  return 0;
}

int KIV_SetSurfaceRLE(KIV_Surface* surface, int flag) {
  if (!surface) return kiv::invalidParameter("surface");
  setFlag(*surface->map, KIV_COPY_RLE_DESIRED, flag != 0);
  return 0;
}

// Tells whether RLE was asked for, not whether the pixels are encoded now.
KIV_Bool KIV_HasSurfaceRLE(KIV_Surface* surface) { return hasFlag(surface, KIV_COPY_RLE_DESIRED); }
