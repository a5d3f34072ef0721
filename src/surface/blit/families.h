// The families of blit routines. A chooser looks at a source whose map has its destination, both with pixels of 1 to 4
// bytes, and gives null when its family has nothing for them.
#pragma once

#include "KIV_surface.h"
#include "surface/blit/map.h"

// Sources of 1, 2 and 4 bits.
KIV_BlitFunc KIV_ChooseBitmapBlitter(const KIV_Surface* src);

// Sources of one palette index a byte.
KIV_BlitFunc KIV_ChooseIndex8Blitter(const KIV_Surface* src);

// Unscaled blending by the pixels' alpha or by the surface's.
KIV_BlitFunc KIV_ChooseAlphaBlitter(const KIV_Surface* src);

// Unscaled conversion, with or without a colour key.
KIV_BlitFunc KIV_ChoosePackedBlitter(const KIV_Surface* src);

// Scaling, modulation and all blend modes between the most common 32-bit formats.
KIV_BlitFunc KIV_ChooseGeneratedBlitter(const KIV_Surface* src);

// Between equal formats. The blocks may overlap.
void KIV_BlitCopyRows(const KIV_BlitInfo* info);

// The fallback for the pairs that no routine above serves. An indexed pair reaches it only with a 10-bit side, and no
// destination below 8 bits reaches it. Indexes stand for their palette's colours; onto a palette the nearest entry is
// drawn.
void KIV_BlitGeneric(const KIV_BlitInfo* info);

namespace kiv::blit {

// What a chooser goes by.
struct Request {
  explicit Request(const KIV_Surface* source)
      : src(*source->format),
        dst(*source->map->destination->format),
        flags(source->map->info.flags & kEffectFlags),
        identity(source->map->identity) {}

  const KIV_PixelFormat& src;
  const KIV_PixelFormat& dst;
  uint32_t flags;
  bool identity;
};

// The flags of blending by the alpha modulation.
constexpr uint32_t kSurfaceAlphaFlags = KIV_COPY_MODULATE_ALPHA | KIV_COPY_BLEND;

}  // namespace kiv::blit
