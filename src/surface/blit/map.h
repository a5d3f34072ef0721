// The blit map: a surface's blit settings, and how it was last prepared for drawing onto a destination.
#pragma once

#include <cstdint>

#include "KIV_surface.h"
#include "base/support/owned.h"
#include "surface/blit/info.h"

// Draws between two clipped rectangles. Gives 0 or -1.
using KIV_BlitDriver = int (*)(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, const KIV_Rect* dstrect);

struct KIV_BlitMap {
  KIV_Surface* destination = nullptr;  // Null while unbound.
  bool identity = false;               // Source pixels mean the same in the destination.
  KIV_BlitDriver driver = nullptr;     // Null until chosen, and again once `stream` is gone.
  KIV_BlitFunc routine = nullptr;      // What KIV_SoftwareBlit runs.
  kiv::Buffer<uint8_t> stream;         // The source's pixels, while it is held as runs.
  kiv::Buffer<uint32_t> table;         // Owns `info.table`.
  KIV_BlitInfo info;
  uint32_t dst_palette_version = 0;  // At binding; 0 without a palette.
  uint32_t src_palette_version = 0;
};

KIV_BlitMap* KIV_NewBlitMap();
void KIV_DeleteBlitMap(KIV_BlitMap* map);

// Unbinds a map, so that the next blit prepares it afresh. Settings and stream stay.
void KIV_ResetBlitMap(KIV_BlitMap* map);
void KIV_ResetMapsTargetingSurface(KIV_Surface* surface);

// Prepares the map of `src` for drawing onto `dst`. On failure (-1) the map is unbound.
int KIV_BindBlitMap(KIV_Surface* src, KIV_Surface* dst);

// Picks the driver and routine of a map that has its destination. On failure (-1) the map is unbound.
int KIV_ChooseBlitter(KIV_Surface* src);

// The driver for plain pixels: fills in the blit info and runs the map's routine.
int KIV_SoftwareBlit(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, const KIV_Rect* dstrect);

namespace kiv::blit {

// Gives the flags of `mask` the values they have in `flags`, and unbinds the map if that changed any.
void changeFlags(KIV_BlitMap& map, uint32_t mask, uint32_t flags);

inline void setFlag(KIV_BlitMap& map, uint32_t flag, bool on) { changeFlags(map, flag, on ? flag : 0); }

// Switches modulation, blending and every flag outside `kept` off for a scope, to have pixels copied as they are.
class SuspendedSettings {
 public:
  SuspendedSettings(KIV_BlitMap& map, uint32_t kept);
  SuspendedSettings(const SuspendedSettings&) = delete;
  ~SuspendedSettings();

 private:
  KIV_BlitMap& map_;
  uint32_t flags_;
  KIV_Color modulation_;
};

// Points `info` at two rectangles. Fails (-1) for a surface whose creator gave it no pixels.
int describeBlocks(KIV_BlitInfo& info, const KIV_Surface& src, const KIV_Rect& from, const KIV_Surface& dst,
                   const KIV_Rect& to);

inline Failure unsupportedCombination() { return fail("Blit combination not supported"); }

}  // namespace kiv::blit
