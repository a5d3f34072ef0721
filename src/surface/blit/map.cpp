/*
 * Binds a source surface to a destination and runs blits through that binding. KIV_LowerBlit keeps
 * a binding while the destination and both palette versions still match; otherwise KIV_BindBlitMap
 * decodes the source, works out the translation of pixels, enters the map in the destination's
 * list and has a driver chosen. The software driver then describes the two blocks in the map's
 * info and calls the routine. Whatever changes what was prepared has to unbind the map, since a
 * bound one is reused as it is.
 */
#include "surface/blit/map.h"

#include <algorithm>

#include "base/pointer_list.h"
#include "surface/blit/arithmetic.h"
#include "surface/blit/rle.h"
#include "surface/palette.h"
#include "surface/rect.h"
#include "surface/surface.h"

namespace kiv::blit {
namespace {

uint32_t paletteVersion(const KIV_Surface& surface) {
  return surface.format->palette ? surface.format->palette->version : 0;
}

bool isReadyFor(const KIV_Surface& src, const KIV_Surface& dst) {
  const KIV_BlitMap& map = *src.map;
  return map.destination == &dst && map.driver && map.dst_palette_version == paletteVersion(dst) &&
         map.src_palette_version == paletteVersion(src);
}

// Gives the map a table of the destination pixel for each of `colors`.
template <class Translate>
int buildTable(KIV_BlitMap& map, const KIV_Palette& colors, Translate translate) {
  // All 256 entries are allocated and zeroed, so with a palette of 16 colours the indexes 16 to
  // 255 give pixel 0 instead of reading past the end.
  map.table = allocateZeroed<uint32_t>(kPaletteSize);
  if (!map.table) return outOfMemory();
  std::transform(colors.colors, colors.colors + std::min(colors.color_count, kPaletteSize), map.table.get(), translate);
  map.info.table = map.table.get();
  return 0;
}

// Builds no table where every index keeps its meaning.
int translateToPalette(KIV_BlitMap& map, const KIV_Palette& from, const KIV_Palette& to) {
  // Success without a table is a signal: prepareTranslation may take it for identity, and the
  // index routines then copy the indexes.
  if (startsWith(to, from)) return 0;
  return buildTable(
      map, from, [&](KIV_Color color) { return KIV_FindNearestPaletteIndex(&to, color.r, color.g, color.b, color.a); });
}

// The cube lives on the stack and is only read while the table is built; the table itself holds
// plain indexes.
int translateCubeToPalette(KIV_BlitMap& map, const KIV_Palette& to) {
  KIV_Color cube[kPaletteSize];
  KIV_FillColorCubePalette(cube, 8);
  return translateToPalette(map, {.color_count = kPaletteSize, .colors = cube}, to);
}

// Settles how source pixels become destination pixels: as they are, through a table, or by arithmetic.
int prepareTranslation(KIV_BlitMap& map, const KIV_PixelFormat& from, const KIV_PixelFormat& to) {
  map.identity = false;
  const bool from_indexed = isIndexed(from.format);
  const bool to_indexed = isIndexed(to.format);
  if (!from_indexed && !to_indexed) {
    // Compares addresses and not contents, so equal formats held in two objects do not count as
    // identity.
    map.identity = &from == &to;
    return 0;
  }
  if ((from_indexed && !from.palette) || (to_indexed && !to.palette)) return unsupportedCombination();
  // Colours of 10 bits find their entries one by one, not through the cube, and indexes become them the same way.
  if (!from_indexed) return hasWideChannels(from) ? 0 : translateCubeToPalette(map, *to.palette);
  if (hasWideChannels(to)) return 0;
  if (!to_indexed) {
    // The modulation is worked into the table, so a later change of it must unbind the map or the
    // old colours would stay.
    const Rgba modulation = toRgba(map.info.modulation);
    return buildTable(map, *from.palette,
                      [&](KIV_Color color) { return packPixel(to, modulate(toRgba(color), modulation)); });
  }
  if (translateToPalette(map, *from.palette, *to.palette) < 0) return failed();
  // Matching palettes are not enough: 4-bit indexes still have to be unpacked for an 8-bit
  // destination.
  map.identity = !map.table && from.bits_per_pixel == to.bits_per_pixel;
  return 0;
}

}  // namespace

void changeFlags(KIV_BlitMap& map, uint32_t mask, uint32_t flags) {
  // Flags 0x110 with mask 0x100 and new flags 0 give 0x100 as the change, and the exclusive or
  // leaves 0x10.
  const uint32_t changed = (map.info.flags ^ flags) & mask;
  if (!changed) return;
  map.info.flags ^= changed;
  KIV_ResetBlitMap(&map);
}

SuspendedSettings::SuspendedSettings(KIV_BlitMap& map, uint32_t kept)
    : map_(map), flags_(map.info.flags), modulation_(std::exchange(map.info.modulation, kNoModulation)) {
  map_.info.flags &= kept | kEncodingFlags;
  KIV_ResetBlitMap(&map_);
}

// The encoding flags are not settings: they tell of a stream, which a blit in the meantime has done away with.
SuspendedSettings::~SuspendedSettings() {
  map_.info.flags = (flags_ & ~kEncodingFlags) | (map_.info.flags & kEncodingFlags);
  map_.info.modulation = modulation_;
  // A binding made during the scope was prepared without the modulation, so it must not outlive
  // it.
  KIV_ResetBlitMap(&map_);
}

int describeBlocks(KIV_BlitInfo& info, const KIV_Surface& src, const KIV_Rect& from, const KIV_Surface& dst,
                   const KIV_Rect& to) {
  if (!src.pixels) return invalidParameter("src");
  if (!dst.pixels) return invalidParameter("dst");
  // Deeper pixels advance by whole bytes, so one of 15 bits in 2 bytes counts as 16.
  const int bits = src.format->bits_per_pixel < 8 ? src.format->bits_per_pixel : src.format->bytes_per_pixel * 8;
  // With 4-bit pixels, x = 3 gives bit 12, which is byte 1 with 4 bits to skip. From 8 bits up the
  // remainder is 0.
  const ptrdiff_t first_bit = ptrdiff_t{from.x} * bits;
  info.src = rowAt(src, from.y) + first_bit / 8;
  info.src_first_bit = static_cast<int>(first_bit % 8);
  info.src_w = from.w;
  info.src_h = from.h;
  info.src_pitch = src.pitch;
  info.src_format = src.format;
  info.dst = pixelAt(dst, to.x, to.y);
  info.dst_w = to.w;
  info.dst_h = to.h;
  info.dst_pitch = dst.pitch;
  info.dst_format = dst.format;
  return 0;
}

}  // namespace kiv::blit

KIV_BlitMap* KIV_NewBlitMap() {
  auto map = kiv::make<KIV_BlitMap>();
  if (!map) return kiv::outOfMemory();
  return map.release();
}

void KIV_DeleteBlitMap(KIV_BlitMap* map) {
  KIV_ResetBlitMap(map);
  kiv::destroy(map);
}

void KIV_ResetBlitMap(KIV_BlitMap* map) {
  if (!map) return;
  // Has to come before `destination` is cleared, as that pointer leads to the list.
  if (map->destination) KIV_PtrListRemove(&map->destination->maps_targeting, map);
  map->destination = nullptr;
  map->dst_palette_version = map->src_palette_version = 0;
  map->table.reset();
  map->info.table = nullptr;
}

// Ends because each reset takes its map out of this very list.
void KIV_ResetMapsTargetingSurface(KIV_Surface* surface) {
  while (surface->maps_targeting) KIV_ResetBlitMap(static_cast<KIV_BlitMap*>(surface->maps_targeting->data));
}

int KIV_BindBlitMap(KIV_Surface* src, KIV_Surface* dst) {
  KIV_BlitMap& map = *src->map;
  KIV_ResetBlitMap(&map);
  // Entering the list comes last. The destination is not set yet, so the reset after a failure
  // would not take the map out again.
  if (KIV_RLEDecodeSurface(src, true) < 0 || kiv::blit::prepareTranslation(map, *src->format, *dst->format) < 0 ||
      KIV_PtrListPush(&dst->maps_targeting, &map) < 0) {
    KIV_ResetBlitMap(&map);
    return kiv::failed();
  }
  map.destination = dst;
  map.dst_palette_version = kiv::blit::paletteVersion(*dst);
  map.src_palette_version = kiv::blit::paletteVersion(*src);
  return KIV_ChooseBlitter(src);
}

int KIV_LowerBlit(KIV_Surface* src, KIV_Rect* srcrect, KIV_Surface* dst, KIV_Rect* dstrect) {
  if (!kiv::blit::isReadyFor(*src, *dst) && KIV_BindBlitMap(src, dst) < 0) return kiv::failed();
  return src->map->driver(src, srcrect, dst, dstrect);
}

int KIV_SoftwareBlit(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, const KIV_Rect* dstrect) {
  // The source has its pixels: binding has decoded it, and encoding would have replaced this driver.
  const kiv::PixelAccess access(*dst);
  if (!access) return kiv::failed();
  // Keeps the promise that a routine is never called for an empty block.
  if (kiv::isEmpty(*srcrect) || kiv::isEmpty(*dstrect)) return 0;
  KIV_BlitMap& map = *src->map;
  if (kiv::blit::describeBlocks(map.info, *src, *srcrect, *dst, *dstrect) < 0) return kiv::failed();
  map.routine(&map.info);
  return 0;
}
